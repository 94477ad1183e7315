#include "gate/step_reader.h"

#include <algorithm>

#include "io/samples.h"
#include "wav/wav_header.h"

namespace beatloom {
namespace {

// A mebibyte of samples a read, and room for the rest of a step that the last read cut.
constexpr std::size_t kBlockSamples = (1 << 19) + (1 << 15);
constexpr std::size_t kMostAStep = 1 << 15;

}  // namespace

StepReader::StepReader(std::unique_ptr<Stream> file) : file_(std::move(file)), block_(kBlockSamples) {}

void StepReader::Restart(std::uint64_t index) {
  file_->Seek(WavHeader::kSize + 2 * index);
  next_ = held_ = 0;
}

std::span<const std::int16_t> StepReader::Next(std::size_t count) {
  if (held_ - next_ < count) {
    // What is left of the block moves to its start, and the file fills in after it.
    std::copy(block_.begin() + static_cast<std::ptrdiff_t>(next_), block_.begin() + static_cast<std::ptrdiff_t>(held_),
              block_.begin());
    held_ -= next_;
    next_ = 0;
    held_ += ReadSamples(*file_, std::span(block_).subspan(held_, kBlockSamples - kMostAStep));
    if (held_ < count) throw FileError("Cannot read", file_->Name(), "the file changed while it was read");
  }
  const auto step = std::span<const std::int16_t>(block_).subspan(next_, count);
  next_ += count;
  return step;
}

}  // namespace beatloom
