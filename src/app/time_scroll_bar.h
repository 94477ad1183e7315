#pragma once

#include <cstdint>

#include <QScrollBar>

namespace beatloom {

class WaveformView;

// The scroll bar along a waveform's time: its range is the frames out of view, its page the
// frames in view. Its steps are many frames each where the frames would overflow its range.
class TimeScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  explicit TimeScrollBar(WaveformView& waveform);

  // Follows the frames in view; hidden while they are all the frames.
  void Sync();

 private:
  WaveformView& waveform_;
  // Scroll bar steps are this many frames, so that any length fits its range.
  std::uint64_t framesPerStep_;
};

}  // namespace beatloom
