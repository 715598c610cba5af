#pragma once
#include "pinyin/pinyinboard.h"

// The initials board: 23 initials; Esc plays "ch".
class Form6 : public PinyinBoard
{
    Q_OBJECT
public:
    explicit Form6(QWidget *parent = nullptr);
};
