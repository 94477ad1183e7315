// "Generate Rhythm" on a fuzzed beat, with fuzzed output kinds, shapes, tempos, pans and amplitudes.
#include <cstring>

#include "fuzz_run.h"

namespace {

using beatloom::fuzz::Le32At;
using beatloom::fuzz::RecordingFileSystem;

// A written rhythm is its beat's header up to the end of the data tag, then its values; the size
// at the tag's end counts the bytes after it, and the RIFF size is that plus the header less 4.
// A file that Quit left holds the header alone, as copied.
std::string RhythmSizes(const RecordingFileSystem& files, const std::vector<std::string>& changed) {
  if (changed.empty()) return "a written run changed no file";
  for (const auto& name : changed) {
    const auto& bytes = *files.Find(name);
    std::size_t header = 0;
    for (std::size_t t = 36; t + 4 <= bytes.size() && t + 4 <= 244 && !header; ++t)
      if (std::memcmp(bytes.data() + t, "data", 4) == 0) header = t + 4;
    if (!header) return name + " has no data tag";
    if (bytes.size() == header) continue;
    if (bytes.size() < header + 4) return name + " is shorter than its size field";
    if (Le32At(bytes, header) != bytes.size() - header || Le32At(bytes, 4) != bytes.size() - 4)
      return name + " has sizes that its length belies";
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace beatloom;
  fuzz::FuzzRun run(data, size, 1);
  run.Baseline(103, {FormAction::Type(CFileNamesDlg::kInputEdit, "in1.wav"),
                     FormAction::Type(CFileNamesDlg::kOutputEdit, fuzz::kOutputName)});
  run.CheckWritten(RhythmSizes);
  run.Run({kCmdGenerateRhythm});
  return 0;
}
