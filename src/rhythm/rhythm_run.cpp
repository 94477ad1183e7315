#include "rhythm/rhythm_run.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "wav/header_fields.h"
#include "io/samples.h"
#include "read/sound_output.h"
#include "read/sound_reader.h"
#include "wav/wav_header.h"
#include "resources/strings.h"
#include "rhythm/amplitude_curve.h"
#include "rhythm/beat_plan.h"
#include "rhythm/beat_reader.h"
#include "rhythm/beat_shaper.h"
#include "rhythm/beat_timing.h"
#include "rhythm/pan.h"
#include "rhythm/rhythm_texts.h"
#include "rhythm/tempo_curve.h"
#include "rhythm/truncate.h"

namespace beatloom {
namespace {

// The choices of "Stereo or Mono Output?", and what a stereo beat always gives.
enum class OutputKind { Mono, Stereo, TwoMono, StereoBeat };

// The kind of a radio index; an index of no button is the first, Mono.
OutputKind OutputKindFromIndex(int index) {
  return index >= 0 && index <= 2 ? static_cast<OutputKind>(index) : OutputKind::Mono;
}

void WriteSilence(Stream& file, std::int64_t values) {
  static const std::array<std::int16_t, 1 << 14> zeros{};
  while (values > 0) {
    auto n = static_cast<std::size_t>(std::min<std::int64_t>(values, zeros.size()));
    WriteSamples(file, std::span(zeros).first(n));
    values -= static_cast<std::int64_t>(n);
  }
}

// Five beats, one channel each, are the least a run writes: when even they would not fit a WAV file,
// the header alone refuses the beat, before gigabytes of it are read.
void CheckFiveBeatsFit(const std::string& outputName, const OutputChoice& choice, const BeatHeader& header,
                       std::int64_t announced) {
  const std::int64_t values = LeastBeatValues(announced) / header.channels * header.channels;
  StatedDataSize(outputName, choice, 2 * kBeats * static_cast<std::uint64_t>(values), DataStart(header));
}

// The fields of the output `name` of `dataSize` bytes: a mono header that now describes stereo,
// or one channel of it, gets that layout.
HeaderFields OutputFields(const std::string& name, const OutputChoice& choice, const BeatHeader& header,
                          OutputKind outputKind, std::uint64_t dataSize) {
  std::optional<ChannelLayout> layout;
  const auto rate = static_cast<std::uint32_t>(header.sampleRate);
  if (outputKind == OutputKind::Stereo) layout = ChannelLayout{2, rate};
  if (outputKind == OutputKind::TwoMono) layout = ChannelLayout{1, rate};
  return HeaderFields(StatedDataSize(name, choice, dataSize, DataStart(header)), layout, DataStart(header));
}


// The output, then the second mono file. A failure says which file was written and which not:
// the first one stays written when only the second fails.
void Commit(std::unique_ptr<OutputFile>& second, std::unique_ptr<OutputFile>& output) {
  if (!second) {
    output->Commit();
    return;
  }
  try {
    output->Commit();
  } catch (const FileError& error) {
    throw FileError("Cannot write", error.path(), error.reason() + "; '" + second->Name() + "' was not written either");
  }
  try {
    second->Commit();
  } catch (const FileError& error) {
    throw FileError("Cannot write", error.path(), error.reason() + "; '" + output->Name() + "' was written");
  }
}

struct BeatFile {
  BeatHeader header;
  Beat beat;
  double fileSeconds;  // the whole data's length, of which the beat may be the first part
};

// The beat: the header block, its rate, channels and data tag, then its values from the start of
// its data on. It is read and checked before any output exists, so a file that holds no usable
// beat leaves nothing behind.
BeatFile ReadBeatFile(FileSystem& files, const std::string& inputName, const std::string& outputName,
                      const OutputChoice& choice) {
  auto input = OpenSound(files, inputName).stream;
  const std::uint64_t fileLength = input->Size();
  BeatFile file{ReadBeatHeader(*input), {}, 0};
  CheckFiveBeatsFit(outputName, choice, file.header, AnnouncedValues(fileLength, file.header));
  input->Seek(DataStart(file.header));
  file.beat = ReadBeat(*input, AnnouncedValues(fileLength, file.header));
  if (file.beat.values.size() < static_cast<std::size_t>(file.header.channels))
    throw FileError("Cannot read", inputName, "it holds no sound");
  if (file.beat.peak == 0) throw FileError("Cannot read", inputName, "its beat is silent");
  const std::uint64_t dataBytes = fileLength - std::min<std::uint64_t>(fileLength, DataStart(file.header));
  file.fileSeconds = static_cast<double>(dataBytes / (2 * static_cast<std::uint64_t>(file.header.channels))) /
                     file.header.sampleRate;
  return file;
}

// Everything after "Enter File Names". A refused beat or output name is told before anything is
// written (FieldRefused), and the form is shown again where the host asks again.
Outcome WriteRhythm(CommandContext& context, RhythmState& state) {
  Host& host = context.host;
  SharedState& shared = context.shared;
  CFileNamesDlg& names = context.fileNames;

  // A typed input is the next run's preset, as one chosen with "Input File" is.
  OutputKind outputKind = OutputKind::StereoBeat;
  if (names.m_inputName.empty())
    throw FieldRefused(CFileNamesDlg::kInputEdit, "The beat's file name is empty; name the WAV file to read.");
  shared.currentInputName = names.m_inputName;
  const std::string inputName = names.m_inputName;
  const std::string outputName = names.m_outputName;
  if (context.files.SameFile(inputName, outputName))
    throw FieldRefused(CFileNamesDlg::kOutputEdit,
                       "Cannot write '" + outputName + "': it is the input file; choose another output name.");

  ChooseFormat(outputName, context.output);
  const BeatFile file = OfField(
      CFileNamesDlg::kInputEdit, [&] { return ReadBeatFile(context.files, inputName, outputName, context.output); });
  const BeatHeader& header = file.header;
  const Beat& beat = file.beat;
  shared.sampleRate = header.sampleRate;
  const std::int32_t sampleRate = header.sampleRate;
  const bool stereoBeat = header.channels == 2;
  const auto sampleCount = static_cast<std::int64_t>(beat.values.size()) / header.channels;  // frames
  state.beatSeconds = static_cast<double>(sampleCount) / sampleRate;
  state.beatFileSeconds = file.fileSeconds;
  const double peakScale = 32767.0 / beat.peak;

  // The output, opened with the copied header bytes and room for its data size.
  const auto headerBytes = std::span(header.block).first(DataStart(header));
  auto output = OfField(CFileNamesDlg::kOutputEdit,
                        [&] { return CreateSoundOutput(context.files, outputName, context.output); });
  output->Write(headerBytes);

  // What a mono beat becomes, and the second file's name for two mono files. From here on a
  // form left with Esc, its close box or Cancel ends the run: the outputs made so far are
  // dropped unwritten.
  std::unique_ptr<OutputFile> second;
  if (!stereoBeat) {
    CStereoOrMonoDlg kind;
    if (host.ShowModal(kind) != ModalResult::Ok) return Outcome::Ended;
    outputKind = OutputKindFromIndex(kind.m_outputKind);
    if (outputKind == OutputKind::TwoMono) {
      // A refused second name is asked again, where the host asks again.
      CSecondMonoNameDlg secondName(context.files, inputName, outputName);
      secondName.m_name = DefaultSecondName(outputName);
      while (!second) {
        if (host.ShowModal(secondName) != ModalResult::Ok) return Outcome::Ended;
        try {
          second = OfField(CSecondMonoNameDlg::kNameEdit,
                           [&] { return CreateSoundOutput(context.files, secondName.m_name, context.output); });
        } catch (const FieldRefused& refused) {
          if (!ShowAgain(host, secondName, refused)) return Outcome::NotWritten;
        }
      }
      second->Write(headerBytes);
    }
  }

  // The highest tempo at which the beats do not overlap.
  const double duration = static_cast<double>(sampleCount) / sampleRate;
  state.maxTempo = 60 / duration;
  host.DrawText(20, 70, MaxTempoLine(state.maxTempo));

  // Time parameters, preset from the beat's length.
  CTimeParametersDlg& time = state.timeParameters;
  const std::int64_t h = Trunc64(300 / duration);
  time.m_repetitions = kBeats;
  time.m_tempoShape = static_cast<int>(CurveShape::Constant);
  time.m_minTempo = static_cast<double>(h) * static_cast<double>(0.1f);
  time.m_maxTempo = 2 * time.m_minTempo;
  time.PlotFor(sampleRate, sampleCount, shared.pi);
  if (host.ShowModal(time) != ModalResult::Ok) return Outcome::Ended;
  const TempoCurve curve(CurveShapeFromIndex(time.m_tempoShape), time.m_minTempo, time.m_maxTempo, kBeats, shared.pi);

  // Projected length, where the beats fall, and the length the amplitude curve and the sweeps
  // run over.
  const BeatPlan plan = PlanBeats(curve, sampleRate, sampleCount);
  const double totalTime = plan.projectedSeconds;
  state.projectedSeconds = totalTime;
  const std::int64_t curveLength = plan.curveLength;

  // Projected time; Quit, as Esc, ends the run with nothing written, an existing output as it was.
  CProjectedTimeDlg projected;
  projected.m_projectedTime = ProjectedTimeText(totalTime);
  projected.m_quit = false;
  if (host.ShowModal(projected) != ModalResult::Ok) return Outcome::Ended;

  // Stereo placement of a mono beat.
  const bool stereoFromMono = !stereoBeat && outputKind != OutputKind::Mono;
  std::optional<Pan> pan;
  if (stereoFromMono) {
    CMonoToStereoDlg placement;
    placement.m_panMode = static_cast<int>(PanMode::LeftToRight);
    placement.PlotOver(plan, sampleCount);
    if (host.ShowModal(placement) != ModalResult::Ok) return Outcome::Ended;
    const PanMode panMode = PanModeFromIndex(placement.m_panMode);
    std::int64_t panPeriod = 0;
    if (panMode >= PanMode::PingPongLeft) {
      CPanPeriodDlg& period = state.panPeriod;
      period.m_samples = static_cast<std::int32_t>(std::min<std::int64_t>(sampleCount, std::numeric_limits<std::int32_t>::max()));
      period.m_seconds = static_cast<float>(static_cast<double>(sampleCount) / sampleRate);
      if (host.ShowModal(period) != ModalResult::Ok) return Outcome::Ended;
      panPeriod = period.m_samples;
    }
    pan.emplace(panMode, panPeriod, curveLength);
  }

  // Amplitude curve; the default maximum brings the beat's peak to full scale.
  CFinalConsiderationsDlg considerations;
  considerations.m_maxAmplitude = static_cast<float>(peakScale);
  considerations.m_minAmplitude = 0.1f;
  considerations.m_amplitudeShape = static_cast<int>(CurveShape::Constant);
  considerations.PlotOver(plan, shared.pi);
  if (host.ShowModal(considerations) != ModalResult::Ok) return Outcome::Ended;
  const AmplitudeCurve amplitude(CurveShapeFromIndex(considerations.m_amplitudeShape), considerations.m_minAmplitude,
                                 considerations.m_maxAmplitude, curveLength, shared.pi);

  // The size of the result, refused before writing if a WAV file cannot hold it.
  const int valuesPerFrame = stereoBeat || outputKind == OutputKind::Stereo ? 2 : 1;
  const bool silences = plan.silences;
  const std::vector<std::int64_t>& intervals = plan.intervals;
  state.beatsCutShort = curve.Shape() != CurveShape::Constant &&
                        std::any_of(intervals.begin(), intervals.end(),
                                    [&](std::int64_t interval) { return interval < sampleCount; });
  const std::uint64_t values = PlannedValues(intervals, sampleCount, valuesPerFrame, silences);
  OutputFields(outputName, context.output, header, outputKind, 2 * values).Check(outputName);
  // What the encoders take, checked before anything is made, in a dry run as in the run.
  const auto rate = static_cast<std::uint32_t>(sampleRate);
  const auto checkEncoder = [&](const std::string& name, int channels) {
    const OutputFormat& format = ChooseFormat(name, context.output);
    if (!format.IsWav()) CheckWritable(name, {&format, SampleWidth::Pcm16, false, channels, rate});
  };
  checkEncoder(outputName, valuesPerFrame);
  if (second) checkEncoder(second->Name(), 1);
  if (state.dryRun) {
    // The size of a WAV file is known now; that of an encoded one only once it is encoded.
    const auto bytes = [&](const std::string& name) -> std::optional<std::uint64_t> {
      if (!ChooseFormat(name, context.output).IsWav()) return std::nullopt;
      return DataStart(header) + 2 * values;
    };
    state.planned = {
        {outputName, valuesPerFrame, rate, values / static_cast<std::uint64_t>(valuesPerFrame), bytes(outputName)}};
    if (second) state.planned.push_back({second->Name(), 1, rate, values, bytes(second->Name())});
    return Outcome::Checked;
  }

  // Five beats, each followed by its silence when the tempo leaves room for one.
  BeatShaper shaper(beat, header.channels, amplitude, std::move(pan), outputKind == OutputKind::Stereo);
  for (const std::int64_t beatInterval : intervals) {
    shaper.Shape(FadeStart(beatInterval));
    WriteSamples(*output, shaper.Output());
    if (second) WriteSamples(*second, shaper.Second());

    const std::int64_t gap = beatInterval - sampleCount;
    if (silences && gap > 0) {
      WriteSilence(*output, gap * valuesPerFrame);
      if (second) WriteSilence(*second, gap);
      shaper.Skip(gap);
    }
  }

  // Sizes, and the layout of a mono header that now describes stereo or one channel of it.
  OutputFields(outputName, context.output, header, outputKind, output->Tell() - DataStart(header)).Write(*output);
  if (second)
    OutputFields(second->Name(), context.output, header, outputKind, second->Tell() - DataStart(header)).Write(*second);
  Commit(second, output);

  // The result line, what was clipped, and the output played if asked for.
  host.DrawText(20, 120, ResultText(second != nullptr));
  if (shaper.Clipped() > 0) host.Notice(std::string(kAppTitle), ClippedText(shaper.Clipped()));
  if (considerations.m_play == 1) host.Play(outputName);
  return Outcome::Written;
}

// File names: cancelled ends the run with no file opened. The output starts empty, never as the
// beat, so that OK on what the form opens with does not write over the beat.
Outcome GenerateRhythm(CommandContext& context, RhythmState& state) {
  CFileNamesDlg& names = context.fileNames;
  names.m_inputName = context.shared.currentInputName;
  names.m_outputName.clear();
  return UntilAccepted(
      context.host, names, [&] { return context.host.ShowModal(names) == ModalResult::Ok; },
      [&] { return WriteRhythm(context, state); });
}

}  // namespace

Outcome OnGenerateRhythm(CommandContext& context, RhythmState& state) {
  return Guarded(context.host, [&] { return GenerateRhythm(context, state); });
}

}  // namespace beatloom
