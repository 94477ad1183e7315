// "&Gate" on two fuzzed inputs, with fuzzed threshold, envelope, reverse and layout.
#include "fuzz_run.h"
#include "gate/gate_forms.h"

namespace {

using beatloom::fuzz::Le32At;
using beatloom::fuzz::RecordingFileSystem;

// A gated file is the header and its samples, or the header alone when no transition was found;
// either way the sizes agree with each other, and a file with samples holds exactly as many.
std::string GateSizes(const RecordingFileSystem& files, const std::vector<std::string>& changed) {
  if (changed.size() != 1) return "a written gate run changed " + std::to_string(changed.size()) + " files";
  const auto& bytes = *files.Find(changed[0]);
  if (bytes.size() < 44) return changed[0] + " is shorter than its header";
  const std::uint64_t dataSize = Le32At(bytes, 40);
  if (Le32At(bytes, 4) != dataSize + 36) return changed[0] + " has a RIFF size that its data size belies";
  if (bytes.size() != 44 && bytes.size() != 44 + dataSize) return changed[0] + " has sizes that its length belies";
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace beatloom;
  fuzz::FuzzRun run(data, size, 2);
  run.Baseline(CGateParamsDlg::kForm, {FormAction::Type(CGateParamsDlg::kIndependentEdit, "in1.wav"),
                                       FormAction::Type(CGateParamsDlg::kDependentEdit, "in2.wav"),
                                       FormAction::Type(CGateParamsDlg::kOutputEdit, fuzz::kOutputName)});
  run.CheckWritten(GateSizes);
  run.Run({kCmdGate});
  return 0;
}
