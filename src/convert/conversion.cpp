#include "convert/conversion.h"

#include <algorithm>
#include <vector>

#include "wav/header_block.h"
#include "wav/header_fields.h"
#include "io/samples.h"
#include "read/resampled_frames.h"
#include "read/sound_output.h"
#include "read/decoded_stream.h"
#include "read/sound_reader.h"
#include "wav/wav_header.h"
#include "convert/channel_map.h"
#include "convert/mono_or_stereo_dlg.h"
#include "convert/stereo_to_mono_dlg.h"
#include "resources/strings.h"

namespace beatloom {
namespace {

// Input values per block, a megabyte: the run's memory stays the same whatever the file's length.
constexpr std::size_t kBlockValues = 1 << 19;

}  // namespace

ChannelMap MonoPlacementFromIndex(int index) {
  switch (index) {
    case 0: return ChannelMap::Both;
    case 1: return ChannelMap::LeftOnly;
    default: return ChannelMap::RightOnly;
  }
}

ChannelMap StereoReductionFromIndex(int index) {
  switch (index) {
    case 1: return ChannelMap::Right;
    case 2: return ChannelMap::Mix;
    default: return ChannelMap::Left;
  }
}

namespace {

// Whole numbers move scaled to 32 bits; a mix rounds in the unit of the output's own samples.
std::int64_t WholeStep(SampleWidth width) {
  switch (width) {
    case SampleWidth::Pcm16: return 1 << 16;
    case SampleWidth::Pcm24: return 1 << 8;
    default: return 1;
  }
}

Outcome ConvertFrames(CommandContext& context, const std::string& inputName, SoundFile& sound,
                      const std::string& outputName, const SoundLayout& layout, std::uint64_t frames, ChannelMap map,
                      std::uint32_t inputRate) {
  const int inChannels = layout.channels == 2 ? 1 : 2;
  auto source = OpenFrames(context.files, inputName, sound, layout.width);
  const bool resampled = layout.sampleRate != inputRate;
  if (resampled)
    source = ResampledFrames(std::move(source), inputName, inChannels, frames, inputRate, layout.sampleRate,
                             layout.width);
  auto output = OfField(CFileNamesDlg::kOutputEdit, [&] { return context.files.CreateOutput(outputName); });
  SoundWriter writer(*output, layout, context.output.quality);
  // The frames at the input's own resolution, or the one the output takes, straight into the
  // output's encoder.
  WithSampleKind(sound, layout, map != ChannelMap::Mix && !resampled, [&](auto kind) {
    using T = decltype(kind);
    MoveFrames<T>(*source, writer, inputName, inChannels, layout.channels,
                  ResampledLength(frames, inputRate, layout.sampleRate),
                  [map, step = WholeStep(layout.width)](std::span<const T> in, std::span<T> out) {
                    MapChannels(in, map, out, step);
                  });
  });
  writer.Close();
  output->Commit();
  return Outcome::Written;
}

// The canonical values of `values` 16-bit values from the input's data, mapped a block at a time.
void MapBlocks(Stream& input, const std::string& inputName, ChannelMap map, bool mono, std::uint64_t values,
               Stream& output) {
  std::vector<std::int16_t> in(kBlockValues);
  std::vector<std::int16_t> out(mono ? 2 * kBlockValues : kBlockValues / 2);
  input.Seek(WavHeader::kSize);
  for (std::uint64_t left = values; left > 0;) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kBlockValues));
    const std::size_t got = ReadSamples(input, std::span(in).first(want));
    if (got < want) throw FileError("Cannot read", inputName, "the file changed while it was read");
    const auto block = std::span<const std::int16_t>(in).first(got);
    const auto written = std::span(out).first(mono ? 2 * got : got / 2);
    MapChannels(block, map, written);
    WriteSamples(output, written);
    left -= got;
  }
}

// The kept channel of a file of plain little-endian 24-bit stereo frames, narrowed straight from
// its stored frames as its canonical values are, the other channel left alone.
void KeepNarrowed24(CommandContext& context, const std::string& inputName, SoundFile& sound, ChannelMap map,
                    std::uint64_t frames, Stream& output) {
  constexpr std::size_t kFrameBytes = 6;
  auto source = OpenFrames(context.files, inputName, sound, SampleWidth::Pcm24);
  std::vector<std::byte> in(kBlockValues * kFrameBytes);
  std::vector<std::int16_t> out(kBlockValues);
  for (std::uint64_t left = frames; left > 0;) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kBlockValues));
    const std::size_t got = source->Read(std::span(in).first(want * kFrameBytes)) / kFrameBytes;
    if (got < want) throw FileError("Cannot read", inputName, "the file changed while it was read");
    const auto written = std::span(out).first(got);
    NarrowChannel24(std::span<const std::byte>(in).first(got * kFrameBytes), map == ChannelMap::Right ? 1 : 0,
                    written);
    WriteSamples(output, written);
    left -= got;
  }
}

// Everything after "Enter File Names"; a refused input or output name is told before anything
// is written (FieldRefused).
Outcome ConvertNamed(CommandContext& context) {
  Host& host = context.host;
  // The input is the name in the form's input field, which "Input File" fills in.
  const std::string inputName = context.fileNames.m_inputName;
  const std::string outputName = context.shared.currentOutputName;
  if (inputName.empty())
    throw FieldRefused(CFileNamesDlg::kInputEdit, "No input file chosen: choose one with \"Input File\" first.");
  if (context.files.SameFile(inputName, outputName))
    throw FieldRefused(CFileNamesDlg::kOutputEdit,
                       "Cannot write '" + outputName + "': it is the input file; choose another output name.");
  ChooseFormat(outputName, context.output);

  // The header, its channel byte and rate, and n, the whole 16-bit values after it. The input
  // is read once, so a compressed one whose header states its length is decoded as it is
  // written; where its frames prove another number, it is opened again, counted.
  SoundFile sound;
  HeaderBlock header{};
  std::uint64_t n = 0;
  const auto open = [&](bool streamed) {
    OfField(CFileNamesDlg::kInputEdit, [&] {
      sound = streamed ? OpenSoundToStream(context.files, inputName) : OpenSound(context.files, inputName);
      header = ReadHeaderBlock(*sound.stream);
      n = ValuesAfterHeader(*sound.stream);
    });
  };
  open(true);
  const bool mono = ChannelByte(header) == 1;
  const std::uint32_t sampleRate = SampleRateOf(header);

  // The new layout: mono becomes stereo in the chosen one; anything else is taken as stereo
  // and keeps the chosen value of each whole frame. Leaving the form with Esc or Cancel ends the
  // run before the output exists.
  ChannelMap map = ChannelMap::Both;
  if (mono) {
    CMonoOrStereoDlg form;
    if (host.ShowModal(form) != ModalResult::Ok) return Outcome::Ended;
    map = MonoPlacementFromIndex(form.m_channelChoice);
  } else {
    CStereoToMonoDlg form;
    if (host.ShowModal(form) != ModalResult::Ok) return Outcome::Ended;
    map = StereoReductionFromIndex(form.m_channelChoice);
  }
  // The frames at another rate, where one is asked for or the format takes no other.
  const RatePlan rate = PlanRate(outputName, context.output, sampleRate);
  if (rate.notice) host.Notice(std::string(kAppTitle), *rate.notice);
  // Any output but the canonical 16-bit WAV of the input's rate moves frames through its encoder.
  const auto planOutput = [&] {
    return PlanOutput(outputName, context.output, WidthOfEncoding(sound.encoding), mono ? 2 : 1, rate.rate,
                      ResampledLength(mono ? n : n / 2, sampleRate, rate.rate) * (mono ? 4 : 2));
  };
  const auto fieldsFor = [&] { return HeaderFields(mono ? n * 4 : n / 2 * 2, ChannelLayout{mono ? 2 : 1, sampleRate}); };
  // A length not yet proven decides nothing that is said or refused before the output is
  // written: only the canonical output, which a longer writing overwrites whole, is streamed.
  if (sound.lengthUnchecked) {
    bool streams = false;
    try {
      streams = IsCanonical(planOutput()) && rate.rate == sampleRate;
      if (streams) fieldsFor().Check(outputName);
    } catch (const FileError&) {
      streams = false;
    }
    if (!streams) open(false);
  }

  std::unique_ptr<OutputFile> output;
  for (;;) {
    const std::uint64_t frames = mono ? n : n / 2;
    const SoundLayout layout = planOutput();
    if (!IsCanonical(layout) || rate.rate != sampleRate) {
      output.reset();
      if (layout.rf64) host.Notice(std::string(kAppTitle), Rf64Notice(outputName));
      return ConvertFrames(context, inputName, sound, outputName, layout, frames, map, sampleRate);
    }
    const HeaderFields fields = fieldsFor();
    fields.Check(outputName);

    // The output: the copied header with the new layout's fields, then the data block by block.
    if (!output) output = OfField(CFileNamesDlg::kOutputEdit, [&] { return context.files.CreateOutput(outputName); });
    output->Seek(0);
    output->Write(header);
    fields.Write(*output);
    output->Seek(WavHeader::kSize);
    try {
      if (!mono && map != ChannelMap::Mix && sound.plainLittleEndian &&
          WidthOfEncoding(sound.encoding) == SampleWidth::Pcm24) {
        KeepNarrowed24(context, inputName, sound, map, frames, *output);
      } else {
        MapBlocks(*sound.stream, inputName, map, mono, mono ? n : n / 2 * 2, *output);
      }
    } catch (const LengthMisstated&) {
      // What was written is no longer than the counted frames' output, which replaces it.
      open(false);
      continue;
    }
    output->Commit();
    return Outcome::Written;
  }
}

// File names: the form as its last use left it, its input preset from the file last chosen.
Outcome Convert(CommandContext& context) {
  CFileNamesDlg& names = context.fileNames;
  if (!context.shared.currentInputName.empty()) names.m_inputName = context.shared.currentInputName;
  return UntilAccepted(
      context.host, names, [&] { return context.host.ShowModal(names) == ModalResult::Ok; },
      [&] { return ConvertNamed(context); });
}

}  // namespace

Outcome OnConversion(CommandContext& context) {
  return Guarded(context.host, [&] { return Convert(context); });
}

}  // namespace beatloom
