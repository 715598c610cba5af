#pragma once
#include "pinyin/pinyinboard.h"

// The finals board: 24 finals; "ün" comes last in the tab order.
class Form7 : public PinyinBoard
{
    Q_OBJECT
public:
    explicit Form7(QWidget *parent = nullptr);
};
