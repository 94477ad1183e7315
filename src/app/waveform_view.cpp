#include "app/waveform_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "app/beatloom_doc.h"
#include "app/time_axis.h"
#include "overview/overview_threads.h"

namespace beatloom {
namespace {

constexpr int kAxisHeight = 22;
constexpr int kTickSpacing = 90;  // pixels between labelled ticks, at least
// The deepest zoom shows this many pixel columns per frame.
constexpr std::uint64_t kColumnsPerFrame = 16;

const QColor kWave(32, 84, 156);
const QColor kMidLine(200, 200, 200);
const QColor kPlayhead(210, 30, 30);

}  // namespace

WaveformView::WaveformView(const CBeatloom2Doc& document, OverviewThreads& reading, QWidget* parent)
    : QWidget(parent),
      count_(document.Count()),
      sound_(document.Sound()),
      reading_(reading),
      reports_(*this, [this] { Progressed(); }) {
  span_ = sound_.frames;
  whole_ = StartJob({0, sound_.frames}, std::min(sound_.frames, kWholeColumns));
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
  // Many lanes may be narrower, so that the window still fits on the screen.
  setMinimumHeight(std::min((sound_.channels <= 2 ? 60 : 30) * sound_.channels, 240));
}

WaveformView::~WaveformView() {
  // The jobs may read on; they no longer report to this view.
  whole_->Cancel();
  if (detail_) detail_->Cancel();
}

// A job that reports through the view's wake, which wakes this thread's loop.
std::shared_ptr<OverviewJob> WaveformView::StartJob(FrameSpan span, std::size_t columns) {
  auto job = std::make_shared<OverviewJob>(count_, span, columns, reports_.Waker());
  reading_.Start(job);
  return job;
}

void WaveformView::ScrollTo(std::uint64_t first) { Show(first, span_); }

// A factor above 1 shows fewer frames. With 800 pixels, 80000 frames in view and x at 200, a
// factor of 2 leaves 40000 frames; the frame under x lies 20000 into the old view and 10000 into
// the new, so the first frame moves on by 10000.
void WaveformView::Zoom(double factor, int x) {
  // Written as a negation so that a NaN is refused too.
  if (!(factor > 0) || !std::isfinite(factor)) return;
  const std::uint64_t frames = Frames();
  const std::uint64_t columns = std::max(width(), 1);
  // At 800 pixels the deepest zoom is 50 frames. The bounds stay in order for a short or empty
  // sound, as clamp requires.
  const std::uint64_t fewest = std::clamp<std::uint64_t>(columns / kColumnsPerFrame, 1, std::max<std::uint64_t>(frames, 1));
  const std::uint64_t most = std::max(frames, fewest);
  // Clamped while a double, which may be far out of any integer's range after an extreme step.
  const double wanted = std::round(static_cast<double>(span_) / factor);
  const auto span = static_cast<std::uint64_t>(
      std::clamp(wanted, static_cast<double>(fewest), static_cast<double>(most)));
  // The frame under x stays under x.
  const double at = first_ + static_cast<double>(span_) * std::clamp(x, 0, width()) / columns;
  const double first = at - static_cast<double>(span) * std::clamp(x, 0, width()) / columns;
  // A negative double must not be converted to an unsigned integer; Show limits the other end.
  Show(static_cast<std::uint64_t>(std::max(first, 0.0)), span);
}

// The span is limited before the first frame, so the unsigned subtraction cannot wrap. With 1000
// frames and a span of 200, a request for frame 950 shows 800 to 1000. An unchanged view returns
// early, without a new job or signal.
void WaveformView::Show(std::uint64_t first, std::uint64_t span) {
  span = std::min(span, Frames());
  first = std::min(first, Frames() - span);
  if (first == first_ && span == span_) return;
  first_ = first;
  span_ = span;
  ComputeDetailIfNeeded();
  update();
  emit VisibleChanged();
}

void WaveformView::SetPlayhead(std::optional<std::uint64_t> frame) {
  if (frame == playhead_) return;
  playhead_ = frame;
  update();
}

// The whole overview serves while it holds a column per pixel or more; otherwise the frames in
// view are read again, the whole overview drawn meanwhile.
void WaveformView::ComputeDetailIfNeeded() {
  // The test compares columns per frame, cross-multiplied in doubles so that large products do not
  // overflow. If the whole overview had 4000 columns for 400000 frames, a view 800 pixels wide
  // could use it down to 80000 frames in view; at 40000 it would have 400 columns for 800 pixels,
  // and a detail job would start.
  const Overview& whole = whole_->Result();
  const auto columns = static_cast<std::size_t>(std::max(width(), 1));
  // A whole overview of a column per frame is exact at every zoom.
  const bool coarse = whole.Columns() < whole.Frames() &&
                      static_cast<double>(span_) * whole.Columns() < static_cast<double>(columns) * whole.Frames();
  if (!coarse) {
    DropDetail();
    return;
  }
  // A job that already fits the view and its width is kept, so its reading does not start over.
  if (detail_ && detail_->Span() == Visible() && detail_->Result().Columns() == columns) return;
  DropDetail();
  detail_ = StartJob(Visible(), columns);
}

void WaveformView::DropDetail() {
  // Cancelled as well as released, since the job was also handed to the reading threads.
  if (detail_) detail_->Cancel();
  detail_.reset();
}

// A job has more to show, or has finished.
void WaveformView::Progressed() {
  whole_->TakeReport();
  if (detail_) detail_->TakeReport();
  update();
  if (whole_->Finished() && !wholeReported_) {
    wholeReported_ = true;
    emit WholeFinished();
  }
}

// Prefers the detail job, but only if it matches the current frames and width and has reached
// column x; otherwise the whole overview answers. No value means that there is no peak to draw
// yet. x must be a column of the view, from 0 to its width less one.
std::optional<Peak> WaveformView::ColumnPeak(int x, int channel) const {
  const auto columns = static_cast<std::uint64_t>(width());
  if (detail_ && detail_->Span() == Visible() && detail_->Result().Columns() == columns &&
      static_cast<std::size_t>(x) < detail_->Result().ColumnsDone())
    return detail_->Result().At(static_cast<std::size_t>(x), channel);
  // The column's frames are counted from the start of the view, so first_ is added to find them in
  // the sound.
  const FrameSpan under = ColumnFrames(span_, columns, static_cast<std::uint64_t>(x));
  return whole_->Result().PeakOver({first_ + under.first, first_ + under.end}, channel);
}

void WaveformView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int channels = sound_.channels;
  const QRect lanes = rect().adjusted(0, 0, 0, -kAxisHeight);
  const int laneHeight = lanes.height() / channels;
  for (int channel = 0; channel < channels; ++channel) {
    const int top = lanes.top() + channel * laneHeight;
    const int middle = top + laneHeight / 2;
    const double scale = std::max(laneHeight / 2 - 2, 1) / 32768.0;
    painter.setPen(kMidLine);
    painter.drawLine(0, middle, width(), middle);
    if (channel > 0) painter.drawLine(0, top, width(), top);
    painter.setPen(kWave);
    for (int x = 0; x < width() && span_ > 0; ++x) {
      const std::optional<Peak> peak = ColumnPeak(x, channel);
      if (!peak) continue;
      painter.drawLine(x, middle - static_cast<int>(std::lround(peak->max * scale)), x,
                       middle - static_cast<int>(std::lround(peak->min * scale)));
    }
    // Stereo's lanes are left and right; more are numbered from 1. The name stays legible over
    // a loud wave in a narrow lane, and is left out of a lane too narrow for it.
    if (channels > 1 && laneHeight >= painter.fontMetrics().height() + 4) {
      const QString name = channels == 2 ? (channel == 0 ? "L" : "R") : QString::number(channel + 1);
      const QRect box(2, top + 2, painter.fontMetrics().horizontalAdvance(name) + 4, painter.fontMetrics().height());
      painter.fillRect(box, palette().color(QPalette::Base));
      painter.setPen(palette().color(QPalette::WindowText));
      painter.drawText(box, Qt::AlignCenter, name);
    }
  }
  DrawTimeAxis(painter, QRect(0, lanes.bottom() + 1, width(), kAxisHeight));
  if (playhead_ && span_ > 0 && *playhead_ >= first_ && *playhead_ < first_ + span_) {
    const int x = static_cast<int>(static_cast<double>(*playhead_ - first_) * width() / span_);
    painter.setPen(kPlayhead);
    painter.drawLine(x, 0, x, lanes.bottom());
  }
}

// Ticks far enough apart for their labels; a label with no room before the right edge is left out.
void WaveformView::DrawTimeAxis(QPainter& painter, const QRect& axis) const {
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawLine(axis.topLeft(), axis.topRight());
  const double rate = sound_.sampleRate;
  // Without a rate, frames or width there is no scale to divide by.
  if (rate <= 0 || span_ == 0 || width() == 0) return;
  const double pixelsPerSecond = width() * rate / static_cast<double>(span_);
  const double step = TickStep(pixelsPerSecond, kTickSpacing);
  const double start = first_ / rate;
  const double end = (first_ + span_) / rate;
  // Starts at the first multiple of the step in view, so ticks stay on round times as the view
  // scrolls: from 1.3 seconds with a step of 0.5, the first tick is at 1.5.
  for (double t = std::ceil(start / step) * step; t <= end; t += step) {
    const int x = static_cast<int>(std::lround((t - start) * pixelsPerSecond));
    painter.drawLine(x, axis.top(), x, axis.top() + 4);
    const QString label = TimeLabel(t, step, end);
    if (x + 3 + painter.fontMetrics().horizontalAdvance(label) > axis.right()) continue;
    painter.drawText(x + 3, axis.top() + 3, kTickSpacing, axis.height() - 3, Qt::AlignLeft | Qt::AlignTop, label);
  }
}

// A new width changes how many columns the view needs, even though the frames in view stay the
// same.
void WaveformView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ComputeDetailIfNeeded();
}

void WaveformView::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  // Sideways movement counts only when there is no vertical movement.
  const int notches = delta.y() != 0 ? delta.y() : delta.x();
  if (event->modifiers() & Qt::ControlModifier) {
    // An ordinary wheel notch is 120 units, so one notch up zooms in by 1.25 and one down undoes
    // it, around the pointer.
    Zoom(std::pow(1.25, notches / 120.0), static_cast<int>(event->position().x()));
  } else {
    // One notch scrolls a tenth of the view, upwards being towards the start: with 5000 frames in
    // view, -120 units move on by 500.
    const double frames = -notches / 120.0 * static_cast<double>(span_) / 10;
    ScrollTo(static_cast<std::uint64_t>(
        std::clamp(static_cast<double>(first_) + frames, 0.0, static_cast<double>(Frames()))));
  }
  event->accept();
}

void WaveformView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || width() == 0) return QWidget::mousePressEvent(event);
  const double x = std::clamp(event->position().x(), 0.0, static_cast<double>(width()));
  const auto frame = first_ + static_cast<std::uint64_t>(static_cast<double>(span_) * x / width());
  // A click on the right edge can give the frame just past the view, so it is limited to the
  // sound's length.
  emit Clicked(std::min(frame, Frames()));
  event->accept();
}

void WaveformView::keyPressEvent(QKeyEvent* event) {
  // At least one frame, so the arrow keys still move a view of fewer than ten.
  const std::uint64_t step = std::max<std::uint64_t>(span_ / 10, 1);
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      Zoom(2, width() / 2);
      break;
    case Qt::Key_Minus:
      Zoom(0.5, width() / 2);
      break;
    case Qt::Key_Left:
      // Compared first, because the unsigned subtraction would wrap near the start.
      ScrollTo(first_ > step ? first_ - step : 0);
      break;
    case Qt::Key_Right:
      ScrollTo(first_ + step);
      break;
    case Qt::Key_Home:
      ScrollTo(0);
      break;
    case Qt::Key_End:
      // Show draws this back to the last full view.
      ScrollTo(Frames());
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

}  // namespace beatloom
