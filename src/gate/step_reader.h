#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "io/stream.h"

namespace beatloom {

// One input of the gate, read a large block at a time straight into the memory its steps are
// taken from: the system calls stay few and the samples are not copied again on their way.
class StepReader {
 public:
  explicit StepReader(std::unique_ptr<Stream> file);

  // Goes to the sample at `index` of the data, read from the file again: nothing held is kept,
  // so that a second pass sees what the file holds now.
  void Restart(std::uint64_t index);
  // The next `count` samples (at most a step), which the file held when the run began: fewer
  // means that it shrank since, and nothing is made up for what is gone. Valid until the next
  // call.
  std::span<const std::int16_t> Next(std::size_t count);

 private:
  std::unique_ptr<Stream> file_;
  std::vector<std::int16_t> block_;
  std::size_t next_ = 0;  // the first sample not yet handed out
  std::size_t held_ = 0;  // samples read into the block
};

}  // namespace beatloom
