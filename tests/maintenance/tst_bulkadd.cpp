// Which characters of a pasted text a bulk add appends, and which it skips and why.
#include "maintenance/bulkadd.h"

#include <QTest>

#include <map>

using namespace Qt::StringLiterals;
using BulkAdd::Reason;

namespace {

// Skipped characters as "text reason" for readable tables.
QStringList described(const QList<BulkAdd::Skipped> &skipped)
{
    // Each Reason gets one short word, so every skipped character in the expected tables is a
    // single readable string. names.at throws std::out_of_range for a Reason that is missing here,
    // so a new Reason needs a word in this table before any row can produce it.
    static const std::map<Reason, QString> names{
            {Reason::AlreadyThere, u"there"_s},    {Reason::Repeated, u"repeated"_s},
            {Reason::NotOneUnit, u"wide"_s},       {Reason::NotAFileName, u"unsafe"_s},
            {Reason::Format, u"format"_s},         {Reason::Control, u"control"_s},
            {Reason::Noncharacter, u"nonchar"_s},  {Reason::PrivateUse, u"private"_s},
            {Reason::Unassigned, u"unassigned"_s}, {Reason::Blank, u"blank"_s},
            {Reason::LoneMark, u"mark"_s}};
    QStringList result;
    // The order of plan.skipped is kept, so plan() checks the order in which skipped characters
    // appear in the text as well as their reasons.
    for (const BulkAdd::Skipped &s : skipped)
        result << s.text + u' ' + names.at(s.reason);
    return result;
}

}

class TestBulkAdd : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the list already held, the pasted text, the characters expected to be
    // appended, and the skipped ones as described() renders them.
    void plan_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("skipped");
        const QStringList none;
        // Traced: 三一二 against an empty list gives 三, 一, 二. That is text order, not code-point
        // order, which would put 一 first.
        QTest::newRow("order of the text kept")
                << none << u"三一二"_s << QStringList{u"三"_s, u"一"_s, u"二"_s} << none;
        // The separators include tab, CR LF and the ideographic space U+3000 between 手 and 大. None
        // of them shows up among the skipped, unlike the blanks of the "other blanks" row, which
        // are reported.
        QTest::newRow("spaces and line breaks only separate")
                << none << u" 人\t口\r\n手　大 "_s << QStringList{u"人"_s, u"口"_s, u"手"_s, u"大"_s} << none;
        // Found: a repeat inside the pasted text was said to be in the list already.
        QTest::newRow("in the list, and twice in the text")
                << QStringList{u"一"_s} << u"一二二一"_s << QStringList{u"二"_s}
                << QStringList{u"一 there"_s, u"二 repeated"_s};
        // 𠀀 takes two UTF-16 units and the lone low surrogate 0xDC00 takes one, yet both are
        // reported as NotOneUnit. A half pair is rejected by the same rule as a whole pair.
        QTest::newRow("beyond U+FFFF and half a pair")
                << none << QString(u"𠀀中"_s + QChar(0xDC00)) << QStringList{u"中"_s}
                << QStringList{u"𠀀 wide"_s, QString(QChar(0xDC00) + u" wide"_s)};
        // The letters a and b become entries. Slash, backslash and dot are skipped as
        // NotAFileName, because each entry later names a file sound/<entry>.wav.
        QTest::newRow("names that cannot be files") << none << u"a/b\\."_s << QStringList{u"a"_s, u"b"_s}
                                                    << QStringList{u"/ unsafe"_s, u"\\ unsafe"_s, u". unsafe"_s};
        // Found: each became a blank or tofu card with a silent synthetic recording, counted as voiced.
        const auto unit = [](char16_t c) { return QString(QChar(c)); };
        // All seven characters between and after 中 and 国 are skipped as Format, including the
        // direction marks U+200E and U+200F and the BOM U+FEFF. 中 and 国 still come through, in
        // order.
        QTest::newRow("format: zero-width, direction marks, BOM")
                << none << u"中\u200B\u200C\u200D\u200E\u200F\u202E国\uFEFF"_s << QStringList{u"中"_s, u"国"_s}
                << QStringList{unit(0x200B) + u" format"_s, unit(0x200C) + u" format"_s, unit(0x200D) + u" format"_s,
                               unit(0x200E) + u" format"_s, unit(0x200F) + u" format"_s, unit(0x202E) + u" format"_s,
                               unit(0xFEFF) + u" format"_s};
        // One C0 control (U+0001), one C1 control (NEL, U+0085) and DEL (U+007F) all give
        // Reason::Control.
        QTest::newRow("control") << none << QString(u"中"_s + QChar(1) + QChar(0x85) + QChar(0x7F))
                                 << QStringList{u"中"_s}
                                 << QStringList{unit(1) + u" control"_s, unit(0x85) + u" control"_s,
                                                unit(0x7F) + u" control"_s};
        // Nothing is appended. U+FFFE and U+FFFF are noncharacters, and so are both ends of the
        // block U+FDD0 to U+FDEF.
        QTest::newRow("noncharacters") << none << u"\uFFFE\uFFFF\uFDD0\uFDEF"_s << none
                                       << QStringList{unit(0xFFFE) + u" nonchar"_s, unit(0xFFFF) + u" nonchar"_s,
                                                      unit(0xFDD0) + u" nonchar"_s, unit(0xFDEF) + u" nonchar"_s};
        // U+E000 and U+F8FF are the first and last code points of the BMP private use area.
        QTest::newRow("private use") << none << u"\uE000\uF8FF"_s << none
                                     << QStringList{unit(0xE000) + u" private"_s, unit(0xF8FF) + u" private"_s};
        QTest::newRow("unassigned") << none << u"\u0378"_s << none << QStringList{unit(0x0378) + u" unassigned"_s};
        QTest::newRow("other blanks") << none << u"人\u00A0口\u2009\u2028"_s << QStringList{u"人"_s, u"口"_s}
                                      << QStringList{unit(0xA0) + u" blank"_s, unit(0x2009) + u" blank"_s,
                                                     unit(0x2028) + u" blank"_s};
        // U+20DD and U+FE0F follow 中 directly, yet they are still skipped as marks rather than
        // joined to it. Each unit of the text is judged on its own.
        QTest::newRow("lone combining marks")
                << none << u"\u0301中\u20DD\uFE0F"_s << QStringList{u"中"_s}
                << QStringList{unit(0x301) + u" mark"_s, unit(0x20DD) + u" mark"_s, unit(0xFE0F) + u" mark"_s};
        QTest::newRow("* and ? are ordinary names") << none << u"*?"_s << QStringList{u"*"_s, u"?"_s} << none;
        QTest::newRow("punctuation and letters are entries")
                << none << u"一、a"_s << QStringList{u"一"_s, u"、"_s, u"a"_s} << none;
        // A null text appends nothing and skips nothing, even when the list already holds entries.
        QTest::newRow("nothing") << QStringList{u"一"_s} << QString() << none << none;
    }

    void plan()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, text);
        QFETCH(QStringList, added);
        QFETCH(QStringList, skipped);
        // The same BulkAdd::plan call answers both questions at once: which characters are
        // appended and which are skipped.
        const BulkAdd::Plan plan = BulkAdd::plan(text, list);
        QCOMPARE(plan.characters, added);
        QCOMPARE(described(plan.skipped), skipped);
    }

    // What the parent is shown of a skipped character: itself when it can be seen, else its code
    // point, so that no direction mark reaches the summary (U+202E reversed its text).
    void shown_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("shown");
        // With the list {一} used in shown(), this character is skipped as AlreadyThere, and it is
        // shown as itself because it can be seen.
        QTest::newRow("in the list") << u"一"_s << u"一"_s;
        QTest::newRow("beyond U+FFFF") << u"𠀀"_s << u"𠀀"_s;
        // Characters that cannot be seen become U+ followed by upper-case hex, padded to four
        // digits. For example, QChar(1) becomes U+0001.
        QTest::newRow("half of a pair") << QString(QChar(0xDC00)) << u"U+DC00"_s;
        QTest::newRow("right-to-left override") << u"\u202E"_s << u"U+202E"_s;
        QTest::newRow("zero-width space") << u"\u200B"_s << u"U+200B"_s;
        QTest::newRow("control") << QString(QChar(1)) << u"U+0001"_s;
        QTest::newRow("private use") << u"\uE000"_s << u"U+E000"_s;
        // A tag character beyond U+FFFF gets five hex digits. Its surrogate pair is shown as one
        // code point, U+E0041, not as two units.
        QTest::newRow("a tag beyond U+FFFF") << u"\U000E0041"_s << u"U+E0041"_s;
    }

    void shown()
    {
        QFETCH(QString, character);
        QFETCH(QString, shown);
        // The list {一} makes the first row AlreadyThere. Every other row yields one skip for its
        // own reason. The size check makes sure first() is that one skip.
        const QList<BulkAdd::Skipped> skipped = BulkAdd::plan(character, {u"一"_s}).skipped;
        QCOMPARE(skipped.size(), 1);
        QCOMPARE(BulkAdd::shown(skipped.first()), shown);
    }
};

// QTEST_APPLESS_MAIN builds no QApplication, so BulkAdd's plan and shown are exercised without
// one.
QTEST_APPLESS_MAIN(TestBulkAdd)
#include "tst_bulkadd.moc"
