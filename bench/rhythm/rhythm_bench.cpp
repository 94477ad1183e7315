// One whole "Generate Rhythm" run on files in memory: the largest beat the run uses (two
// seconds), made into stereo with a moving pan and a curved amplitude, or kept stereo.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "host/scripted_host.h"
#include "program/process.h"
#include "rhythm/rhythm_run.h"

namespace beatloom {
namespace {

// Lays out a 44-byte header followed by 16-bit samples, with fixed contents so that runs stay
// comparable. Ten mono seconds at 44100 Hz give 441000 frames, thus 882000 data bytes.
std::vector<std::byte> BeatFile(int channels, std::uint32_t rate, std::size_t frames) {
  std::vector<std::byte> bytes(44 + frames * channels * 2);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = std::byte((v >> (8 * k)) & 0xFF);
  };
  std::memcpy(bytes.data(), "RIFF    WAVEfmt ", 16);
  put32(16, 16);
  // Two neighbouring 16-bit fields go out as one little-endian word: format 1 (PCM) in the low
  // half, the channel count in the high half. Stereo gives 0x00020001.
  put32(20, 1 | (channels << 16));
  put32(24, rate);
  put32(28, rate * channels * 2);
  // The same packing for bytes per frame and bits per sample; mono gives 0x00100002.
  put32(32, (channels * 2) | (16 << 16));
  std::memcpy(bytes.data() + 36, "data", 4);
  put32(40, static_cast<std::uint32_t>(frames * channels * 2));
  // The RIFF size leaves out the 8 bytes before its own end, hence 36 header bytes plus the data.
  put32(4, static_cast<std::uint32_t>(frames * channels * 2 + 36));
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
    // The byte offset drives the pattern: 44 gives 348436 % 30000 = 18436. Values stay below
    // 30000, so as signed samples they are never negative.
    const auto v = static_cast<std::uint16_t>((i * 7919) % 30000);
    bytes[i] = std::byte(v & 0xFF);
    bytes[i + 1] = std::byte(v >> 8);
  }
  return bytes;
}

// The input is built once, outside the timed loop. The process and the scripted host are made anew
// in each iteration, so no answers or settings carry over, and their set-up is part of the
// measured time.
void Run(benchmark::State& state, int channels, std::vector<FormAction> kind, std::vector<FormAction> placement) {
  MemoryFileSystem files;
  files.Put("beat.wav", BeatFile(channels, 44100, 10 * 44100));  // ten seconds; two are used
  std::int64_t bytes = 0;
  for (auto _ : state) {
    Process process{files};
    process.shared.SetConstants();
    ScriptedHost host;
    host.Script<CFileNamesDlg>({FormAction::Type(CFileNamesDlg::kInputEdit, "beat.wav"),
                                FormAction::Type(CFileNamesDlg::kOutputEdit, "out.wav")});
    host.Script<CStereoOrMonoDlg>(kind);
    host.Script<CTimeParametersDlg>({FormAction::Check(CTimeParametersDlg::kShapeButtons[5]),
                                     FormAction::Type(CTimeParametersDlg::kMinTempoEdit, "20"),
                                     FormAction::Type(CTimeParametersDlg::kMaxTempoEdit, "29")});
    host.Script<CMonoToStereoDlg>(placement);
    host.Script<CPanPeriodDlg>({FormAction::Type(CPanPeriodDlg::kSamplesEdit, "4410")});
    host.Script<CFinalConsiderationsDlg>({FormAction::Check(CFinalConsiderationsDlg::kShapeButtons[7])});
    auto context = process.Context(host);
    if (OnGenerateRhythm(context, process.rhythm) != Outcome::Written) state.SkipWithError("not written");
    // Throughput counts the bytes of the written file, not those of the beat read.
    bytes += static_cast<std::int64_t>(files.Get("out.wav").size());
  }
  state.SetBytesProcessed(bytes);
}

void MonoToPingPongStereo(benchmark::State& state) {
  Run(state, 1, {FormAction::Check(CStereoOrMonoDlg::kKindButtons[1])},
                {FormAction::Check(CMonoToStereoDlg::kModeButtons[4])});
}
void MonoToTwoScannedFiles(benchmark::State& state) {
  Run(state, 1, {FormAction::Check(CStereoOrMonoDlg::kKindButtons[2])},
                {FormAction::Check(CMonoToStereoDlg::kModeButtons[5])});
}
// A two-channel beat needs no choice of kind or placement, so both scripts are empty.
void StereoBeat(benchmark::State& state) { Run(state, 2, {}, {}); }

BENCHMARK(MonoToPingPongStereo)->Unit(benchmark::kMillisecond);
BENCHMARK(MonoToTwoScannedFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(StereoBeat)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace beatloom

BENCHMARK_MAIN();
