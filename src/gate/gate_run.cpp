#include "gate/gate_run.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/header_block.h"
#include "audio/samples.h"
#include "audio/sound_reader.h"
#include "audio/wav_header.h"
#include "gate/envelope.h"
#include "gate/frames.h"
#include "gate/gate_detector.h"
#include "gate/segments.h"
#include "resources/strings.h"

namespace beatloom {
namespace {

constexpr std::size_t kBlockFrames = 20000;
constexpr std::int32_t kPresetThreshold = 2000;
constexpr std::int32_t kThresholdOfACancelledRun = 32765;

constexpr std::string_view kCancelledText = "Process Cancelled.          ";
constexpr std::string_view kProcessingText = "Processing. Please wait...";
constexpr std::string_view kRatesDifferText = "Sample rates are different. Program aborted.";
constexpr std::string_view kFinishedText = "Process finished.               ";
constexpr std::string_view kBytesText = " bytes in file.";
constexpr std::string_view kTransitionsText = " transitions occurred.";

// True when the channel byte of both headers is 1. A file that cannot be read ends the run with
// its error, unless `skipUnreadable` (after Cancel), when it is passed over.
bool BothFilesMono(FileSystem& files, const std::string& independent, const std::string& dependent,
                   bool skipUnreadable) {
  bool mono = true;
  for (const std::string* name : {&independent, &dependent}) {
    try {
      auto file = OpenSound(files, *name).stream;
      if (ChannelByte(ReadHeaderBlock(*file)) != 1) mono = false;
    } catch (const FileError&) {
      if (!skipUnreadable) throw;
    }
  }
  return mono;
}

// Refused before the output exists: a result whose header fields cannot hold its sizes.
void CheckHeaderFits(const std::string& output, std::uint64_t frames, std::optional<StereoLayout> stereo,
                     std::uint32_t sampleRate) {
  CheckRiffSize(output, frames * 2 * SamplesPerFrame(stereo) + 36);
  if (stereo && std::uint64_t{sampleRate} * 4 > 0xFFFFFFFFull)
    throw FileError("Cannot write", output,
                    "a sample rate of " + std::to_string(sampleRate) + " Hz is too high for a stereo file");
}

// Reads `into.size()` samples, which the file held when the run began: fewer means that it
// shrank since, and nothing is made up for what is gone.
void ReadBlock(Stream& file, std::span<std::int16_t> into) {
  if (ReadSamples(file, into) < into.size())
    throw FileError("Cannot read", file.Name(), "the file changed while it was read");
}

// The fixed memory of a run, whatever the length of the inputs.
struct Blocks {
  std::vector<std::int16_t> independent = std::vector<std::int16_t>(kBlockFrames);
  std::vector<std::int16_t> dependent = std::vector<std::int16_t>(kBlockFrames);
  std::vector<std::int16_t> processed = std::vector<std::int16_t>(kBlockFrames);
  std::vector<std::int16_t> levels = std::vector<std::int16_t>(kBlockFrames);
  std::vector<std::int16_t> output = std::vector<std::int16_t>(2 * kBlockFrames);
};

// The frames of one block as output samples: `processed` alone, or paired by the layout with
// the independent samples or the integrator, which `integrator` follows frame by frame.
void WriteFrames(Stream& output, Blocks& blocks, std::size_t frames, std::optional<StereoLayout> stereo,
                 LevelDetector& integrator) {
  std::span<const std::int16_t> independent = std::span(blocks.independent).first(frames);
  std::span<std::int16_t> levels;
  if (stereo && UsesIntegrator(*stereo)) {
    levels = std::span(blocks.levels).first(frames);
    integrator.Fill(independent, levels);
  }
  if (!stereo) {
    WriteSamples(output, std::span(blocks.processed).first(frames));
    return;
  }
  WriteSamples(output, AssembleFrames(stereo, std::span(blocks.processed).first(frames), levels,
                                      independent, blocks.output));
}

}  // namespace

Outcome OnGate(CommandContext& context, GateState& state) {
  Host& host = context.host;
  FileSystem& files = context.files;
  CGateParamsDlg& form = state.params;
  return Guarded(host, [&]() -> Outcome {
    // Presets; the names and both check boxes keep what the last run left.
    state.gateCancelled = false;
    form.m_outputMode = 0;
    form.m_envelope = static_cast<int>(EnvelopeShape::Sine);
    form.m_threshold = kPresetThreshold;

    // The form's result is not used: a cancel is known by the flag.
    form.Show(host, files);
    const std::string independentName = form.m_independentFile;
    const std::string dependentName = form.m_dependentFile;
    const std::string outputName = form.m_outputFile;

    // Both inputs must be mono, checked also after Cancel, when names that cannot be read are
    // passed over.
    bool mono = true;
    bool unreadable = false;
    try {
      mono = BothFilesMono(files, independentName, dependentName, state.gateCancelled);
    } catch (const FileError& error) {
      host.Notice(std::string(kAppTitle), error.what());
      unreadable = true;
    }

    if (!mono) {
      CInputErrorDlg notice;
      host.ShowModal(notice);
    }

    // A cancelled or refused run goes on with a threshold that cancels it; stereo output asks
    // for its layout.
    int outputMode = form.m_outputMode;
    std::int32_t threshold = form.m_threshold;
    std::optional<StereoLayout> stereo;
    if (state.gateCancelled || !mono || unreadable) {
      outputMode = 0;
      threshold = kThresholdOfACancelledRun;
    } else if (outputMode == 1) {
      CStereoOutputDlg layoutForm;
      layoutForm.m_stereoLayout = 0;
      host.ShowModal(layoutForm);
      stereo = StereoLayoutFromIndex(layoutForm.m_stereoLayout);
    }

    if (threshold >= kCancellingThreshold) {
      host.DrawText(50, 50, std::string(kCancelledText));
      return Outcome::NotWritten;
    }

    const EnvelopeShape shape = EnvelopeFromIndex(form.m_envelope);
    const bool square = shape == EnvelopeShape::Square;
    const bool reverseGate = form.m_reverseGate != 0;
    context.shared.FillPowersOf256();

    host.DrawText(50, 50, std::string(kProcessingText));

    // The headers; both files then stand at byte 44.
    GateDetector detector(threshold, !square);
    auto independent = OpenSound(files, independentName).stream;
    auto dependent = OpenSound(files, dependentName).stream;
    const std::uint32_t dependentRate = SampleRateOf(ReadHeaderBlock(*dependent));
    const HeaderBlock header = ReadHeaderBlock(*independent);
    const std::uint32_t sampleRate = SampleRateOf(header);

    // Different rates: nothing is created and nothing is played.
    if (sampleRate != dependentRate) {
      host.DrawText(50, 50, std::string(kRatesDifferText));
      return Outcome::NotWritten;
    }

    // Both passes read exactly the frames that both inputs hold now, every read checked, so that
    // a file cut short during the run is reported under every envelope.
    const std::uint64_t frames = std::min(ValuesAfterHeader(*independent), ValuesAfterHeader(*dependent));

    // The output's bytes stay beside it until the run commits them.
    CheckHeaderFits(outputName, frames, stereo, sampleRate);
    auto output = files.CreateOutput(outputName);
    output->Write(header);
    independent->Seek(WavHeader::kSize);

    // Detection pass, over as many frames as the shorter input holds.
    Blocks blocks;
    LevelDetector integrator;
    const auto perFrame = static_cast<std::int64_t>(SamplesPerFrame(stereo));
    std::int64_t sampleCount = 0;  // output samples
    for (std::uint64_t done = 0; done < frames;) {
      const auto block = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockFrames, frames - done));
      ReadBlock(*independent, std::span(blocks.independent).first(block));
      ReadBlock(*dependent, std::span(blocks.dependent).first(block));
      sampleCount += static_cast<std::int64_t>(block) * perFrame;
      std::span<std::int16_t> gated = square ? std::span(blocks.processed).first(block) : std::span<std::int16_t>();
      detector.Feed(std::span(blocks.independent).first(block), std::span(blocks.dependent).first(block), gated);
      // The gated samples are the Square result; in stereo they take the processed sample's place.
      if (square) WriteFrames(*output, blocks, block, stereo, integrator);
      done += block;
    }
    const std::int64_t totalFrames = detector.FrameCount();

    // Shaping pass, segment by segment, each in blocks of 20000 frames and a remainder.
    TransitionTable& table = detector.Transitions();
    const bool shaped = !square && table.Recorded() > 0;
    if (shaped) {
      table.Close(totalFrames);
      independent->Seek(WavHeader::kSize);
      dependent->Seek(WavHeader::kSize);
      for (std::int64_t segment = 1; segment <= table.SegmentCount(); ++segment) {
        const std::int64_t length = SegmentLength(table, segment);
        const bool active = SegmentActive(segment, reverseGate);
        const float coefficient = active ? EnvelopeCoefficient(shape, length, context.shared.pi) : 0.0f;
        for (std::int64_t done = 0; done < length;) {
          const auto frames = static_cast<std::size_t>(std::min<std::int64_t>(kBlockFrames, length - done));
          ReadBlock(*dependent, std::span(blocks.dependent).first(frames));
          ReadBlock(*independent, std::span(blocks.independent).first(frames));
          auto processed = std::span(blocks.processed).first(frames);
          if (active)
            ApplyEnvelope(shape, coefficient, length, done + 1, std::span(blocks.dependent).first(frames), processed);
          else
            std::fill(processed.begin(), processed.end(), std::int16_t{0});
          WriteFrames(*output, blocks, frames, stereo, integrator);
          done += static_cast<std::int64_t>(frames);
        }
      }
    }

    independent.reset();
    dependent.reset();

    // The header's sizes and layout; every other byte stays as copied from the independent file.
    const std::uint64_t dataSize = static_cast<std::uint64_t>(sampleCount) * 2;
    const std::uint64_t riffSize = dataSize + 36;
    output->Seek(WavHeader::kDataTag);
    output->Write(std::as_bytes(std::span("data", 4)));
    WriteSize32(context.shared, *output, WavHeader::kDataSize, dataSize);
    WriteSize32(context.shared, *output, WavHeader::kRiffSize, riffSize);
    if (stereo) {
      WriteLowByte(*output, WavHeader::kChannels, 2);
      WriteSize32(context.shared, *output, WavHeader::kByteRate, std::uint64_t{sampleRate} * 4);
      WriteLowByte(*output, WavHeader::kBlockAlign, 4);
    }
    output->Commit();

    // The header-only file stays, its sizes counting the frames of the detection pass.
    if (!square && !shaped) {
      CIncompleteReadDlg notice;
      host.ShowModal(notice);
    }

    host.DrawText(50, 50, std::string(kFinishedText));
    host.DrawText(50, 90, std::to_string(riffSize) + std::string(kBytesText));
    if (!square) host.DrawText(50, 70, std::to_string(table.SegmentCount()) + std::string(kTransitionsText));

    if (form.m_playBack != 0) host.Play(outputName);
    return Outcome::Written;
  });
}

}  // namespace beatloom
