#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace beatloom {

// The values that outlive one command run. Handlers meet only through these.
struct SharedState {
  static constexpr int kSequenceSlots = 20;

  // The file last chosen in a file-open dialog, and the output name of the last file-name OK.
  std::string currentInputName;
  std::string currentOutputName;

  // Rate of the beat read by the last rhythm run.
  std::int32_t sampleRate = 0;

  std::array<std::int32_t, 4> powersOf256{};

  double pi = 0.0;

  std::array<std::string, kSequenceSlots> sequenceNames{};
  int sequenceCount = 0;
  int sequenceTextY = 65;

  // What the main frame does when it is constructed.
  void SetConstants();
  void FillPowersOf256();
};

}  // namespace beatloom
