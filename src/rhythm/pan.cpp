/*
 * Splits a mono beat between two channels with gains that add up to 1. The two sweep modes depend
 * only on the position passed to Gains, while the others read a counter that AdvancePan moves, so
 * those need one AdvancePan after each frame.
 */
#include "rhythm/pan.h"

namespace beatloom {

PanMode PanModeFromIndex(int index) {
  return index >= 0 && index <= 7 ? static_cast<PanMode>(index) : PanMode::LeftToRight;
}

Pan::Pan(PanMode mode, std::int64_t period, std::int64_t curveLength) : mode_(mode) {
  if (mode == PanMode::LeftToRight || mode == PanMode::RightToLeft) {
    sweepStep_ = 1.0 / static_cast<double>(curveLength);
    return;
  }
  // The period must be at least 1: it is a divisor here, and AdvancePan finds the ends by
  // equality.
  panPeriod_ = period;
  panStep_ = 1.0 / static_cast<double>(period);
  switch (mode) {
    case PanMode::PingPongRight:
    case PanMode::ScanRight:
      panCounter_ = period;
      panRising_ = false;
      break;
    case PanMode::PingPongCenter:
    case PanMode::ScanCenter:
      panCounter_ = period / 2;
      break;
    default:
      break;
  }
}

ChannelGains Pan::Gains(std::int64_t position) const {
  const double q = static_cast<double>(position) * sweepStep_;
  switch (mode_) {
    case PanMode::LeftToRight: return {1 - q, q};
    case PanMode::RightToLeft: return {q, 1 - q};
    default: return {1 - CounterPlace(), CounterPlace()};
  }
}

void Pan::AdvancePan() {
  if (mode_ == PanMode::LeftToRight || mode_ == PanMode::RightToLeft) return;
  // Relies on the order of PanMode, the sweep modes having returned above.
  const bool pingPong = mode_ <= PanMode::PingPongCenter;
  if (panRising_) {
    if (++panCounter_ == panPeriod_) {
      if (pingPong) panRising_ = false;
      // A scan jumps back as soon as it reaches the end. With a period of 4, ScanCenter counts 2,
      // 3, 0, 1, 2, restarting at 0 and not at the center, whereas PingPongLeft counts 0, 1, 2, 3,
      // 4, 3.
      if (mode_ == PanMode::ScanLeft || mode_ == PanMode::ScanCenter) panCounter_ = 0;
    }
  } else {
    if (--panCounter_ == 0) {
      if (pingPong) panRising_ = true;
      if (mode_ == PanMode::ScanRight) panCounter_ = panPeriod_;
    }
  }
}

}  // namespace beatloom
