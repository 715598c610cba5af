/*
 * Maps a single character to its emoji text through one constant table that is searched in order.
 * of() looks for the one UTF-16 code unit it is given, and all() copies out the whole table in the
 * table's order. Nothing is kept between calls: each call builds its QString from the table's
 * UTF-16 literal.
 */
#include "data/characterpictures.h"

namespace {

// A character is a single UTF-16 code unit, so only characters outside the surrogate range can
// have a line. The picture is a null-terminated UTF-16 literal, and it may be several code points
// long when it carries a presentation selector.
struct Pair
{
    char16_t character;
    const char16_t *picture;
};

// Grouped by what they show; checked by hand, one by one.
constexpr Pair pairs[] = {
        // the body
        {u'人', u"🧑"},
        {u'口', u"👄"},
        {u'手', u"✋"},
        {u'目', u"👁️"},
        {u'眼', u"👁️"},
        {u'耳', u"👂"},
        {u'鼻', u"👃"},
        {u'牙', u"🦷"},
        {u'足', u"🦶"},
        {u'脚', u"🦶"},
        {u'心', u"❤️"},
        {u'男', u"👨"},
        {u'女', u"👩"},
        {u'笑', u"😄"},
        {u'哭', u"😢"},
        {u'睡', u"😴"},
        // sky, weather and land
        {u'日', u"☀️"},
        {u'月', u"🌙"},
        {u'星', u"⭐"},
        {u'云', u"☁️"},
        {u'雨', u"🌧️"},
        {u'雪', u"❄️"},
        {u'风', u"🌬️"},
        {u'电', u"⚡"},
        {u'雷', u"⛈️"},
        {u'虹', u"🌈"},
        {u'冰', u"🧊"},
        {u'山', u"⛰️"},
        {u'水', u"💧"},
        {u'火', u"🔥"},
        {u'海', u"🌊"},
        {u'石', u"🪨"},
        {u'桥', u"🌉"},
        // plants and food
        {u'木', u"🌳"},
        {u'树', u"🌳"},
        {u'林', u"🌲"},
        {u'森', u"🌲"},
        {u'花', u"🌸"},
        {u'草', u"🌿"},
        {u'叶', u"🍃"},
        {u'竹', u"🎋"},
        {u'禾', u"🌾"},
        {u'米', u"🍚"},
        {u'饭', u"🍚"},
        {u'瓜', u"🍉"},
        {u'梨', u"🍐"},
        {u'桃', u"🍑"},
        {u'橙', u"🍊"},
        {u'菜', u"🥬"},
        {u'蛋', u"🥚"},
        {u'奶', u"🥛"},
        {u'糖', u"🍬"},
        {u'茶', u"🍵"},
        // animals
        {u'马', u"🐎"},
        {u'牛', u"🐄"},
        {u'羊', u"🐑"},
        {u'鸟', u"🐦"},
        {u'鱼', u"🐟"},
        {u'虫', u"🐛"},
        {u'狗', u"🐕"},
        {u'猫', u"🐈"},
        {u'猪', u"🐖"},
        {u'鸡', u"🐔"},
        {u'鸭', u"🦆"},
        {u'兔', u"🐇"},
        {u'龙', u"🐉"},
        {u'虎', u"🐅"},
        {u'蛇', u"🐍"},
        {u'猴', u"🐒"},
        {u'鼠', u"🐁"},
        {u'熊', u"🐻"},
        {u'象', u"🐘"},
        {u'蛙', u"🐸"},
        {u'龟', u"🐢"},
        {u'蜂', u"🐝"},
        {u'蝶', u"🦋"},
        {u'蚁', u"🐜"},
        // things
        {u'车', u"🚗"},
        {u'船', u"⛵"},
        {u'门', u"🚪"},
        {u'家', u"🏠"},
        {u'房', u"🏠"},
        {u'书', u"📖"},
        {u'笔', u"✏️"},
        {u'刀', u"🔪"},
        {u'伞', u"☂️"},
        {u'灯', u"💡"},
        {u'钟', u"🕰️"},
        {u'球', u"⚽"},
        {u'鞋', u"👟"},
        {u'衣', u"👕"},
        {u'帽', u"🧢"},
        {u'床', u"🛏️"},
        {u'椅', u"🪑"},
        {u'钱', u"💰"},
        {u'信', u"✉️"},
        {u'箱', u"📦"},
        {u'鼓', u"🥁"},
        {u'锁', u"🔒"},
        {u'钥', u"🔑"},
        {u'铃', u"🔔"},
        {u'旗', u"🚩"},
        // where
        {u'上', u"⬆️"},
        {u'下', u"⬇️"},
        {u'左', u"⬅️"},
        {u'右', u"➡️"},
};

}

QString CharacterPictures::of(const QString &character)
{
    // An empty string, two characters, or a character written as a surrogate pair never matches
    // and gets the empty string.
    if (character.size() != 1)
        return {};
    for (const Pair &pair : pairs) {
        // Compares code units along the table and returns the first match, so if a character were
        // listed twice its later line would never be used.
        if (pair.character == character.at(0).unicode())
            return QString::fromUtf16(pair.picture);
    }
    return {};
}

// Several characters share a picture (木 and 树 both give 🌳, 目 and 眼 both give 👁️), so a picture can
// appear more than once in the result.
QList<std::pair<QChar, QString>> CharacterPictures::all()
{
    QList<std::pair<QChar, QString>> result;
    // The QChar holds the same single code unit as the table, with no conversion.
    for (const Pair &pair : pairs)
        result.append({QChar(pair.character), QString::fromUtf16(pair.picture)});
    return result;
}
