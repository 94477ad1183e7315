#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

#include "io/file_system.h"
#include "overview/overview.h"

namespace beatloom {

// An overview read off the thread that shows it, so that whoever shows it stays responsive: the
// frames `span` of the sound `name`, which has `channels` channels, in `columns` columns. It
// shares the file system it reads, so it may outlive whoever made it; its overview can be read
// while it fills in.
class OverviewJob {
 public:
  // Called on the reading thread when the overview has grown or the job has finished; not again
  // until the owner has called TakeReport(), so reports never pile up.
  using Report = std::function<void()>;

  OverviewJob(std::shared_ptr<FileSystem> files, std::string name, int channels, FrameSpan span,
              std::size_t columns, Report report = {});
  OverviewJob(const OverviewJob&) = delete;
  OverviewJob& operator=(const OverviewJob&) = delete;

  // Reads the overview, on whichever thread runs it; it ends between two blocks once `stop` or
  // Cancel() asks.
  void Run(std::stop_token stop = {});
  // No report comes once this returns, and the reading stops at its next block. It waits only for
  // a report under way, never for the reading.
  void Cancel();
  bool Cancelled() const { return cancel_.stop_requested(); }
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

  std::shared_ptr<FileSystem> files_;
  std::string name_;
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
