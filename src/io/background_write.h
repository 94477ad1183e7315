#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <span>
#include <thread>

#include "io/stream.h"

namespace beatloom {

// Writes 16-bit values to a stream one block at a time on a thread of its own, so that the
// caller fills its next block while the system takes the last. A block handed over stays
// untouched until the next call; the error of a write is thrown by the call after it.
class BackgroundWrite {
 public:
  explicit BackgroundWrite(Stream& to);
  // Waits for the block in hand; an error it meets is lost with the run that ends here.
  ~BackgroundWrite();
  BackgroundWrite(const BackgroundWrite&) = delete;
  BackgroundWrite& operator=(const BackgroundWrite&) = delete;

  // Waits for the block before, then starts writing `values`.
  void Start(std::span<const std::int16_t> values);
  // Waits for the block in hand to be written.
  void Wait();

 private:
  void Run();

  Stream& to_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::span<const std::int16_t> block_;
  bool busy_ = false;
  bool stop_ = false;
  std::exception_ptr error_;
  std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace beatloom
