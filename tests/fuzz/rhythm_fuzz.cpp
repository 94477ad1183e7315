// "Generate Rhythm" on a fuzzed beat, with fuzzed output kinds, shapes, tempos, pans and amplitudes.
#include "fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace beatloom;
  fuzz::FuzzRun run(data, size, 1);
  run.Baseline(103, {FormAction::Type(1001, "in1.wav"), FormAction::Type(1002, fuzz::kOutputName)});
  run.Run({kCmdGenerateRhythm});
  return 0;
}
