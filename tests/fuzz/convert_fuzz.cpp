// "Conversion" of a fuzzed input, with a fuzzed channel choice.
#include "fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace beatloom;
  fuzz::FuzzRun run(data, size, 1);
  run.BaselineBrowse({"in1.wav"});
  run.Baseline(CFileNamesDlg::kForm, {FormAction::Press(CFileNamesDlg::kInputFileButton),
                                    FormAction::Type(CFileNamesDlg::kOutputEdit, run.output)});
  run.CheckWritten(fuzz::FuzzRun::ReadsBack);
  run.Run({kCmdConversion});
  return 0;
}
