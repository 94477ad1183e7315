#include "app/playhead.h"

#include <optional>

#include <QTimer>

#include "app/beatloom_doc.h"
#include "app/waveform_view.h"
#include "host/host.h"

namespace beatloom {
namespace {

constexpr int kPlayheadMs = 30;

}  // namespace

Playhead::Playhead(const CBeatloom2Doc& document, Host& host, WaveformView& waveform, QObject* parent)
    : QObject(parent), document_(document), host_(host), waveform_(waveform), timer_(new QTimer(this)) {
  connect(timer_, &QTimer::timeout, this, &Playhead::Step);
}

void Playhead::ShowStart() {
  waveform_.SetPlayhead(start_);
  emit Moved(start_);
}

void Playhead::Follow() { timer_->start(kPlayheadMs); }

void Playhead::End() {
  timer_->stop();
  waveform_.SetPlayhead(start_ > 0 ? std::optional(start_) : std::nullopt);
  emit Moved(start_);
}

// The playhead is where the player is, and goes when it stops; past the frames in view, the
// view turns a page.
void Playhead::Step() {
  const std::optional<double> seconds = host_.PlayedSeconds(document_.Name());
  const double frames = seconds.value_or(0) * document_.Sound().sampleRate;
  if (!seconds || !(frames < static_cast<double>(waveform_.Frames()))) {
    End();
    return;
  }
  const auto frame = static_cast<std::uint64_t>(frames);
  const FrameSpan visible = waveform_.Visible();
  if (frame < visible.first || frame >= visible.end) waveform_.ScrollTo(frame);
  waveform_.SetPlayhead(frame);
  emit Moved(frame);
}

}  // namespace beatloom
