#include "app/time_axis.h"

#include <algorithm>
#include <cmath>

namespace beatloom {

double TickStep(double pixelsPerSecond, int spacing) {
  const double least = spacing / pixelsPerSecond;
  if (least > 10) {
    constexpr double kLong[] = {15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};
    for (double step : kLong)
      if (step >= least) return step;
    return 86400 * std::ceil(least / 86400);
  }
  // Starts at the power of ten at or below the least step, then tries 2, 5 and 10 times it: for 90
  // pixels at 300 pixels a second, least is 0.3, so 0.1 grows to 0.2 and then 0.5.
  double step = std::pow(10.0, std::floor(std::log10(least)));
  for (double multiple : {2.0, 2.5, 2.0})
    if (step < least) step *= multiple;
  return step;
}

QString TimeLabel(double seconds, double step, double axisEnd) {
  // The small addend keeps a step such as 0.1, whose logarithm may fall just under -1, from
  // gaining a decimal.
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  if (axisEnd < 60) return QString::number(seconds, 'f', decimals) + " s";
  // Rounded once to the step's decimals, so that 59.99 is shown as 1:00, not 0:60.
  const double scale = std::pow(10.0, decimals);
  const double whole = std::round(seconds * scale) / scale;
  // For 3725 seconds this gives 62 minutes and 5 seconds, shown as 1:02:05 on an axis of an hour
  // or more.
  const auto minutes = static_cast<long long>(whole / 60);
  const double rest = whole - 60.0 * static_cast<double>(minutes);
  const QString secondsText = QStringLiteral("%1").arg(rest, decimals ? 3 + decimals : 2, 'f', decimals, QChar('0'));
  if (axisEnd < 3600) return QStringLiteral("%1:%2").arg(minutes).arg(secondsText);
  return QStringLiteral("%1:%2:%3").arg(minutes / 60).arg(minutes % 60, 2, 10, QChar('0')).arg(secondsText);
}

QString ClockTime(double seconds) {
  const long long ms = std::llround(std::max(0.0, seconds) * 1000);
  const long long hours = ms / 3600000;
  const long long minutes = ms / 60000 % 60;
  const QString rest = QStringLiteral("%1.%2").arg(ms / 1000 % 60, 2, 10, QChar('0')).arg(ms % 1000, 3, 10, QChar('0'));
  if (hours == 0) return QStringLiteral("%1:%2").arg(minutes).arg(rest);
  return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QChar('0')).arg(rest);
}

}  // namespace beatloom
