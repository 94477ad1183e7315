// "&Gate" on two fuzzed inputs, with fuzzed threshold, envelope, reverse and layout.
#include "fuzz_run.h"
#include "gate/gate_forms.h"

namespace {

using beatloom::fuzz::RecordingFileSystem;

// A gated file is the header and its samples, or the header alone when no transition was found;
// either way the sizes agree with each other, and a file with samples holds exactly as many.
std::string GateSizes(const RecordingFileSystem& files, const std::vector<std::string>& changed) {
  if (changed.size() != 1) return "a written gate run changed " + std::to_string(changed.size()) + " files";
  const auto& bytes = *files.Find(changed[0]);
  if (bytes.size() < 44) return changed[0] + " is shorter than its header";
  auto le32 = [&](std::size_t at) {
    std::uint64_t value = 0;
    for (int k = 3; k >= 0; --k) value = value << 8 | std::to_integer<std::uint32_t>(bytes[at + k]);
    return value;
  };
  if (le32(4) != le32(40) + 36) return changed[0] + " has a RIFF size that its data size belies";
  if (bytes.size() != 44 && bytes.size() != 44 + le32(40)) return changed[0] + " has sizes that its length belies";
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace beatloom;
  fuzz::FuzzRun run(data, size, 2);
  run.Baseline(122, {FormAction::Type(CGateParamsDlg::kIndependentEdit, "in1.wav"),
                     FormAction::Type(CGateParamsDlg::kDependentEdit, "in2.wav"),
                     FormAction::Type(CGateParamsDlg::kOutputEdit, fuzz::kOutputName)});
  run.CheckWritten(GateSizes);
  run.Run({kCmdGate});
  return 0;
}
