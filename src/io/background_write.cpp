#include "io/background_write.h"

#include <utility>

#include "io/samples.h"

namespace beatloom {

BackgroundWrite::BackgroundWrite(Stream& to) : to_(to), thread_([this] { Run(); }) {}

BackgroundWrite::~BackgroundWrite() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundWrite::Start(std::span<const std::int16_t> values) {
  Wait();
  {
    const std::lock_guard lock(mutex_);
    block_ = values;
    busy_ = true;
  }
  changed_.notify_all();
}

void BackgroundWrite::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void BackgroundWrite::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || stop_; });
    if (!busy_) return;
    lock.unlock();
    std::exception_ptr error;
    try {
      WriteSamples(to_, block_);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    error_ = error;
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace beatloom
