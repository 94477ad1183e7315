#pragma once

#include <stop_token>

namespace beatloom {

// What the reading threads run: a reading of a file that ends early once asked.
class ReadingTask {
 public:
  virtual ~ReadingTask() = default;
  // Reads, on whichever thread runs it; it ends between two blocks once `stop` asks.
  virtual void Run(std::stop_token stop) = 0;
  // A task cancelled before its turn never starts.
  virtual bool Cancelled() const = 0;
};

}  // namespace beatloom
