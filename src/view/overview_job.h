#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

#include "audio/file_system.h"
#include "view/overview.h"

namespace beatloom {

// An overview computed on a thread of its own, so that whoever shows it stays responsive: the
// frames `span` of the sound `name`, which has `channels` channels, in `columns` columns. Its
// overview can be read while it fills in; destroying the job stops it between two blocks.
class OverviewJob {
 public:
  OverviewJob(FileSystem& files, std::string name, int channels, FrameSpan span, std::size_t columns);

  const Overview& Result() const { return overview_; }
  FrameSpan Span() const { return span_; }
  // The thread has ended: the overview is complete, or it failed.
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // Once finished, why the overview is not complete, naming the file ("Cannot read 'a.wav': ...");
  // empty when it is.
  const std::string& Failure() const { return failure_; }

 private:
  void Run(FileSystem& files, const std::string& name, std::stop_token stop);

  FrameSpan span_;
  Overview overview_;
  std::string failure_;
  std::atomic<bool> finished_{false};
  std::jthread thread_;  // last: it starts once the rest exists, and is stopped and joined first
};

}  // namespace beatloom
