// "Generate Rhythm" on a fuzzed beat, with fuzzed output kinds, shapes, tempos, pans and amplitudes.
// Every file written, in the format the input picked, reads back with libsndfile.
#include "fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace beatloom;
  fuzz::FuzzRun run(data, size, 1);
  run.Baseline(CFileNamesDlg::kForm, {FormAction::Type(CFileNamesDlg::kInputEdit, "in1.wav"),
                                      FormAction::Type(CFileNamesDlg::kOutputEdit, run.output)});
  run.CheckWritten(fuzz::FuzzRun::ReadsBack);
  run.Run({kCmdGenerateRhythm});
  return 0;
}
