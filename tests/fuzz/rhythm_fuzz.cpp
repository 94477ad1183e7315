// "Generate Rhythm" on a fuzzed beat, with fuzzed output kinds, shapes, tempos, pans and amplitudes.
// Every file written, Quit's empty ones included, has sizes that its length bears out.
#include "fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace beatloom;
  fuzz::FuzzRun run(data, size, 1);
  run.Baseline(CFileNamesDlg::kForm, {FormAction::Type(CFileNamesDlg::kInputEdit, "in1.wav"),
                                      FormAction::Type(CFileNamesDlg::kOutputEdit, fuzz::kOutputName)});
  run.CheckWritten(fuzz::FuzzRun::SizesMatchLength);
  run.Run({kCmdGenerateRhythm});
  return 0;
}
