/*
 * Builds the control as a plain child widget. Its setters keep nothing, and its getters give empty
 * text or false, whatever was set.
 */
#include "mmcontrol.h"

MMControl::MMControl(QWidget *parent) : QWidget(parent) {}
MMControl::~MMControl() = default;
void MMControl::setDeviceType(const QString &) {}
QString MMControl::deviceType() const { return {}; }
void MMControl::setFileName(const QString &) {}
QString MMControl::fileName() const { return {}; }
void MMControl::setWait(bool) {}
bool MMControl::wait() const { return false; }
void MMControl::setNotify(bool) {}
bool MMControl::notify() const { return false; }
void MMControl::setCommand(const QString &) {}
