#include "overview/overview_threads.h"

#include <algorithm>

#include "io/signal_cleanup.h"

namespace beatloom {

unsigned OverviewThreads::DefaultCount() { return std::clamp(std::thread::hardware_concurrency(), 2u, 4u); }

OverviewThreads::OverviewThreads(unsigned count) {
  // A thread starts with the signal mask of the thread that makes it.
  const SignalsHeld held;
  for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this](std::stop_token stop) { Work(stop); });
}

OverviewThreads::~OverviewThreads() {
  // Every thread is asked before any is waited for.
  for (std::jthread& thread : threads_) thread.request_stop();
  threads_.clear();
}

void OverviewThreads::Start(std::shared_ptr<ReadingTask> task) {
  {
    const std::lock_guard lock(mutex_);
    std::erase_if(waiting_, [](const std::shared_ptr<ReadingTask>& waiting) { return waiting->Cancelled(); });
    waiting_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void OverviewThreads::Work(std::stop_token stop) {
  for (;;) {
    std::shared_ptr<ReadingTask> task;
    {
      std::unique_lock lock(mutex_);
      if (!wake_.wait(lock, stop, [this] { return !waiting_.empty(); })) return;
      task = std::move(waiting_.front());
      waiting_.pop_front();
    }
    if (!task->Cancelled()) task->Run(stop);
  }
}

}  // namespace beatloom
