#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace beatloom {

// A file that a run would write, as a dry run tells it.
struct PlannedFile {
  std::string name;
  int channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint64_t frames = 0;
  // The whole file, header included; none where only encoding the file would tell.
  std::optional<std::uint64_t> bytes;
};

}  // namespace beatloom
