/*
 * Couples a scroll bar and a waveform view in both directions: moving the bar scrolls the view,
 * and Sync copies the view's position back. Both convert between frames and bar steps with the one
 * factor fixed at construction.
 */
#include "app/time_scroll_bar.h"

#include <algorithm>
#include <climits>

#include "app/waveform_view.h"

namespace beatloom {

TimeScrollBar::TimeScrollBar(WaveformView& waveform)
    : QScrollBar(Qt::Horizontal), waveform_(waveform), framesPerStep_(waveform.Frames() / INT_MAX + 1) {
  connect(this, &QScrollBar::valueChanged, this,
          [this](int value) { waveform_.ScrollTo(static_cast<std::uint64_t>(value) * framesPerStep_); });
}

void TimeScrollBar::Sync() {
  const FrameSpan visible = waveform_.Visible();
  // Without the blocker, setting the range or value would scroll the view to a frame rounded down
  // to a whole step: at 3 frames a step, frame 100 would become 99.
  const QSignalBlocker quiet(this);
  const auto steps = [this](std::uint64_t frames) { return static_cast<int>(frames / framesPerStep_); };
  const std::uint64_t span = visible.end - visible.first;
  setRange(0, steps(waveform_.Frames() - span));
  setPageStep(std::max(steps(span), 1));
  setSingleStep(std::max(steps(span) / 10, 1));
  setValue(steps(visible.first));
  setVisible(maximum() > 0);
}

}  // namespace beatloom
