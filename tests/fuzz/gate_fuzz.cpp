// "&Gate" on two fuzzed inputs, with fuzzed threshold, envelope, reverse and layout.
#include "fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace beatloom;
  fuzz::FuzzRun run(data, size, 2);
  run.Baseline(122, {FormAction::Type(1036, "in1.wav"), FormAction::Type(1037, "in2.wav"),
                     FormAction::Type(1026, fuzz::kOutputName)});
  run.Run({kCmdGate});
  return 0;
}
