#pragma once

#include <QString>

namespace beatloom {

// The seconds between labelled ticks: the shortest of 1, 2 and 5 times a power of ten, or of
// 15 and 30 seconds and whole minutes and hours for longer steps, that leaves `spacing` pixels.
double TickStep(double pixelsPerSecond, int spacing);

// A tick's label: "2.5 s" on an axis that ends before a minute, "1:05" or "1:02:30" (with the
// step's decimals) on longer ones.
QString TimeLabel(double seconds, double step, double axisEnd);

// A time to the millisecond, as a clock reads it: "0:01.234", "12:05.000", past an hour
// "1:02:03.004".
QString ClockTime(double seconds);

}  // namespace beatloom
