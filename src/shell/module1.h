#pragma once

#include <QStringList>

// The program's start: the splash window, then the card board until it closes. `arguments` are
// the command line's: "--child" turns child mode on (and keeps it on), where the board sits on a
// backdrop over the whole screen until the parent leaves through the gate.
void Main(const QStringList &arguments = {});
