#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

#include "overview/overview.h"
#include "overview/reading_task.h"
#include "overview/sound_count.h"

namespace beatloom {

// An overview read off the thread that shows it, so that whoever shows it stays responsive: the
// frames `span` of the sound that `count` has counted, in `columns` columns. It reads the frames
// without counting them again, and shares the count, so it may outlive whoever made it; its
// overview can be read while it fills in.
class OverviewJob : public ReadingTask {
 public:
  // Called on the reading thread when the overview has grown or the job has finished; not again
  // until the owner has called TakeReport(), so reports never pile up.
  using Report = std::function<void()>;

  // `count` has counted the frames.
  OverviewJob(std::shared_ptr<const SoundCount> count, FrameSpan span, std::size_t columns, Report report = {});
  OverviewJob(const OverviewJob&) = delete;
  OverviewJob& operator=(const OverviewJob&) = delete;

  // Reads the overview, on whichever thread runs it; it ends between two blocks once `stop` or
  // Cancel() asks, a decode to the first frame in `span` too.
  void Run(std::stop_token stop = {}) override;
  // No report comes once this returns, and the reading stops at its next block. It waits only for
  // a report under way, never for the reading.
  void Cancel();
  bool Cancelled() const override { return cancel_.stop_requested(); }
  // The owner has seen the last report: the next change reports again.
  void TakeReport() { reportPending_.store(false); }

  const Overview& Result() const { return overview_; }
  FrameSpan Span() const { return span_; }
  // The reading has ended: the overview is complete, or it failed, or it was stopped.
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // Once finished, why the overview is not complete, naming the file ("Cannot read 'a.wav': ...");
  // empty when it is, or when the reading was stopped.
  const std::string& Failure() const { return failure_; }

 private:
  void Tell();

  std::shared_ptr<const SoundCount> count_;
  FrameSpan span_;
  Overview overview_;
  std::string failure_;
  std::atomic<bool> finished_{false};
  std::stop_source cancel_;
  std::mutex reporting_;  // held while `report_` is called or cleared
  Report report_;
  std::atomic<bool> reportPending_{false};
};

}  // namespace beatloom
