// "Add File" three times and "Create File" on fuzzed inputs; the picks themselves are fuzzed too.
#include "fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace beatloom;
  fuzz::FuzzRun run(data, size, 3);
  run.BaselineBrowse({"in1.wav", "in2.wav", "in3.wav", run.output});
  run.CheckWritten(fuzz::FuzzRun::ReadsBack);
  run.Run({kCmdAddFile, kCmdAddFile, kCmdAddFile, kCmdCreateFile});
  return 0;
}
