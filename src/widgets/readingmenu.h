#pragma once
#include <QString>

class QPoint;
class QWidget;

namespace ReadingMenu {

// Offers every reading of the character in a menu at `at` (global), each with an example word
// where the program has one (zhī 一只, zhǐ 只有), the current one ticked, and
// returns the one the parent picked; empty when the menu was closed or the character has only one
// reading.
QString pick(QWidget *parent, QChar character, const QString &current, const QPoint &at);

}
