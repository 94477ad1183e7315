#include "rhythm/pan.h"

namespace beatloom {

Pan::Pan(int mode, std::int64_t period, std::int64_t curveLength) : mode_(mode) {
  if (mode == kPanLeftToRight || mode == kPanRightToLeft) {
    sweepStep_ = 1.0 / static_cast<double>(curveLength);
    return;
  }
  panPeriod_ = period;
  panStep_ = 1.0 / static_cast<double>(period);
  switch (mode) {
    case kPingPongRight:
    case kScanRight:
      panCounter_ = period;
      panRising_ = false;
      break;
    case kPingPongCenter:
    case kScanCenter:
      panCounter_ = period / 2;
      break;
    default:
      break;
  }
}

ChannelGains Pan::Gains(std::int64_t position) const {
  const double q = static_cast<double>(position) * sweepStep_;
  switch (mode_) {
    case kPanLeftToRight: return {1 - q, q};
    case kPanRightToLeft: return {q, 1 - q};
    default: return {1 - J(), J()};
  }
}

void Pan::AdvancePan() {
  if (mode_ == kPanLeftToRight || mode_ == kPanRightToLeft) return;
  const bool pingPong = mode_ <= kPingPongCenter;
  if (panRising_) {
    if (++panCounter_ == panPeriod_) {
      if (pingPong) panRising_ = false;
      if (mode_ == kScanLeft || mode_ == kScanCenter) panCounter_ = 0;
    }
  } else {
    if (--panCounter_ == 0) {
      if (pingPong) panRising_ = true;
      if (mode_ == kScanRight) panCounter_ = panPeriod_;
    }
  }
}

}  // namespace beatloom
