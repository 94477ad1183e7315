#pragma once

#include <cstdint>

namespace beatloom {

// The panning movements, in the order of the radio buttons of "Mono-to-Stereo Parameters".
enum class PanMode {
  LeftToRight,
  RightToLeft,
  PingPongLeft,
  PingPongRight,
  PingPongCenter,
  ScanLeft,
  ScanRight,
  ScanCenter,
};

// The mode of a radio index; an index of no button is the first, LeftToRight.
PanMode PanModeFromIndex(int index);

struct ChannelGains {
  double first;   // left
  double second;  // right
};

// Where a mono beat sits between the two channels: a sweep over the whole output (the two pan
// modes) or a counter that moves one step per frame of the beat (ping-pong and scan).
class Pan {
 public:
  // `period` is the counter's, `curveLength` the sweep's.
  Pan(PanMode mode, std::int64_t period, std::int64_t curveLength);

  ChannelGains Gains(std::int64_t position) const;
  void AdvancePan();
  // The scan modes fade in the start of every beat.
  bool FadesIn() const { return mode_ >= PanMode::ScanLeft; }

 private:
  // The counter's place between the channels: 0 is left, 1 right.
  double CounterPlace() const { return static_cast<double>(panCounter_) * panStep_; }

  PanMode mode_;
  std::int64_t panPeriod_ = 0;
  std::int64_t panCounter_ = 0;
  bool panRising_ = true;
  double panStep_ = 0.0;
  double sweepStep_ = 0.0;
};

}  // namespace beatloom
