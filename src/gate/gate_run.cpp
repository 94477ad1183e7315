#include "gate/gate_run.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "wav/header_block.h"
#include "wav/header_fields.h"
#include "read/sound_info.h"
#include "read/sound_output.h"
#include "read/sound_reader.h"
#include "wav/wav_header.h"
#include "gate/envelope.h"
#include "gate/frames.h"
#include "gate/gate_detector.h"
#include "gate/gate_passes.h"
#include "host/exchange.h"
#include "resources/strings.h"

namespace beatloom {
namespace {

constexpr std::int32_t kPresetThreshold = 2000;
constexpr std::int32_t kThresholdOfACancelledRun = 32765;

constexpr std::string_view kCancelledText = "Process Cancelled.          ";
constexpr std::string_view kProcessingText = "Processing. Please wait...";
constexpr std::string_view kRatesDifferText = "Sample rates are different. Program aborted.";
constexpr std::string_view kFinishedText = "Process finished.               ";
constexpr std::string_view kBytesText = " bytes in file.";
constexpr std::string_view kTransitionsText = " transitions occurred.";

// The edit of the first of the two files whose channel byte is not 1, or kNoId when both are
// mono. A file that cannot be read is refused (FieldRefused), unless `skipUnreadable` (after
// Cancel), when it is passed over.
int FirstNotMono(FileSystem& files, const CGateParamsDlg& form, bool skipUnreadable) {
  int notMono = kNoId;
  for (const auto& [name, edit] : {std::pair{&form.m_independentFile, CGateParamsDlg::kIndependentEdit},
                                   std::pair{&form.m_dependentFile, CGateParamsDlg::kDependentEdit}}) {
    try {
      const std::string& file = *name;  // clang 14 captures no structured binding
      if (OfField(edit, [&] { return LayoutOf(files, file).channels; }) != 1 && notMono == kNoId) notMono = edit;
    } catch (const FieldRefused&) {
      if (!skipUnreadable) throw;
    }
  }
  return notMono;
}

// The header's sizes for `samples` samples of the output `name`, and its layout when the output is
// stereo.
HeaderFields OutputFields(const std::string& name, const OutputChoice& choice, std::uint64_t samples,
                          std::optional<StereoLayout> stereo, std::uint32_t sampleRate) {
  std::optional<ChannelLayout> layout;
  if (stereo) layout = ChannelLayout{2, sampleRate};
  return HeaderFields(StatedDataSize(name, choice, samples * 2, WavHeader::kSize), layout);
}

// What the form and the checks leave for the passes: no run when it was cancelled or refused.
struct GateRun {
  std::string independentName;
  std::string dependentName;
  std::string outputName;
  std::optional<StereoLayout> stereo;
  EnvelopeShape shape = EnvelopeShape::Sine;
  std::int32_t threshold = 0;
  bool reverseGate = false;
  bool playBack = false;
};

// The mono check and the stereo layout after the form. A cancelled or refused run goes on with a
// threshold that cancels it, and ends with its text; where the host asks again, a refusal after
// OK shows the form again instead (FieldRefused), with the field at fault selected.
std::optional<GateRun> CheckRun(Host& host, FileSystem& files, GateState& state) {
  const CGateParamsDlg& form = state.params;
  const bool again = host.AsksAgain() && !state.gateCancelled;
  GateRun run;
  run.independentName = form.m_independentFile;
  run.dependentName = form.m_dependentFile;
  run.outputName = form.m_outputFile;

  // Both inputs must be mono, checked also after Cancel, when names that cannot be read are
  // passed over.
  int notMono = kNoId;
  bool unreadable = false;
  try {
    notMono = FirstNotMono(files, form, state.gateCancelled);
  } catch (const FieldRefused& refused) {
    if (again) throw;
    host.Notice(std::string(kAppTitle), refused.what());
    unreadable = true;
  }

  if (notMono != kNoId) {
    CInputErrorDlg notice;
    host.ShowModal(notice);
    if (again) throw FieldRefused(notMono, "");
  }

  run.threshold = form.m_threshold;
  if (again && run.threshold >= kCancellingThreshold)
    throw FieldRefused(CGateParamsDlg::kThresholdEdit, FormatInteger(kCancellingThreshold) +
                                                           " or more cancels the gate; enter a lower threshold.");
  if (state.gateCancelled || notMono != kNoId || unreadable) {
    run.threshold = kThresholdOfACancelledRun;
  } else if (form.m_outputMode == 1) {
    // Left with Esc or Cancel, the layout's form cancels the run as the first form's Cancel does.
    CStereoOutputDlg layoutForm;
    layoutForm.m_stereoLayout = 0;
    if (host.ShowModal(layoutForm) == ModalResult::Ok)
      run.stereo = StereoLayoutFromIndex(layoutForm.m_stereoLayout);
    else
      run.threshold = kThresholdOfACancelledRun;
  }

  if (run.threshold >= kCancellingThreshold) {
    host.DrawText(50, 50, std::string(kCancelledText));
    return std::nullopt;
  }
  run.shape = EnvelopeFromIndex(form.m_envelope);
  run.reverseGate = form.m_reverseGate != 0;
  run.playBack = form.m_playBack != 0;
  return run;
}

// Both passes over the inputs, the header's sizes and layout, and the result lines.
Outcome RunGate(CommandContext& context, const GateRun& run) {
  Host& host = context.host;
  const bool square = run.shape == EnvelopeShape::Square;
  context.shared.FillPowersOf256();

  host.DrawText(50, 50, std::string(kProcessingText));

  // The headers; both files then stand at byte 44. A shaped envelope reads the dependent twice,
  // and the independent too when a stereo output takes its frames again.
  std::pair<SoundFile, SoundFile> inputs = OpenSounds(context.files, run.independentName,
                                                      !square && run.stereo.has_value(), run.dependentName, !square);
  auto independent = std::move(inputs.first.stream);
  auto dependent = std::move(inputs.second.stream);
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
  OutputFields(run.outputName, context.output, frames * SamplesPerFrame(run.stereo), run.stereo, sampleRate)
      .Check(run.outputName);
  auto output =
      OfField(CGateParamsDlg::kOutputEdit, [&] { return CreateSoundOutput(context.files, run.outputName, context.output); });
  output->Write(header);

  GatePasses passes(std::move(independent), std::move(dependent), *output, run.stereo);
  GateDetector detector(run.threshold, !square);
  const std::int64_t sampleCount = passes.Detect(detector, frames, square);
  TransitionTable& table = detector.Transitions();
  const bool shaped = !square && table.Recorded() > 0;
  if (shaped) {
    table.Close(detector.FrameCount());
    passes.Shape(table, run.shape, run.reverseGate, context.shared.pi);
  }
  passes.Finish();

  // The header's sizes and layout; every other byte stays as copied from the independent file.
  const HeaderFields fields =
      OutputFields(run.outputName, context.output, static_cast<std::uint64_t>(sampleCount), run.stereo, sampleRate);
  output->Seek(WavHeader::kDataTag);
  output->Write(std::as_bytes(std::span("data", 4)));
  fields.Write(*output);
  output->Commit();

  // The header-only file stays, its sizes counting the frames of the detection pass.
  if (!square && !shaped) {
    CIncompleteReadDlg notice;
    host.ShowModal(notice);
  }

  host.DrawText(50, 50, std::string(kFinishedText));
  // The canonical WAV tells its RIFF size; an encoded file the size it was encoded to.
  const std::uint64_t bytes = ChooseFormat(run.outputName, context.output).IsWav() ? fields.RiffSize() : output->Size();
  host.DrawText(50, 90, std::to_string(bytes) + std::string(kBytesText));
  if (!square) host.DrawText(50, 70, std::to_string(table.SegmentCount()) + std::string(kTransitionsText));

  if (run.playBack) host.Play(run.outputName);
  return Outcome::Written;
}

// The form with its presets; the names and both check boxes keep what the last run left. Its
// result is not used: a cancel is known by the flag.
Outcome Gate(CommandContext& context, GateState& state) {
  CGateParamsDlg& form = state.params;
  form.m_outputMode = 0;
  form.m_envelope = static_cast<int>(EnvelopeShape::Sine);
  form.m_threshold = kPresetThreshold;
  const auto show = [&] {
    state.gateCancelled = false;
    context.host.ShowModal(form);
    return true;
  };
  return UntilAccepted(context.host, form, show, [&] {
    const std::optional<GateRun> run = CheckRun(context.host, context.files, state);
    if (!run) return Outcome::NotWritten;
    ChooseFormat(run->outputName, context.output);
    return RunGate(context, *run);
  });
}

}  // namespace

Outcome OnGate(CommandContext& context, GateState& state) {
  return Guarded(context.host, [&] { return Gate(context, state); });
}

}  // namespace beatloom
