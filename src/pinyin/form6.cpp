/*
 * Builds the initials board from one static table: 23 buttons on seven columns and four rows, Esc
 * clicking button 18, and recordings named by SoundLibrary::initialPath.
 */
#include "pinyin/form6.h"

#include "data/soundlibrary.h"

namespace {

// It sits at namespace scope because PinyinBoard keeps a reference to its table. Each Button reads
// {caption, column, row}, so "zh" sits in column 6, row 1.
const PinyinBoard::Table initials{
        u"学声母",
        2220,
        3180,
        8145,
        2490,
        {105, 1260, 2415, 3570, 4725, 5880, 7035},
        {210, 735, 1260, 1785},
        960,
        435,
        15.75,
        {
                {u"b", 1, 1},  {u"p", 1, 2},  {u"m", 1, 3}, {u"f", 1, 4}, {u"d", 2, 1}, {u"t", 2, 2},
                {u"n", 2, 3},  {u"l", 2, 4},  {u"g", 3, 1}, {u"k", 3, 2}, {u"h", 3, 3}, {u"j", 4, 1},
                {u"q", 4, 2},  {u"x", 4, 3},  {u"z", 5, 1}, {u"c", 5, 2}, {u"s", 5, 3}, {u"zh", 6, 1},
                {u"ch", 6, 2}, {u"sh", 6, 3}, {u"r", 6, 4}, {u"w", 7, 2}, {u"y", 7, 1},
        },
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22},
        18, // "ch"
        SoundLibrary::initialPath,
};

}

Form6::Form6(QWidget *parent)
    : PinyinBoard(initials, parent)
{}
