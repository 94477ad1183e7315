#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "overview/reading_task.h"

namespace beatloom {

// The threads that count the sounds of every document window and read their overviews: one
// owner that outlives every window, so that no job is left running when its window goes. Its threads start with the
// cleanup signals blocked, so that such a signal always waits for the thread that holds it back
// while it makes a temporary file. Destroyed, it stops the jobs under way and drops the others.
class OverviewThreads {
 public:
  explicit OverviewThreads(unsigned count = DefaultCount());
  ~OverviewThreads();
  OverviewThreads(const OverviewThreads&) = delete;
  OverviewThreads& operator=(const OverviewThreads&) = delete;

  // Runs `task` (an overview job, a document's count) on the first thread free; a task cancelled
  // before its turn never starts.
  void Start(std::shared_ptr<ReadingTask> task);

  // A few, so that the frames in view are read while a long sound's whole overview still is.
  static unsigned DefaultCount();

 private:
  void Work(std::stop_token stop);

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<std::shared_ptr<ReadingTask>> waiting_;
  std::vector<std::jthread> threads_;  // last: stopped and joined before the rest goes
};

}  // namespace beatloom
