#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QWidget>

#include "app/thread_wake.h"
#include "read/sound_info.h"
#include "overview/overview_job.h"

namespace beatloom {

class CBeatloom2Doc;
class OverviewThreads;

// The lanes of a document's sound, one per channel, over a time axis in seconds, with a playhead.
// Each pixel column draws the least and the greatest value of the frames under it, so no peak is
// lost at any zoom. The overview of the whole sound is computed once, off this thread, and drawn
// as it fills in; a zoom finer than it holds is computed again for the frames in view alone. It
// keeps what it needs of its document, whose frames are counted, so it may outlive it;
// `reading` must outlive the view.
class WaveformView : public QWidget {
  Q_OBJECT

 public:
  // Columns of the whole sound's overview: a few hundred kilobytes whatever its length.
  static constexpr std::uint64_t kWholeColumns = 1 << 16;

  WaveformView(const CBeatloom2Doc& document, OverviewThreads& reading, QWidget* parent = nullptr);
  ~WaveformView() override;

  FrameSpan Visible() const { return {first_, first_ + span_}; }
  std::uint64_t Frames() const { return sound_.frames; }
  void ScrollTo(std::uint64_t first);
  // Shows `factor` times fewer frames (more for a factor below 1), the frame under x kept there;
  // a factor that is not a positive number changes nothing.
  void Zoom(double factor, int x);
  void SetPlayhead(std::optional<std::uint64_t> frame);
  std::optional<std::uint64_t> Playhead() const { return playhead_; }
  // Every column in view is drawn with its final values.
  bool Complete() const { return whole_->Finished() && (!detail_ || detail_->Finished()); }
  const OverviewJob& WholeJob() const { return *whole_; }

 signals:
  void VisibleChanged();
  // The whole sound's overview is complete, or it failed.
  void WholeFinished();
  // A click with the left button at the frame under it.
  void Clicked(std::uint64_t frame);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::optional<Peak> ColumnPeak(int x, int channel) const;
  void Show(std::uint64_t first, std::uint64_t span);
  void ComputeDetailIfNeeded();
  void DropDetail();
  std::shared_ptr<OverviewJob> StartJob(FrameSpan span, std::size_t columns);
  void Progressed();
  void DrawTimeAxis(QPainter& painter, const QRect& axis) const;

  std::shared_ptr<const SoundCount> count_;
  SoundInfo sound_;
  OverviewThreads& reading_;
  std::shared_ptr<OverviewJob> whole_;
  // The frames in view, a column per pixel, while the whole overview holds fewer columns than that.
  std::shared_ptr<OverviewJob> detail_;
  std::uint64_t first_ = 0;
  std::uint64_t span_ = 0;
  std::optional<std::uint64_t> playhead_;
  // Woken by the reading threads: a report that the toolkit never sees from another thread.
  ThreadWake reports_;
  bool wholeReported_ = false;
};

}  // namespace beatloom
