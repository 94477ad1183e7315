// "&Gate" on two fuzzed inputs, with fuzzed threshold, envelope, reverse and layout.
#include "fuzz_run.h"
#include "gate/gate_forms.h"

namespace {

using beatloom::fuzz::RecordingFileSystem;

// A gate writes one file, which reads back as every output does.
std::string GateOutput(const RecordingFileSystem& files, const std::vector<std::string>& changed) {
  if (changed.size() != 1) return "a written gate run changed " + std::to_string(changed.size()) + " files";
  return beatloom::fuzz::FuzzRun::ReadsBack(files, changed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace beatloom;
  fuzz::FuzzRun run(data, size, 2);
  run.Baseline(CGateParamsDlg::kForm, {FormAction::Type(CGateParamsDlg::kIndependentEdit, "in1.wav"),
                                       FormAction::Type(CGateParamsDlg::kDependentEdit, "in2.wav"),
                                       FormAction::Type(CGateParamsDlg::kOutputEdit, run.output)});
  run.CheckWritten(GateOutput);
  run.Run({kCmdGate});
  return 0;
}
