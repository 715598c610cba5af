/*
 * Builds the finals board from one static table: 24 buttons on seven columns and five rows, with
 * no Esc button and recordings named by SoundLibrary::finalPath.
 */
#include "pinyin/form7.h"

#include "data/soundlibrary.h"

namespace {

// It sits at namespace scope because PinyinBoard keeps a reference to it. The tab order holds
// button indexes, so 19 ("ün", column 6, row 5) follows 23; cancelIndex -1 makes cancelKey do
// nothing.
const PinyinBoard::Table finals{
        u"学韵母",
        2880,
        3405,
        6030,
        2760,
        {105, 945, 1785, 2625, 3465, 4305, 5145},
        {105, 630, 1155, 1680, 2205},
        750,
        435,
        14.25,
        {
                {u"a", 1, 1},  {u"o", 1, 2},       {u"e", 1, 3},   {u"i", 2, 1},   {u"u", 2, 2},   {u"\u00fc", 2, 3},
                {u"ai", 3, 1}, {u"ei", 3, 2},      {u"ui", 3, 3},  {u"ao", 4, 1},  {u"ou", 4, 2},  {u"iu", 4, 3},
                {u"ie", 5, 1}, {u"ue", 5, 2},      {u"er", 5, 3},  {u"an", 6, 1},  {u"en", 6, 2},  {u"in", 6, 3},
                {u"un", 6, 4}, {u"\u00fcn", 6, 5}, {u"ang", 7, 1}, {u"eng", 7, 2}, {u"ing", 7, 3}, {u"ong", 7, 4},
        },
        // "ün" comes last, after "ong".
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 19},
        -1, // Esc does nothing
        SoundLibrary::finalPath,
};

}

Form7::Form7(QWidget *parent)
    : PinyinBoard(finals, parent)
{}
