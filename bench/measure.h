#pragma once
#include <QtGlobal>

#include <functional>

class QWidget;

// What the start-up and memory harness reads inside a measured process.
namespace Measure {

// CLOCK_MONOTONIC in nanoseconds: the same clock in every process, so a child's moment can be
// set against the moment its parent started it.
qint64 nowNs();

// The process's peak resident memory so far (VmHWM), in KiB.
qint64 peakMemoryKiB();

// The process's resident anonymous memory now (RssAnon: heap, stacks, pixmaps; no mapped
// library or font file), in KiB.
qint64 anonymousMemoryKiB();

// Calls `then` once, when the first paint of a top-level window of class `className` (any
// class when empty) has finished and reached the window system.
void afterFirstPaint(const char *className, std::function<void(QWidget *window)> then);

// Writes "<key> <value>" on a line of standard output, the way the harness reads it back.
void report(const char *key, qint64 value);

}
