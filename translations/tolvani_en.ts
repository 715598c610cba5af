<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Backup</name>
    <message>
        <source>写入时出了错。</source>
        <translation>An error occurred while writing.</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>备份不能存进 Tolvani 的数据文件夹 %1（它会替换那里的文件）：请存到 U 盘、网盘或别的文件夹。</source>
        <translation>A backup cannot be saved in Tolvani&apos;s data folder %1 (it would replace the files there): please save it to a USB stick, a cloud drive or another folder.</translation>
    </message>
    <message>
        <source>无法写入 %1：文件夹 %2 不存在。</source>
        <translation>Cannot write %1: the folder %2 does not exist.</translation>
    </message>
    <message>
        <source>无法写入 %1：%2 不是文件夹。</source>
        <translation>Cannot write %1: %2 is not a folder.</translation>
    </message>
    <message>
        <source>%1 里没有字表 %2，没有可备份的东西。</source>
        <translation>There is no list %2 in %1; there is nothing to back up.</translation>
    </message>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>读取 %1 时它变短了或读不出来，备份没有完成。</source>
        <translation>%1 became shorter or unreadable while it was read; the backup was not finished.</translation>
    </message>
</context>
<context>
    <name>BulkAdd</name>
    <message>
        <source>已经在字表里</source>
        <translation>already in the list</translation>
    </message>
    <message>
        <source>粘贴的文字里重复出现，只加入一次</source>
        <translation>repeated in the pasted text, added once</translation>
    </message>
    <message>
        <source>字表存不下（只能存 U+0000 到 U+FFFF 内的单个字）</source>
        <translation>the list cannot hold it (only single characters from U+0000 to U+FFFF)</translation>
    </message>
    <message>
        <source>不能用作声音文件的名字</source>
        <translation>cannot be used as a sound file&apos;s name</translation>
    </message>
    <message>
        <source>看不见的格式字符</source>
        <translation>invisible format character</translation>
    </message>
    <message>
        <source>看不见的控制字符</source>
        <translation>invisible control character</translation>
    </message>
    <message>
        <source>不是字符</source>
        <translation>not a character</translation>
    </message>
    <message>
        <source>私用区字符，没有通用的字形</source>
        <translation>private-use character with no common glyph</translation>
    </message>
    <message>
        <source>还没有分配的码位</source>
        <translation>unassigned code point</translation>
    </message>
    <message>
        <source>空白</source>
        <translation>blank</translation>
    </message>
    <message>
        <source>单独的附加符号，没有跟在字后面</source>
        <translation>a lone combining mark not following a character</translation>
    </message>
</context>
<context>
    <name>BulkAddDialog</name>
    <message>
        <source>推荐的字按 3500 个常用字的先学顺序：孩子看得见、说得出的字在前，虚词在前 300 字之后，形近字不在同一批</source>
        <translation>Recommended characters follow a teaching order of the 3500 common characters: characters a child can see and say come first, function words come after the first 300, look-alike characters are never in the same batch</translation>
    </message>
    <message>
        <source>跳过：</source>
        <translation>Skipped:</translation>
    </message>
    <message>
        <source>推荐下一批</source>
        <translation>Recommend the next batch</translation>
    </message>
    <message>
        <source>Tolvani——一次加入多个字</source>
        <translation>Tolvani — Add many characters at once</translation>
    </message>
    <message>
        <source>例如：一二三四五六七八九十</source>
        <translation>For example: 一二三四五六七八九十</translation>
    </message>
    <message>
        <source>加入</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>从常用字第 </source>
        <translation>From common character no. </translation>
    </message>
    <message>
        <source> 个起</source>
        <translation> on</translation>
    </message>
    <message>
        <source>把要加入的字粘贴或写到这里，可以是一整段文字：</source>
        <translation>Paste or type the characters to add here; a whole passage of text will do:</translation>
    </message>
    <message>
        <source>将加入字表（没有录音的字用合成语音录音；不要的字去掉勾）：</source>
        <translation>To be added to the list (characters without a recording get a synthetic voice; untick those you do not want):</translation>
    </message>
    <message>
        <source>右击选择读音：%1</source>
        <translation>Right-click to choose a reading: %1</translation>
    </message>
    <message>
        <source>“</source>
        <translation>“</translation>
    </message>
    <message>
        <source>”：</source>
        <translation>”: </translation>
    </message>
</context>
<context>
    <name>CardSheet</name>
    <message>
        <source>没有要印的字。</source>
        <translation>There are no characters to print.</translation>
    </message>
    <message>
        <source>每页只能印 6 张或 12 张卡片。</source>
        <translation>A page can only hold 6 or 12 cards.</translation>
    </message>
    <message>
        <source>Tolvani 生字卡片</source>
        <translation>Tolvani character cards</translation>
    </message>
    <message>
        <source>无法写入 %1。</source>
        <translation>Cannot write %1.</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
</context>
<context>
    <name>CardSheetOptions</name>
    <message>
        <source>打印生字卡片</source>
        <translation>Print character cards</translation>
    </message>
    <message>
        <source>%1 张卡片，A4 纸。</source>
        <translation>%1 cards, A4 paper.</translation>
    </message>
    <message>
        <source>每页 6 张（大）</source>
        <translation>6 per page (large)</translation>
    </message>
    <message>
        <source>每页 12 张</source>
        <translation>12 per page</translation>
    </message>
    <message>
        <source>加田字格</source>
        <translation>Add a four-square writing grid</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ChildDialog</name>
    <message>
        <source>好</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>名字：</source>
        <translation>Name:</translation>
    </message>
</context>
<context>
    <name>ChildModeScreen</name>
    <message>
        <source>回到卡片</source>
        <translation>回到卡片</translation>
    </message>
    <message>
        <source>键盘已锁定：Alt+Tab、Alt+F4、Super 键在孩子模式里不起作用。切换控制台（Ctrl+Alt+F1 到 F7）和电源键仍然有效。</source>
        <translation>The keyboard is locked: Alt+Tab, Alt+F4 and the Super key do nothing in child mode. Switching consoles (Ctrl+Alt+F1 to F7) and the power key still work.</translation>
    </message>
    <message>
        <source>这个桌面不让程序锁定键盘：Alt+Tab、Alt+F4、Super 键等系统按键仍然有效，孩子按到它们时可能离开 Tolvani。想完全锁定，请在登录时选择“Tolvani 孩子模式”会话。</source>
        <translation>This desktop does not let a program lock the keyboard: system keys such as Alt+Tab, Alt+F4 and the Super key still work, and a child who presses them may leave Tolvani. To lock everything, choose the &quot;Tolvani Child Mode&quot; session when logging in.</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>无法保存设置文件 %1。</source>
        <translation>Cannot save the settings file %1.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>孩子模式：卡片铺满整个屏幕，孩子离不开；家长按住右上角的圈三秒再答一道算术题才能出去</source>
        <translation>child mode: the cards fill the whole screen and a child cannot leave; a parent holds the circle in the top right corner for three seconds and answers a sum to get out</translation>
    </message>
    <message>
        <source>把字表、录音、学习情况和设置备份到一个 tar.gz 文件</source>
        <translation>back up the list, recordings, progress and settings to a tar.gz file</translation>
    </message>
    <message>
        <source>用备份文件替换现在的数据（Tolvani 必须先关掉）</source>
        <translation>replace the current data with a backup file (Tolvani must be closed first)</translation>
    </message>
    <message>
        <source>把生字卡片印到一个 A4 PDF 文件；后面可以给出要印的字，不给就印整个字表</source>
        <translation>print character cards to an A4 PDF file; the characters to print may follow, otherwise the whole list is printed</translation>
    </message>
    <message>
        <source>和 --print-cards 一起用：每页 6 张（默认）或 12 张卡片</source>
        <translation>with --print-cards: 6 (the default) or 12 cards per page</translation>
    </message>
    <message>
        <source>和 --print-cards 一起用：印接下来该教的 N 个字（和推荐下一批一样）</source>
        <translation>with --print-cards: print the next N characters to teach (as &quot;Recommend the next batch&quot;)</translation>
    </message>
    <message>
        <source>和 --print-cards 一起用：卡片上画田字格</source>
        <translation>with --print-cards: draw a four-square writing grid on the cards</translation>
    </message>
    <message>
        <source>列出所有选项</source>
        <translation>list all options</translation>
    </message>
    <message>
        <source>显示版本</source>
        <translation>show the version</translation>
    </message>
    <message>
        <source>用这个 Qt 平台插件显示窗口（xcb、wayland……）</source>
        <translation>show the windows with this Qt platform plugin (xcb, wayland…)</translation>
    </message>
    <message>
        <source>用这个 Qt 风格画窗口</source>
        <translation>draw the windows in this Qt style</translation>
    </message>
    <message>
        <source>窗口从右到左排列</source>
        <translation>lay the windows out from right to left</translation>
    </message>
    <message>
        <source>桌面的会话管理器恢复会话时用</source>
        <translation>used by the desktop&apos;s session manager to restore a session</translation>
    </message>
    <message>
        <source>不认识的选项：%1</source>
        <translation>unknown option: %1</translation>
    </message>
    <message>
        <source>选项 %1 不带参数：%2</source>
        <translation>option %1 takes no argument: %2</translation>
    </message>
    <message>
        <source>选项 %1 缺少参数 %2</source>
        <translation>option %1 is missing its argument %2</translation>
    </message>
    <message>
        <source>选项 %1 给了两次</source>
        <translation>option %1 given twice</translation>
    </message>
    <message>
        <source>一次只能做一件事：%1</source>
        <translation>only one thing at a time: %1</translation>
    </message>
    <message>
        <source>选项 %1 只在打开窗口时有用</source>
        <translation>option %1 is only of use when opening the window</translation>
    </message>
    <message>
        <source>选项 %1 要和 %2 一起用</source>
        <translation>option %1 goes with %2</translation>
    </message>
    <message>
        <source>要么给出字，要么用 --next，不能两样都给。</source>
        <translation>give either characters or --next, not both.</translation>
    </message>
    <message>
        <source>多余的参数：%1</source>
        <translation>extra arguments: %1</translation>
    </message>
    <message>
        <source>用法：tolvani [选项]</source>
        <translation>Usage: tolvani [options]</translation>
    </message>
    <message>
        <source>帮助小宝宝和父母一起学汉字。不带选项时打开 Tolvani 的窗口。</source>
        <translation>Helps young children learn Chinese characters with their parents. Without options it opens Tolvani&apos;s window.</translation>
    </message>
    <message>
        <source>选项：</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>（tolvani --help 列出所有选项）</source>
        <translation> (tolvani --help lists all options)</translation>
    </message>
    <message>
        <source>不认识的命令。</source>
        <translation>unknown command.</translation>
    </message>
    <message>
        <source>--next 后面要给出要印几个字：%1</source>
        <translation>--next needs the number of characters to print: %1</translation>
    </message>
    <message>
        <source>--per-page 只能是 6 或 12：%1</source>
        <translation>--per-page can only be 6 or 12: %1</translation>
    </message>
    <message>
        <source>已备份到 %1：%2 个字，%3 个字的录音，共 %4 个文件。</source>
        <translation>Backed up to %1: %2 characters, recordings of %3 characters, %4 files in all.</translation>
    </message>
    <message>
        <source>Tolvani 正在运行，请先关掉它再恢复。</source>
        <translation>Tolvani is running; please close it before restoring.</translation>
    </message>
    <message>
        <source>另一台电脑“%1”上的 Tolvani 正在使用这个文件夹，没有恢复。</source>
        <translation>Tolvani on another computer, &quot;%1&quot;, is using this folder; nothing was restored.</translation>
    </message>
    <message>
        <source>已从 %1 恢复到 %2：%3 个字，%4 个字的录音（备份于 %5）。</source>
        <translation>Restored from %1 to %2: %3 characters, recordings of %4 characters (backed up on %5).</translation>
    </message>
    <message>
        <source>已把 %1 张卡片印到 %2（%3 页）。</source>
        <translation>Printed %1 cards to %2 (%3 pages).</translation>
    </message>
    <message>
        <source>把字、它们的录音和读音放进一个课程包（tar.gz）；后面可以给出要放的字，不给就放整个字表</source>
        <translation>Put characters with their recordings and readings into one lesson pack (tar.gz); give the characters after it, or none for the whole list</translation>
    </message>
    <message>
        <source>把课程包里字表还没有的字连同录音加到字表后面（Tolvani 必须先关掉）</source>
        <translation>Append the pack&apos;s characters the list does not have yet, with their recordings (Tolvani must not be running)</translation>
    </message>
    <message>
        <source>已把 %1 个字（%2 个带录音）放进课程包 %3。</source>
        <translation>Put %1 characters (%2 with a recording) into the lesson pack %3.</translation>
    </message>
    <message>
        <source>Tolvani 正在运行，请先关掉它再导入。</source>
        <translation>Tolvani is running; close it first, then import.</translation>
    </message>
    <message>
        <source>另一台电脑“%1”上的 Tolvani 正在使用这个文件夹，没有导入。</source>
        <translation>Tolvani on another computer, &quot;%1&quot;, is using this folder; nothing was imported.</translation>
    </message>
    <message>
        <source>课程包 %1 里的字都已经在字表里了，什么也没有改。</source>
        <translation>Every character of the lesson pack %1 is already in the list; nothing was changed.</translation>
    </message>
    <message>
        <source>已从课程包 %1 加入 %2 个字（%3 个带录音）：%4</source>
        <translation>Added %2 characters (%3 with a recording) from the lesson pack %1: %4</translation>
    </message>
</context>
<context>
    <name>DataFolder</name>
    <message>
        <source>%1 是一个链接，Tolvani 不通过链接写入、移动或删除文件。</source>
        <translation>%1 is a link; Tolvani does not write, move or delete files through links.</translation>
    </message>
    <message>
        <source>没有文件名。</source>
        <translation>No file name.</translation>
    </message>
    <message>
        <source>%1 不在 Tolvani 的数据文件夹 %2 里，没有改动它。</source>
        <translation>%1 is not in Tolvani&apos;s data folder %2; it was not changed.</translation>
    </message>
    <message>
        <source>%1 不是文件夹。</source>
        <translation>%1 is not a folder.</translation>
    </message>
    <message>
        <source>%1 不是普通文件。</source>
        <translation>%1 is not a regular file.</translation>
    </message>
</context>
<context>
    <name>Family</name>
    <message>
        <source>孩子名单读不出来，已经改名为 %1 留着；孩子们的学习情况都还在。</source>
        <translation>The list of children could not be read and has been kept as %1; every child&apos;s progress is still there.</translation>
    </message>
    <message>
        <source>%1 没能改名留着。</source>
        <translation>%1 could not be kept under another name.</translation>
    </message>
    <message>
        <source>孩子名单读不出来（%1），这次只有一个孩子。</source>
        <translation>The list of children cannot be read (%1); this time there is only one child.</translation>
    </message>
</context>
<context>
    <name>Form3</name>
    <message>
        <source>字表里没有的录音……</source>
        <translation>Recordings not in the list…</translation>
    </message>
    <message>
        <source>打开孩子模式</source>
        <translation>Turn on child mode</translation>
    </message>
    <message>
        <source>每个录音的字都在字表里。</source>
        <translation>Every recorded character is in the list.</translation>
    </message>
    <message>
        <source>无法删除声音文件 %1。</source>
        <translation>Cannot delete the sound file %1.</translation>
    </message>
    <message>
        <source>重新录音</source>
        <translation>Record again</translation>
    </message>
    <message>
        <source>“%1”不能用作声音文件的名字，请换一个字。</source>
        <translation>&quot;%1&quot; cannot be used as a sound file&apos;s name; please choose another character.</translation>
    </message>
    <message>
        <source>“%1”声音文件已经存在！</source>
        <translation>The sound file &quot;%1&quot; already exists!</translation>
    </message>
    <message>
        <source>“%1”以前的录音还留着。要用以前的录音，还是重新录音？</source>
        <translation>The earlier recording of &quot;%1&quot; is still there. Use the earlier recording, or record again?</translation>
    </message>
    <message>
        <source>用以前的录音</source>
        <translation>Use the earlier recording</translation>
    </message>
    <message>
        <source>“%1”不能用作声音文件的名字，无法录音。</source>
        <translation>&quot;%1&quot; cannot be used as a sound file&apos;s name; it cannot be recorded.</translation>
    </message>
    <message>
        <source>“%1”不能加入字表：字表只能保存基本多文种平面（U+0000 到 U+FFFF）内的字，请换一个字。</source>
        <translation>&quot;%1&quot; cannot be added to the list: the list can only hold characters of the Basic Multilingual Plane (U+0000 to U+FFFF); please choose another character.</translation>
    </message>
    <message>
        <source>没有找到麦克风，无法录音。请接好麦克风后再按录音按钮。</source>
        <translation>No microphone found; cannot record. Please connect a microphone and press the record button again.</translation>
    </message>
    <message>
        <source>Tolvani——系统维护</source>
        <translation>Tolvani — Maintenance</translation>
    </message>
    <message>
        <source>合成语音：还没有家长的录音（右击选“重新录音”录下自己的声音）</source>
        <translation>Synthetic voice: no parent&apos;s recording yet (right-click and choose &quot;Record again&quot; to record your own voice)</translation>
    </message>
    <message>
        <source>新增生字</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除老字</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>保存并返回</source>
        <translation>Save &amp;&amp; return</translation>
    </message>
    <message>
        <source>1. 如何添加新字：</source>
        <translation>1. How to add a new character:</translation>
    </message>
    <message>
        <source>    在“待增加字符”框中写如新字后，按“添加新字”按钮既可进行录音操作，录音完成后，按“录音停止”按钮，新字添加完成！</source>
        <translation>    Type the new character in the &quot;New&quot; box and press &quot;Add&quot; to record it; when you have finished, press the stop button and the new character is added!</translation>
    </message>
    <message>
        <source>2. 如何删除老字：</source>
        <translation>2. How to delete a character:</translation>
    </message>
    <message>
        <source>    在“已存字符”框中双击待删除字符，按“删除老字”按钮即可删除老字！</source>
        <translation>    Double-click the character in the &quot;Saved&quot; box and press &quot;Delete&quot; to delete it!</translation>
    </message>
    <message>
        <source>已存字符</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>双击鼠标可进行删除操作</source>
        <translation>Double-click to delete</translation>
    </message>
    <message>
        <source>待增加字符：</source>
        <translation>New:</translation>
    </message>
    <message>
        <source>录音停止</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>录音音量</source>
        <translation>Recording level</translation>
    </message>
    <message>
        <source>无法删除声音文件 %1，“%2”没有删除。</source>
        <translation>Cannot delete the sound file %1; &quot;%2&quot; was not deleted.</translation>
    </message>
    <message>
        <source>一次加入多个字……</source>
        <translation>Add many characters at once…</translation>
    </message>
    <message>
        <source>学习情况……</source>
        <translation>Progress…</translation>
    </message>
    <message>
        <source>备份到一个文件……</source>
        <translation>Back up to a file…</translation>
    </message>
    <message>
        <source>从备份文件恢复……</source>
        <translation>Restore from a backup file…</translation>
    </message>
    <message>
        <source>打印生字卡片……</source>
        <translation>Print character cards…</translation>
    </message>
    <message>
        <source>无法保存所选的读音：%1</source>
        <translation>Cannot save the chosen reading: %1</translation>
    </message>
    <message>
        <source>加入了 %1 个字：%2。保存后卡片上才有这些字。</source>
        <translation>Added %1 characters: %2. They appear on the cards once you save.</translation>
    </message>
    <message>
        <source>录音停止了：其余 %1 个字没有加入。</source>
        <translation>Recording stopped: the other %1 characters were not added.</translation>
    </message>
    <message>
        <source>跳过（%1）：%2</source>
        <translation>Skipped (%1): %2</translation>
    </message>
    <message>
        <source>没有勾选：%1</source>
        <translation>Not ticked: %1</translation>
    </message>
    <message>
        <source>语言（Language）……</source>
        <translation>Language…</translation>
    </message>
    <message>
        <source>导出课程包……</source>
        <translation>Export lesson pack…</translation>
    </message>
    <message>
        <source>导入课程包……</source>
        <translation>Import lesson pack…</translation>
    </message>
    <message>
        <source>录例词……</source>
        <translation>Record a word…</translation>
    </message>
    <message>
        <source>几个声音……</source>
        <translation>Voices…</translation>
    </message>
</context>
<context>
    <name>LanguageDialog</name>
    <message>
        <source>Tolvani——语言</source>
        <translation>Tolvani — Language</translation>
    </message>
    <message>
        <source>家长的窗口用哪种语言？下次打开 Tolvani 时生效；孩子的卡片总是中文。</source>
        <translation>Which language for the parent&apos;s windows? It takes effect the next time Tolvani starts; the child&apos;s cards are always in Chinese.</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>As the system says</translation>
    </message>
</context>
<context>
    <name>Libarchive</name>
    <message>
        <source>文件已经损坏，或者不是 tar.gz 文件。</source>
        <translation>The file is damaged or is not a tar.gz file.</translation>
    </message>
    <message>
        <source>文件不完整，可能没有复制完或者没有下载完。</source>
        <translation>The file is incomplete; it may not have been copied or downloaded completely.</translation>
    </message>
    <message>
        <source>它不是 tar.gz 文件。</source>
        <translation>It is not a tar.gz file.</translation>
    </message>
    <message>
        <source>文件已经损坏。</source>
        <translation>The file is damaged.</translation>
    </message>
    <message>
        <source>压缩的数据已经损坏。</source>
        <translation>The compressed data is damaged.</translation>
    </message>
    <message>
        <source>文件已经损坏（校验和不对）。</source>
        <translation>The file is damaged (its checksum is wrong).</translation>
    </message>
    <message>
        <source>找不到能用的压缩库 libarchive，不能备份或恢复。</source>
        <translation>No usable libarchive compression library was found; backups cannot be made or restored.</translation>
    </message>
</context>
<context>
    <name>LineFile</name>
    <message>
        <source>不到 3 项</source>
        <translation>fewer than 3 fields</translation>
    </message>
    <message>
        <source>编号“%1”不在 1 到 9999 之间</source>
        <translation>the number “%1” is not 1 to 9999</translation>
    </message>
    <message>
        <source>没有“%1”这种动物</source>
        <translation>there is no animal “%1”</translation>
    </message>
    <message>
        <source>没有名字</source>
        <translation>no name</translation>
    </message>
    <message>
        <source>编号 %1 出现了两次</source>
        <translation>the number %1 comes twice</translation>
    </message>
    <message>
        <source>第 %1 行：%2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>%1 第 %2 行：%3</source>
        <translation>%1, line %2: %3</translation>
    </message>
    <message>
        <source>%1 是一个链接，Tolvani 不读它。</source>
        <translation>%1 is a link; Tolvani does not read it.</translation>
    </message>
    <message>
        <source>%1 不是普通文件，Tolvani 不读它。</source>
        <translation>%1 is not a regular file; Tolvani does not read it.</translation>
    </message>
    <message>
        <source>%1 超过 %2 字节，Tolvani 不读它。</source>
        <translation>%1 is larger than %2 bytes; Tolvani does not read it.</translation>
    </message>
    <message>
        <source>%1 读不出来：%2</source>
        <translation>%1 cannot be read: %2</translation>
    </message>
    <message>
        <source>有 %1 项，不是 5 项</source>
        <translation>%1 fields instead of 5</translation>
    </message>
    <message>
        <source>代码“%1”不是 16 位的数</source>
        <translation>the code “%1” is no 16-bit number</translation>
    </message>
    <message>
        <source>代码 %1 是半个代理对</source>
        <translation>the code %1 is half a surrogate pair</translation>
    </message>
    <message>
        <source>盒子“%1”不在 1 到 5 之间</source>
        <translation>the box “%1” is not 1 to 5</translation>
    </message>
    <message>
        <source>次数不是 0 或更大的数</source>
        <translation>a count is not a number from 0</translation>
    </message>
    <message>
        <source>日期“%1”不是 yyyy-MM-dd 的日期</source>
        <translation>the day “%1” is no yyyy-MM-dd date</translation>
    </message>
    <message>
        <source>字“%1”出现了两次</source>
        <translation>the character %1 comes twice</translation>
    </message>
</context>
<context>
    <name>ListFile</name>
    <message>
        <source>字表文件 %1 第 %2 行有误：%3</source>
        <translation>The list file %1 has an error on line %2: %3</translation>
    </message>
    <message>
        <source>找不到字表文件：%1</source>
        <translation>The list file cannot be found: %1</translation>
    </message>
    <message>
        <source>字表文件 %1 不是普通文件，无法读取。</source>
        <translation>The list file %1 is not a regular file and cannot be read.</translation>
    </message>
    <message>
        <source>字表文件 %1 太大（超过 %2 字节），不是本程序保存的字表。</source>
        <translation>The list file %1 is too large (over %2 bytes); it is not a list this program saved.</translation>
    </message>
    <message>
        <source>无法读取字表文件 %1：%2</source>
        <translation>Cannot read the list file %1: %2</translation>
    </message>
    <message>
        <source>缺少数字</source>
        <translation>a number is missing</translation>
    </message>
    <message>
        <source>“%1”不是数字</source>
        <translation>&quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source>%1 超出 -32768 到 32767 的范围</source>
        <translation>%1 is outside the range -32768 to 32767</translation>
    </message>
    <message>
        <source>%1 是半个代理对，不是一个字</source>
        <translation>%1 is half a surrogate pair, not a character</translation>
    </message>
    <message>
        <source>第 %1 项是空的，字表里不能保存没有字的项</source>
        <translation>entry %1 is empty; the list cannot hold an entry without a character</translation>
    </message>
    <message>
        <source>第 %1 项“%2”不在基本多文种平面内，字表只能保存 U+0000 到 U+FFFF 的字</source>
        <translation>entry %1, &quot;%2&quot;, is outside the Basic Multilingual Plane; the list can only hold characters from U+0000 to U+FFFF</translation>
    </message>
    <message>
        <source>字表文件 %1 未保存：%2</source>
        <translation>The list file %1 was not saved: %2</translation>
    </message>
    <message>
        <source>无法写入字表文件 %1：%2</source>
        <translation>Cannot write the list file %1: %2</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>孩子模式已经打开：关上这个窗口，卡片就会铺满屏幕。以后每次打开 Tolvani 都是孩子模式；家长按住右上角的圆圈三秒，才能把它关掉。</source>
        <translation>Child mode is on: close this window and the cards will fill the screen. Tolvani will start in child mode every time; a parent turns it off by holding the circle in the top right corner for three seconds.</translation>
    </message>
    <message>
        <source>%1 分钟前</source>
        <translation>%1 minutes ago</translation>
    </message>
    <message>
        <source>%1 小时前</source>
        <translation>%1 hours ago</translation>
    </message>
    <message>
        <source>%1 天前</source>
        <translation>%1 days ago</translation>
    </message>
    <message>
        <source>接着用</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>无法接管锁文件 %1。</source>
        <translation>Cannot take over the lock file %1.</translation>
    </message>
    <message>
        <source>
这次 Tolvani 只能看卡片、听声音：不能保存字表、录音或删除字，学习情况也不记录。</source>
        <translation>
This time Tolvani can only show cards and play sounds: it cannot save the list, record or delete characters, and progress is not recorded.</translation>
    </message>
    <message>
        <source>Tolvani 已经打开了，请使用已经打开的窗口。</source>
        <translation>Tolvani is already open; please use the open window.</translation>
    </message>
    <message>
        <source>这个文件夹正在被另一台电脑“%1”上的 Tolvani 使用（%2打开）。
如果那台电脑上的 Tolvani 已经关掉了（比如 U 盘是在它运行时拔下来的），可以在这里接着用；如果它还开着，两边都保存会丢掉对方加的字。</source>
        <translation>This folder is in use by Tolvani on another computer, &quot;%1&quot; (opened %2).
If Tolvani on that computer has been closed (say, the USB stick was pulled out while it ran), you can continue here; if it is still open, saving on both sides loses the characters the other added.</translation>
    </message>
</context>
<context>
    <name>MemberChecks</name>
    <message>
        <source>备份里的“%1”读不出来，备份可能已经损坏，Tolvani 不恢复它。</source>
        <translation>&quot;%1&quot; in the backup cannot be read; the backup may be damaged, and Tolvani does not restore it.</translation>
    </message>
    <message>
        <source>备份里的“%1”比 Tolvani 能读的大，Tolvani 不恢复它。</source>
        <translation>&quot;%1&quot; in the backup is larger than Tolvani can read; Tolvani does not restore it.</translation>
    </message>
    <message>
        <source>备份里的字表读不出来：%1 Tolvani 不恢复它。</source>
        <translation>The list in the backup cannot be read: %1 Tolvani does not restore it.</translation>
    </message>
    <message>
        <source>备份里的“%1”不是 Tolvani 能放的录音，备份可能已经损坏，Tolvani 不恢复它。</source>
        <translation>&quot;%1&quot; in the backup is not a recording Tolvani can play; the backup may be damaged, and Tolvani does not restore it.</translation>
    </message>
</context>
<context>
    <name>MissingVoices</name>
    <message>
        <source>正在用合成语音给没有录音的字录音……</source>
        <translation>Recording the characters without a recording in a synthetic voice…</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>%1 个字用合成语音录了音：%2。您有空时可以换成自己的声音。</source>
        <translation>%1 characters were recorded in a synthetic voice: %2. When you have time you can replace them with your own voice.</translation>
    </message>
    <message>
        <source>%1 个字找回了删除前的录音：%2。</source>
        <translation>%1 characters got back their recordings from before they were deleted: %2.</translation>
    </message>
    <message>
        <source>%1 个字没有录上音：%2。
%3</source>
        <translation>%1 characters were not recorded: %2.
%3</translation>
    </message>
</context>
<context>
    <name>Pack</name>
    <message>
        <source>课程包里有“%1”：课程包只带字表、读音和录音，Tolvani 不导入它。</source>
        <translation>The lesson pack holds &quot;%1&quot;: a pack carries only the list, readings and recordings, so Tolvani does not import it.</translation>
    </message>
    <message>
        <source>课程包里的字都已经在字表里了，没有要加入的。</source>
        <translation>Every character of the lesson pack is already in the list; there is nothing to add.</translation>
    </message>
    <message>
        <source>要加入 %1 个字：%2</source>
        <translation>%1 characters will be added: %2</translation>
    </message>
    <message>
        <source>其中 %1 个带录音。</source>
        <translation>%1 of them have a recording.</translation>
    </message>
    <message>
        <source>已经在字表里的 %1 个字保留你们自己的录音和读音：%2</source>
        <translation>%1 characters already in the list keep your own recordings and readings: %2</translation>
    </message>
    <message>
        <source>字表里没有这些字：%1</source>
        <translation>These characters are not in the list: %1</translation>
    </message>
    <message>
        <source>字表是空的，没有可以放进课程包的字。</source>
        <translation>The list is empty: there are no characters to put into a lesson pack.</translation>
    </message>
    <message>
        <source>无法在临时文件夹 %1 里准备课程包。</source>
        <translation>Cannot prepare the lesson pack in the temporary folder %1.</translation>
    </message>
    <message>
        <source>无法读取 %1。</source>
        <translation>Cannot read %1.</translation>
    </message>
    <message>
        <source>无法写入 %1。</source>
        <translation>Cannot write %1.</translation>
    </message>
    <message>
        <source>无法把录音放到 %1。</source>
        <translation>Cannot put the recording in place at %1.</translation>
    </message>
    <message>
        <source>无法把录音写到磁盘上。</source>
        <translation>Cannot write the recordings to the disk.</translation>
    </message>
    <message>
        <source>无法删除导入课程包留下的文件夹 %1。</source>
        <translation>Cannot remove the folder %1 that a lesson pack import left behind.</translation>
    </message>
    <message>
        <source>课程包带来 %1 个字的例词录音：%2</source>
        <translation>The pack brings word recordings for %1 characters: %2</translation>
    </message>
    <message>
        <source>课程包</source>
        <translation>Lesson pack</translation>
    </message>
    <message>
        <source>课程包里的“%1”读不出来，Tolvani 不导入它。</source>
        <translation>The pack’s “%1” cannot be read; Tolvani does not import it.</translation>
    </message>
    <message>
        <source>课程包里的 %1 个录音加为另一个声音，放在你们的录音旁边。</source>
        <translation>%1 recordings of the pack are added as another voice beside your own recordings.</translation>
    </message>
</context>
<context>
    <name>PackPreview</name>
    <message>
        <source>字表是空的，没有可以放进课程包的字。</source>
        <translation>The list is empty: there are no characters to put into a lesson pack.</translation>
    </message>
    <message>
        <source>导出课程包</source>
        <translation>Export lesson pack</translation>
    </message>
    <message>
        <source>课程包 (*.tar.gz)</source>
        <translation>Lesson packs (*.tar.gz)</translation>
    </message>
    <message>
        <source>课程包没有写成：%1</source>
        <translation>The lesson pack was not written: %1</translation>
    </message>
    <message>
        <source>已把 %1 个字（%2 个带录音）放进课程包 %3。孩子的学习情况不在里面。</source>
        <translation>Put %1 characters (%2 with a recording) into the lesson pack %3. What the children have learned is not in it.</translation>
    </message>
    <message>
        <source>导入课程包</source>
        <translation>Import lesson pack</translation>
    </message>
    <message>
        <source>没有导入，数据没有改动：%1</source>
        <translation>Nothing was imported and no data changed: %1</translation>
    </message>
    <message>
        <source>没有导入完：%1</source>
        <translation>The import did not finish: %1</translation>
    </message>
    <message>
        <source>把勾选的字连同录音和读音放进课程包（孩子的学习情况不放进去）：</source>
        <translation>The ticked characters go into the lesson pack with their recordings and readings (what the children have learned does not):</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>课程包：%1
%2</source>
        <translation>Lesson pack: %1
%2</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
</context>
<context>
    <name>ParentGateDialog</name>
    <message>
        <source>Tolvani——家长</source>
        <translation>Tolvani — Parent</translation>
    </message>
    <message>
        <source>家长：请按住下面的圆圈三秒</source>
        <translation>Parent: please hold the circle below for three seconds</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>请稍后再试</source>
        <translation>Please try again later</translation>
    </message>
    <message>
        <source>答错了三次，%1 秒以后才能再试。</source>
        <translation>Three wrong answers; you can try again in %1 seconds.</translation>
    </message>
    <message>
        <source>不对，请再算一次。</source>
        <translation>Not right; please work it out again.</translation>
    </message>
</context>
<context>
    <name>ParentMenu</name>
    <message>
        <source>系统维护</source>
        <translation>Maintenance</translation>
    </message>
    <message>
        <source>学习情况</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>关闭孩子模式</source>
        <translation>Turn off child mode</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>备份到一个文件……</source>
        <translation>Back up to a file…</translation>
    </message>
    <message>
        <source>从备份文件恢复……</source>
        <translation>Restore from a backup file…</translation>
    </message>
    <message>
        <source>打印生字卡片……</source>
        <translation>Print character cards…</translation>
    </message>
    <message>
        <source>Tolvani——家长菜单</source>
        <translation>Tolvani — Parent&apos;s menu</translation>
    </message>
    <message>
        <source>语言（Language）……</source>
        <translation>Language…</translation>
    </message>
    <message>
        <source>导出课程包……</source>
        <translation>Export lesson pack…</translation>
    </message>
    <message>
        <source>导入课程包……</source>
        <translation>Import lesson pack…</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>复习</source>
        <translation>Review</translation>
    </message>
    <message>
        <source>找一找什么时候再问这个字</source>
        <translation>When Find It will ask this character again</translation>
    </message>
    <message>
        <source>打开孩子模式</source>
        <translation>Turn on child mode</translation>
    </message>
    <message>
        <source>下一批可以教：%1（在系统维护里右击已存字符，一次加入多个字）</source>
        <translation>Next batch to teach: %1 (in Maintenance, right-click the saved characters and add many at once)</translation>
    </message>
    <message>
        <source>休息到 %1</source>
        <translation>Resting until %1</translation>
    </message>
    <message numerus="yes">
        <source>过了 %n 天</source>
        <translation>
            <numerusform>%n day overdue</numerusform>
            <numerusform>%n days overdue</numerusform>
        </translation>
    </message>
    <message>
        <source>今天该练</source>
        <translation>Due today</translation>
    </message>
    <message>
        <source>Tolvani——学习情况</source>
        <translation>Tolvani — Progress</translation>
    </message>
    <message>
        <source>孩子：</source>
        <translation>Child:</translation>
    </message>
    <message>
        <source>添加孩子……</source>
        <translation>Add a child…</translation>
    </message>
    <message>
        <source>改名字……</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <source>移除……</source>
        <translation>Remove…</translation>
    </message>
    <message>
        <source>字</source>
        <translation>Character</translation>
    </message>
    <message>
        <source>拼音</source>
        <translation>Pinyin</translation>
    </message>
    <message>
        <source>掌握</source>
        <translation>Mastery</translation>
    </message>
    <message>
        <source>答对</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>答错</source>
        <translation>Wrong</translation>
    </message>
    <message>
        <source>最近练习</source>
        <translation>Last practised</translation>
    </message>
    <message>
        <source>录音</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>最近答对</source>
        <translation>Last right</translation>
    </message>
    <message>
        <source>最近写过</source>
        <translation>Last written</translation>
    </message>
    <message>
        <source>最近几周</source>
        <translation>Recent weeks</translation>
    </message>
    <message>
        <source>周一</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>玩了几天</source>
        <translation>Days played</translation>
    </message>
    <message>
        <source>练习的字</source>
        <translation>Practised</translation>
    </message>
    <message>
        <source>新学会</source>
        <translation>Learnt</translation>
    </message>
    <message>
        <source>写的字</source>
        <translation>Written</translation>
    </message>
    <message>
        <source>在写一写里写完的字</source>
        <translation>Characters finished in Write It</translation>
    </message>
    <message>
        <source>给没有录音的字配上合成语音</source>
        <translation>Voice unrecorded characters</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>学习情况文件读不出来：%1</source>
        <translation>The progress file cannot be read: %1</translation>
    </message>
    <message>
        <source>练习记录读不出来：%1</source>
        <translation>The practice log cannot be read: %1</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>M月d日</source>
        <translation>MMM d</translation>
    </message>
    <message>
        <source>未练习</source>
        <translation>not practised</translation>
    </message>
    <message>
        <source>合成</source>
        <translation>synthetic</translation>
    </message>
    <message>
        <source>有</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>无</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Tolvani——笔顺：%1</source>
        <translation>Tolvani — Stroke order: %1</translation>
    </message>
    <message>
        <source>无法保存所选的读音：%1</source>
        <translation>Cannot save the chosen reading: %1</translation>
    </message>
    <message>
        <source>孩子名单没有保存：%1</source>
        <translation>The list of children was not saved: %1</translation>
    </message>
    <message>
        <source>Tolvani——添加孩子</source>
        <translation>Tolvani — Add a child</translation>
    </message>
    <message>
        <source>Tolvani——改名字</source>
        <translation>Tolvani — Rename</translation>
    </message>
    <message>
        <source>要把“%1”从孩子名单中移除吗？
%1的学习情况和练习记录不会删除，会改名留在文件夹里。</source>
        <translation>Remove &quot;%1&quot; from the list of children?
%1&apos;s progress and practice log are not deleted; they stay in the folder under another name.</translation>
    </message>
    <message>
        <source>移除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>Restore</name>
    <message>
        <source>无法删除恢复留下的文件夹 %1。</source>
        <translation>Cannot delete the folder %1 the restore left behind.</translation>
    </message>
    <message>
        <source>原来的数据在 %1 里，没有丢。</source>
        <translation> The earlier data is in %1; nothing was lost.</translation>
    </message>
    <message>
        <source>无法拿走恢复到一半的数据。</source>
        <translation>Cannot take away the half-restored data.</translation>
    </message>
    <message>
        <source>无法拿走恢复到一半的 %1。</source>
        <translation>Cannot take away the half-restored %1.</translation>
    </message>
    <message>
        <source>无法把原来的 %1 放回去。</source>
        <translation>Cannot put the earlier %1 back.</translation>
    </message>
    <message>
        <source>无法在数据文件夹里写入文件。</source>
        <translation>Cannot write files in the data folder.</translation>
    </message>
    <message>
        <source>无法替换数据文件夹里的文件，原来的数据已经放回去了。</source>
        <translation>Cannot replace the files in the data folder; the earlier data has been put back.</translation>
    </message>
    <message>
        <source>无法把原来的 %1 留下：%2</source>
        <translation>Cannot keep the earlier %1: %2</translation>
    </message>
    <message>
        <source>上次从备份恢复的时候 Tolvani 被中断了，那时还没有替换任何数据：字表、录音和学习情况都和恢复以前一样。</source>
        <translation>Tolvani was interrupted during the last restore from a backup, before any data had been replaced: the list, recordings and progress are as they were before the restore.</translation>
    </message>
    <message>
        <source>上次从备份恢复的时候 Tolvani 被中断了：原来的字表、录音和学习情况已经全部放回去了，备份没有恢复。</source>
        <translation>Tolvani was interrupted during the last restore from a backup: the earlier list, recordings and progress have all been put back, and the backup was not restored.</translation>
    </message>
    <message>
        <source>上次从备份恢复的时候 Tolvani 被中断了，但备份里的数据那时已经全部放好：现在用的是从备份恢复的字表、录音和学习情况。</source>
        <translation>Tolvani was interrupted during the last restore from a backup, but the backup&apos;s data was already all in place: the list, recordings and progress now in use are those restored from the backup.</translation>
    </message>
    <message>
        <source>这个文件不是 Tolvani 能读的备份（tar.gz），或者已经损坏：%1</source>
        <translation>This file is not a backup Tolvani can read (tar.gz), or it is damaged: %1</translation>
    </message>
    <message>
        <source>（没有名字）</source>
        <translation>(no name)</translation>
    </message>
    <message>
        <source>备份里的文件超过 %1 个，Tolvani 不恢复它。</source>
        <translation>The backup holds more than %1 files; Tolvani does not restore it.</translation>
    </message>
    <message>
        <source>备份里的“%1”是绝对路径，Tolvani 不恢复它。</source>
        <translation>&quot;%1&quot; in the backup is an absolute path; Tolvani does not restore it.</translation>
    </message>
    <message>
        <source>备份里的“%1”含有“..”，会写到数据文件夹外面，Tolvani 不恢复它。</source>
        <translation>&quot;%1&quot; in the backup contains &quot;..&quot;, which would write outside the data folder; Tolvani does not restore it.</translation>
    </message>
    <message>
        <source>备份里的“%1”是一个链接，Tolvani 不恢复它。</source>
        <translation>&quot;%1&quot; in the backup is a link; Tolvani does not restore it.</translation>
    </message>
    <message>
        <source>备份里的“%1”是设备或管道，不是普通文件，Tolvani 不恢复它。</source>
        <translation>&quot;%1&quot; in the backup is a device or a pipe, not a regular file; Tolvani does not restore it.</translation>
    </message>
    <message>
        <source>备份里的“%1”不是 Tolvani 会写的文件，Tolvani 不恢复它。</source>
        <translation>&quot;%1&quot; in the backup is not a file Tolvani writes; Tolvani does not restore it.</translation>
    </message>
    <message>
        <source>备份里的“%1”出现了不止一次，Tolvani 不恢复它。</source>
        <translation>&quot;%1&quot; appears more than once in the backup; Tolvani does not restore it.</translation>
    </message>
    <message>
        <source>备份里的“%1”超过 %2 MB，Tolvani 不恢复它。</source>
        <translation>&quot;%1&quot; in the backup is over %2 MB; Tolvani does not restore it.</translation>
    </message>
    <message>
        <source>备份已经损坏：%1</source>
        <translation>The backup is damaged: %1</translation>
    </message>
    <message>
        <source>备份里的“%1”不是 Tolvani 写的普通文件，Tolvani 不恢复它。</source>
        <translation>&quot;%1&quot; in the backup is not a regular file Tolvani wrote; Tolvani does not restore it.</translation>
    </message>
    <message>
        <source>备份展开后超过 %1 GB，Tolvani 不恢复它。</source>
        <translation>The backup unpacks to more than %1 GB; Tolvani does not restore it.</translation>
    </message>
    <message>
        <source>备份展开后比文件本身大 %1 倍以上，不像 Tolvani 写的备份，Tolvani 不恢复它。</source>
        <translation>The backup unpacks to more than %1 times its own size, unlike a backup Tolvani writes; Tolvani does not restore it.</translation>
    </message>
    <message>
        <source>备份里没有 Tolvani 的清单（%1），Tolvani 不恢复它。</source>
        <translation>The backup has no Tolvani manifest (%1); Tolvani does not restore it.</translation>
    </message>
    <message>
        <source>备份里的文件和它的清单对不上，备份可能已经损坏。</source>
        <translation>The files in the backup do not match its manifest; the backup may be damaged.</translation>
    </message>
    <message>
        <source>备份里的“%1”和清单记下的不一样，备份可能已经损坏。</source>
        <translation>&quot;%1&quot; in the backup differs from what the manifest records; the backup may be damaged.</translation>
    </message>
    <message>
        <source>备份里没有字表 %1。</source>
        <translation>The backup has no list %1.</translation>
    </message>
    <message>
        <source>无法打开备份 %1。</source>
        <translation>Cannot open the backup %1.</translation>
    </message>
    <message>
        <source>这个文件不是 Tolvani 能读的备份（tar.gz）：%1</source>
        <translation>This file is not a backup Tolvani can read (tar.gz): %1</translation>
    </message>
    <message>
        <source>备份在读的时候变了（“%1”和清单不一样），没有恢复。</source>
        <translation>The backup changed while it was read (&quot;%1&quot; differs from the manifest); nothing was restored.</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>恢复出来的“%1”不完整。</source>
        <translation>The restored &quot;%1&quot; is incomplete.</translation>
    </message>
    <message>
        <source>恢复出来的“%1”和清单不一样。</source>
        <translation>The restored &quot;%1&quot; differs from the manifest.</translation>
    </message>
    <message>
        <source>这是一个课程包，不是备份：恢复会用它替换你们所有的数据。请在“导入课程包……”里把它加进字表。</source>
        <translation>This is a lesson pack, not a backup: restoring it would replace all your data. Add it to the list with &quot;Import lesson pack…&quot; instead.</translation>
    </message>
    <message>
        <source>备份里的设置文件 %1 读不出来，Tolvani 不恢复它。</source>
        <translation>The settings file %1 in the backup cannot be read; Tolvani does not restore it.</translation>
    </message>
</context>
<context>
    <name>RestorePreview</name>
    <message>
        <source>从备份文件恢复</source>
        <translation>Restore from a backup file</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>备份文件：%1
做于 %2（Tolvani %3）
%4 个字，%5 个字的录音，%6 个孩子的学习情况

恢复会用备份替换现在的字表、录音、学习情况和设置。</source>
        <translation>Backup file: %1
Made on %2 (Tolvani %3)
%4 characters, recordings of %5 characters, progress of %6 children

Restoring replaces the current list, recordings, progress and settings with the backup.</translation>
    </message>
</context>
<context>
    <name>SaveFile</name>
    <message>
        <source>磁盘已满，请先腾出一些空间。</source>
        <translation>The disk is full; please free some space first.</translation>
    </message>
    <message>
        <source>文件超过了系统允许的大小（文件大小限制或磁盘配额）。</source>
        <translation>The file is larger than the system allows (a file size limit or a disk quota).</translation>
    </message>
    <message>
        <source>文件夹是只读的，或者没有写入的权限。</source>
        <translation>The folder is read-only, or there is no permission to write.</translation>
    </message>
    <message>
        <source>没有读取这个文件的权限。</source>
        <translation>There is no permission to read this file.</translation>
    </message>
    <message>
        <source>文件或文件夹不存在。</source>
        <translation>The file or folder does not exist.</translation>
    </message>
    <message>
        <source>路径里有一段不是文件夹。</source>
        <translation>Part of the path is not a folder.</translation>
    </message>
    <message>
        <source>这是一个文件夹，不是文件。</source>
        <translation>This is a folder, not a file.</translation>
    </message>
    <message>
        <source>文件名太长。</source>
        <translation>The file name is too long.</translation>
    </message>
    <message>
        <source>文件已经存在。</source>
        <translation>The file already exists.</translation>
    </message>
    <message>
        <source>磁盘读写出错，磁盘或 U 盘可能坏了。</source>
        <translation>The disk could not be read or written; the disk or USB stick may be faulty.</translation>
    </message>
    <message>
        <source>文件正在被别的程序使用。</source>
        <translation>The file is being used by another program.</translation>
    </message>
    <message>
        <source>系统资源不够（内存或者能同时打开的文件数）。</source>
        <translation>The system is short of resources (memory, or the number of files open at once).</translation>
    </message>
    <message>
        <source>系统报告了错误（错误号 %1）。</source>
        <translation>The system reported an error (error number %1).</translation>
    </message>
    <message>
        <source>系统没有说明原因。</source>
        <translation>The system gave no reason.</translation>
    </message>
    <message>
        <source>读取时出了错。</source>
        <translation>An error occurred while reading.</translation>
    </message>
    <message>
        <source>写入时出了错。</source>
        <translation>An error occurred while writing.</translation>
    </message>
    <message>
        <source>无法打开文件来读取。</source>
        <translation>The file cannot be opened for reading.</translation>
    </message>
    <message>
        <source>无法打开文件来写入。</source>
        <translation>The file cannot be opened for writing.</translation>
    </message>
</context>
<context>
    <name>ShippedData</name>
    <message>
        <source>无法建立文件夹：%1</source>
        <translation>Cannot make the folder: %1</translation>
    </message>
    <message>
        <source>无法把 %1 复制到 %2：%3</source>
        <translation>Cannot copy %1 to %2: %3</translation>
    </message>
    <message>
        <source>找不到随程序安装的数据：%1</source>
        <translation>The data installed with the program cannot be found: %1</translation>
    </message>
    <message>
        <source>无法建立存放字表和录音的文件夹：%1</source>
        <translation>Cannot make the folder for the list and the recordings: %1</translation>
    </message>
</context>
<context>
    <name>SingleCopy</name>
    <message>
        <source>锁文件 %1 不是普通文件。</source>
        <translation>The lock file %1 is not a regular file.</translation>
    </message>
    <message>
        <source>无法在 %1 建立锁文件（磁盘可能已满，或者文件夹是只读的）。</source>
        <translation>Cannot make a lock file in %1 (the disk may be full, or the folder read-only).</translation>
    </message>
</context>
<context>
    <name>SoundLibrary</name>
    <message>
        <source>%1 不是一个普通文件夹（可能是一个链接），Tolvani 没有动它，也没有动它指向的东西。删除的字的录音暂时不能放在一边。</source>
        <translation>%1 is not an ordinary folder (perhaps a link); Tolvani left it and what it points to alone. Recordings of deleted characters cannot be put aside for now.</translation>
    </message>
    <message>
        <source>%1 不是一个普通文件夹（可能是一个链接），已经改名为 %2 放在一边；它指向的东西没有动。</source>
        <translation>%1 is not an ordinary folder (perhaps a link); it has been renamed %2 and put aside; what it points to was left alone.</translation>
    </message>
</context>
<context>
    <name>SyntheticVoice</name>
    <message>
        <source>找不到合成语音的数据（%1）：请安装 espeak-ng-data。</source>
        <translation>The synthetic voice&apos;s data cannot be found (%1): please install espeak-ng-data.</translation>
    </message>
    <message>
        <source>合成语音无法启动（%1，%2）：%3</source>
        <translation>The synthetic voice cannot start (%1, %2): %3</translation>
    </message>
    <message>
        <source>合成语音读不出“%1”。</source>
        <translation>The synthetic voice cannot say &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>无法写入声音文件 %1。</source>
        <translation>Cannot write the sound file %1.</translation>
    </message>
    <message>
        <source>合成语音无法启动（%1）：找不到能用的 espeak-ng 库。</source>
        <translation>The synthetic voice cannot start (%1): no usable espeak-ng library was found.</translation>
    </message>
    <message>
        <source>数据里没有这个声音。</source>
        <translation>The data does not hold this voice.</translation>
    </message>
    <message>
        <source>espeak-ng 报告了错误（错误号 %1）。</source>
        <translation>espeak-ng reported an error (error number %1).</translation>
    </message>
</context>
<context>
    <name>BackupDialogs</name>
    <message>
        <source>备份到一个文件</source>
        <translation>Back up to a file</translation>
    </message>
    <message>
        <source>备份文件 (*.tar.gz)</source>
        <translation>Backup files (*.tar.gz)</translation>
    </message>
    <message>
        <source>正在备份……</source>
        <translation>Backing up…</translation>
    </message>
    <message>
        <source>备份没有完成：%1</source>
        <translation>The backup was not finished: %1</translation>
    </message>
    <message>
        <source>从备份文件恢复</source>
        <translation>Restore from a backup file</translation>
    </message>
    <message>
        <source>正在检查备份……</source>
        <translation>Checking the backup…</translation>
    </message>
    <message>
        <source>没有恢复，数据没有改动：%1</source>
        <translation>Nothing restored, the data is unchanged: %1</translation>
    </message>
    <message>
        <source>正在恢复……</source>
        <translation>Restoring…</translation>
    </message>
    <message>
        <source>没有恢复，原来的数据还在：%1</source>
        <translation>Nothing restored, the earlier data is still there: %1</translation>
    </message>
    <message>
        <source>已恢复：%1 个字，%2 个字的录音。</source>
        <translation>Restored: %1 characters, recordings of %2 characters.</translation>
    </message>
    <message>
        <source>字表是空的，没有卡片可印。</source>
        <translation>The list is empty; there are no cards to print.</translation>
    </message>
    <message>
        <source>打印生字卡片</source>
        <translation>Print character cards</translation>
    </message>
    <message>
        <source>已把 %1 张卡片存成 %2，用 A4 纸打印，沿虚线剪开。</source>
        <translation>Saved %1 cards as %2; print it on A4 paper and cut along the dashed lines.</translation>
    </message>
    <message>
        <source>已备份到 %1：
%2 个字，%3 个字的录音，共 %4 个文件。
请把这个文件存到另一个地方（U 盘、网盘），电脑坏了也不会丢。</source>
        <translation>Backed up to %1:
%2 characters, recordings of %3 characters, %4 files in all.
Please keep this file somewhere else (a USB stick, a cloud drive) so that it survives if the computer breaks.</translation>
    </message>
</context>
<context>
    <name>TakeRecorder</name>
    <message>
        <source>没有录到声音。请检查麦克风是否插好、是否被设成了静音，然后按录音按钮再录一次。</source>
        <translation>No sound was recorded. Please check that the microphone is plugged in and not muted, then press the record button and record again.</translation>
    </message>
    <message>
        <source>录音太短，听不出字音。请按录音按钮后把这个字完整地读出来，读完再按停止按钮。</source>
        <translation>The recording is too short to hear the character. Press the record button, say the whole character, and then press the stop button.</translation>
    </message>
    <message>
        <source>不满意可以在字表中右击这个字，选“重新录音”再录一次。</source>
        <translation>If you are not happy with it, right-click the character in the list and choose &quot;Record again&quot;.</translation>
    </message>
    <message>
        <source>不满意可以在字表中右击这个字，选“重新录音”。</source>
        <translation>If you are not happy with it, right-click the character in the list and choose &quot;Record again&quot;.</translation>
    </message>
    <message>
        <source>录音到了 %1 秒，自动停止了：卡片只能播放 %1 秒以内的录音。请听一听字音是否完整，</source>
        <translation>The recording reached %1 seconds and stopped by itself: the cards only play recordings of up to %1 seconds. Please listen whether the character is complete; </translation>
    </message>
    <message>
        <source>录音时声音太大，有些失真，已经把音量调小后保存了。下次录音请离麦克风远一点，或者小声一点。</source>
        <translation>The sound was too loud while recording and somewhat distorted; it was saved with the volume turned down. Next time please keep a little further from the microphone, or speak more softly.</translation>
    </message>
    <message>
        <source>“%1”已经从字表里删除了，刚才给它录的音没有保存。</source>
        <translation>&quot;%1&quot; has been deleted from the list; the recording just made for it was not saved.</translation>
    </message>
    <message>
        <source>保存后的声音文件无法播放</source>
        <translation>the saved sound file cannot be played</translation>
    </message>
    <message>
        <source>请在字表中右击这个字，选“重新录音”再录一次。</source>
        <translation>Please right-click the character in the list and choose &quot;Record again&quot;.</translation>
    </message>
    <message>
        <source>请再按“新增生字”重新录音。</source>
        <translation>Please press &quot;Add&quot; again to record it again.</translation>
    </message>
    <message>
        <source>无法放到原来的位置</source>
        <translation>it cannot be put in its place</translation>
    </message>
    <message>
        <source>录音没有保存：无法写入 %1：%2
</source>
        <translation>The recording was not saved: cannot write %1: %2
</translation>
    </message>
    <message>
        <source>无法使用响度测量库 libebur128，这次录音没有调整音量，按原样保存了。</source>
        <translation>The loudness library libebur128 cannot be used; this recording&apos;s volume was not adjusted and it was saved as it is.</translation>
    </message>
</context>
<context>
    <name>UnnamedRecordingsDialog</name>
    <message>
        <source>Tolvani——字表里没有的录音</source>
        <translation>Tolvani — Recordings not in the list</translation>
    </message>
    <message>
        <source>这些录音在声音文件夹里，字表里却没有它们的字。加入字表，卡片就用这个录音；不要的录音可以删除（会先问你）。什么都不做，它们就留在原处。</source>
        <translation>These recordings are in the sound folder, but their characters are not in the list. Add one to the list and its card uses the recording; a recording you do not want can be deleted (you are asked first). Do nothing and they stay where they are.</translation>
    </message>
    <message>
        <source>合成语音</source>
        <translation>Synthetic voice</translation>
    </message>
    <message>
        <source>加入字表</source>
        <translation>Add to the list</translation>
    </message>
    <message>
        <source>全部加入字表</source>
        <translation>Add all to the list</translation>
    </message>
    <message>
        <source>删除录音……</source>
        <translation>Delete recording…</translation>
    </message>
    <message>
        <source>删除“%1”的录音？
按“保存并返回”后它就删除了；不保存就关掉系统维护，它会回到原处。</source>
        <translation>Delete the recording of &quot;%1&quot;?
It is deleted when you press &quot;Save &amp; return&quot;; close Maintenance without saving and it goes back where it was.</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>不删除</source>
        <translation>Keep</translation>
    </message>
</context>
<context>
    <name>Voices</name>
    <message>
        <source>第一个声音</source>
        <translation>First voice</translation>
    </message>
    <message>
        <source>声音 %1</source>
        <translation>Voice %1</translation>
    </message>
</context>
<context>
    <name>VoicesDialog</name>
    <message>
        <source>录新的声音</source>
        <translation>Record a new voice</translation>
    </message>
    <message>
        <source>重新录这个声音</source>
        <translation>Record this voice again</translation>
    </message>
    <message>
        <source>删除这个声音</source>
        <translation>Delete this voice</translation>
    </message>
    <message>
        <source>听一听</source>
        <translation>Listen</translation>
    </message>
    <message>
        <source>Tolvani——几个声音</source>
        <translation>Tolvani — Voices</translation>
    </message>
    <message>
        <source>“%1”可以有几个人的声音：妈妈、爸爸、奶奶、老师……选一个名字或者自己写一个，按“录新的声音”，再按录音键说“%1”，然后按停止键。第一个声音就是字表里这个字的录音。</source>
        <translation>“%1” can be spoken in several voices: Mum, Dad, Grandma, the teacher… Choose a name or type one, press “Record a new voice”, then press the record button, say “%1” and press the stop button. The first voice is the character’s recording in the list.</translation>
    </message>
    <message>
        <source>妈妈</source>
        <translation>Mum</translation>
    </message>
    <message>
        <source>爸爸</source>
        <translation>Dad</translation>
    </message>
    <message>
        <source>奶奶</source>
        <translation>Grandma</translation>
    </message>
    <message>
        <source>老师</source>
        <translation>Teacher</translation>
    </message>
    <message>
        <source>录音音量</source>
        <translation>Recording level</translation>
    </message>
    <message>
        <source>不满意可以按“重新录这个声音”重新录。</source>
        <translation>If you are not happy with it, press “Record this voice again”.</translation>
    </message>
    <message>
        <source>没有找到麦克风，无法录音。请接好麦克风后再按录音按钮。</source>
        <translation>No microphone found; cannot record. Please connect a microphone and press the record button again.</translation>
    </message>
    <message>
        <source>新的声音：</source>
        <translation>New voice:</translation>
    </message>
    <message>
        <source>孩子听（所有的字）：</source>
        <translation>Your child hears (every character):</translation>
    </message>
    <message>
        <source>（字表里的录音）</source>
        <translation> (the list’s recording)</translation>
    </message>
    <message>
        <source>每个声音轮流说</source>
        <translation>Each voice in turn</translation>
    </message>
    <message>
        <source>只听%1</source>
        <translation>Only %1</translation>
    </message>
    <message>
        <source>“%1”不能用作声音的名字：名字要有 1 到 %2 个字，不能有“/”、“\”、“..”或者控制字符。</source>
        <translation>“%1” cannot name a voice: a name has 1 to %2 characters and no “/”, “\”, “..” or control characters.</translation>
    </message>
    <message>
        <source>最多只能有 %1 个声音。</source>
        <translation>A character can have at most %1 voices.</translation>
    </message>
    <message>
        <source>“%1”不能用作声音文件的名字，无法录音。</source>
        <translation>"%1" cannot be used as a sound file's name; it cannot be recorded.</translation>
    </message>
    <message>
        <source>现在录“%1”的声音：按录音键说“%2”，再按停止键。</source>
        <translation>Now recording the voice “%1”: press the record button, say “%2”, then press the stop button.</translation>
    </message>
    <message>
        <source>现在重新录“%1”的声音：按录音键说“%2”，再按停止键。</source>
        <translation>Now recording the voice “%1” again: press the record button, say “%2”, then press the stop button.</translation>
    </message>
    <message>
        <source>无法删除声音文件 %1。</source>
        <translation>Cannot delete the sound file %1.</translation>
    </message>
    <message>
        <source>“%1”的声音录好了。</source>
        <translation>The voice “%1” is recorded.</translation>
    </message>
</context>
<context>
    <name>WaveFile</name>
    <message>
        <source>没有文件名</source>
        <translation>no file name</translation>
    </message>
    <message>
        <source>没有声音</source>
        <translation>no sound</translation>
    </message>
    <message>
        <source>无法使用 libsndfile</source>
        <translation>libsndfile cannot be used</translation>
    </message>
    <message>
        <source>libsndfile 无法生成声音文件</source>
        <translation>libsndfile cannot make the sound file</translation>
    </message>
</context>
<context>
    <name>WeekChart</name>
    <message>
        <source>练习的字</source>
        <translation>Practised</translation>
    </message>
    <message>
        <source>新学会的字</source>
        <translation>Newly learnt</translation>
    </message>
</context>
<context>
    <name>WordTakeDialog</name>
    <message>
        <source>再录一次</source>
        <translation>Record again</translation>
    </message>
    <message>
        <source>Tolvani——录例词</source>
        <translation>Tolvani - record a word</translation>
    </message>
    <message>
        <source>孩子在词里学字：给“%1”选一个例词，或者自己写一个，然后按录音键说这个词，再按停止键。找一找里找到这个字时，孩子模式里看这个字时，都会在字后面说这个词。</source>
        <translation>Children learn characters in words: choose an example word for &quot;%1&quot;, or write one, then press record, say the word and press stop. The word is said after the character when it is found in 找一找 and when it is shown in child mode.</translation>
    </message>
    <message>
        <source>写一个有“%1”的词</source>
        <translation>Write a word with &quot;%1&quot;</translation>
    </message>
    <message>
        <source>录音音量</source>
        <translation>Recording level</translation>
    </message>
    <message>
        <source>不满意可以按“再录一次”重新录。</source>
        <translation>If you are not happy with it, press &quot;Record again&quot;.</translation>
    </message>
    <message>
        <source>没有找到麦克风，无法录音。请接好麦克风后再按录音按钮。</source>
        <translation>No microphone found; cannot record. Please connect a microphone and press the record button again.</translation>
    </message>
    <message>
        <source>录音时说：%1</source>
        <translation>Say while recording: %1</translation>
    </message>
    <message>
        <source>“%1”已经有例词的录音，新的录音会换掉它。</source>
        <translation>&quot;%1&quot; already has a recorded word; a new recording replaces it.</translation>
    </message>
    <message>
        <source>“%1”还没有例词的录音。</source>
        <translation>&quot;%1&quot; has no recorded word yet.</translation>
    </message>
</context>
</TS>
