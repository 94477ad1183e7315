#include "sequence/sequence.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include "wav/header_block.h"
#include "wav/header_fields.h"
#include "read/resampled_frames.h"
#include "read/decoded_stream.h"
#include "read/sound_output.h"
#include "read/sound_reader.h"
#include "wav/wav_header.h"
#include "resources/strings.h"

namespace beatloom {
namespace {

std::string ChannelWord(const HeaderBlock& header) { return ChannelByte(header) == 1 ? "mono" : "stereo"; }

// How fast a file of `own` rate plays at `rate`: "twice its speed", "half its speed", "0.919
// times its speed".
std::string Speed(std::uint32_t rate, std::uint32_t own) {
  if (rate == 2 * std::uint64_t{own}) return "twice its speed";
  if (2 * std::uint64_t{rate} == own) return "half its speed";
  char text[32];
  const double factor = static_cast<double>(rate) / own;
  return std::string(text, std::to_chars(text, text + sizeof text, factor, std::chars_format::general, 3).ptr) +
         " times its speed";
}

// Files of other channel counts cannot be one stream of frames; another rate joins, as the
// first file's, with a warning.
void CheckJoinable(const std::string& firstName, const HeaderBlock& first, const std::string& name,
                   const HeaderBlock& own, std::vector<std::string>& rateWarnings) {
  if (ChannelByte(own) != ChannelByte(first))
    throw FileError("Cannot join", name,
                    "it is " + ChannelWord(own) + " and '" + firstName + "' is " + ChannelWord(first));
  if (SampleRateOf(own) != SampleRateOf(first))
    rateWarnings.push_back("'" + name + "' is " + std::to_string(SampleRateOf(own)) + " Hz: joined at " +
                           std::to_string(SampleRateOf(first)) + " Hz without resampling, so it plays at " +
                           Speed(SampleRateOf(first), SampleRateOf(own)) + ".");
}

// Each file chosen, in the order chosen, as if added alone. The dialog is shown even when the
// list is full; the picks past its end are then ignored.
Outcome AddFile(CommandContext& context) {
  SharedState& shared = context.shared;
  for (const std::string& path : context.host.BrowseWavFiles("Add File")) {
    if (shared.sequenceCount >= SharedState::kSequenceSlots) break;
    // The file added last is the next command's input.
    shared.currentInputName = path;
    context.host.DrawText(kSequenceTextX, shared.sequenceTextY, path);
    shared.sequenceTextY += kSequenceLineHeight;
    shared.sequenceNames[shared.sequenceCount++] = path;
  }
  return Outcome::NotWritten;
}

// Every input's frames, at the output's width, straight into its encoder; those of another rate
// than the output's (`rates`, each input's as the join takes it) resampled to it.
void JoinFrames(CommandContext& context, const std::vector<std::string>& names, std::vector<SoundFile>& sounds,
                const std::vector<std::uint64_t>& frames, const std::vector<std::uint32_t>& rates, OutputFile& output,
                const SoundLayout& layout) {
  SoundWriter writer(output, layout, context.output.quality);
  const auto copy = [](auto in, auto out) { std::copy(in.begin(), in.end(), out.begin()); };
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    auto source = OpenFrames(context.files, names[i], sounds[i], layout.width);
    const bool resampled = rates[i] != layout.sampleRate;
    if (resampled)
      source = ResampledFrames(std::move(source), names[i], layout.channels, frames[i], rates[i], layout.sampleRate,
                               layout.width);
    WithSampleKind(sounds[i], layout, !resampled, [&](auto kind) {
      MoveFrames<decltype(kind)>(*source, writer, names[i], layout.channels, layout.channels,
                                 ResampledLength(frames[i], rates[i], layout.sampleRate), copy);
    });
    source.reset();
    sounds[i].stream.reset();
  }
  writer.Close();
  output.Commit();
}

// Every listed file into `outputName`.
Outcome Join(CommandContext& context, const std::vector<std::string>& names, const std::string& outputName) {
  ChooseFormat(outputName, context.output);
  const auto createOutput = [&] { return context.files.CreateOutput(outputName); };

  // Every listed file is opened and measured before anything is written. Each is read once, so
  // a compressed one whose header states its length is decoded as it is written; where the
  // frames of one prove another number, every one is opened again, counted.
  std::vector<SoundFile> sounds;
  std::vector<std::uint64_t> dataBytes;
  HeaderBlock header{};
  std::uint64_t total = 0;  // 16-bit values
  std::vector<std::string> rateWarnings;
  std::vector<std::uint32_t> ownRates;
  SampleWidth widest = SampleWidth::Pcm16;
  const auto open = [&](bool streamed) {
    sounds.clear(), dataBytes.clear(), rateWarnings.clear(), ownRates.clear();
    total = 0;
    widest = SampleWidth::Pcm16;
    for (const auto& name : names) {
      sounds.push_back(streamed ? OpenSoundToStream(context.files, name) : OpenSound(context.files, name));
      Stream& input = *sounds.back().stream;
      HeaderBlock own = ReadHeaderBlock(input);
      if (sounds.size() == 1) header = own;
      CheckJoinable(names.front(), header, name, own, rateWarnings);
      // Whole frames only: a half frame copied would swap the channels of every later file.
      const std::uint64_t channels = ChannelByte(own) == 1 ? 1 : 2;
      const std::uint64_t values = ValuesAfterHeader(input) / channels * channels;
      ownRates.push_back(SampleRateOf(own));
      dataBytes.push_back(values * 2);
      total += values;
      widest = std::max(widest, WidthOfEncoding(sounds.back().encoding));
    }
  };
  open(true);

  // Each input is taken at the first one's rate, or at its own where the join resamples them;
  // the output is at the rate asked for, or the first one's, or the one its format takes.
  const int channels = ChannelByte(header) == 1 ? 1 : 2;
  const RatePlan rate = PlanRate(outputName, context.output, SampleRateOf(header));
  if (rate.notice) context.host.Notice(std::string(kAppTitle), *rate.notice);
  std::uint64_t dataSize = 0;
  std::vector<std::uint64_t> frames;
  std::vector<std::uint32_t> rates;
  bool resampled = false;
  const auto plan = [&] {
    if (context.output.resample) rateWarnings.clear();
    dataSize = total * 2;
    frames.clear(), rates.clear();
    std::uint64_t framesWritten = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      frames.push_back(dataBytes[i] / 2 / static_cast<std::uint64_t>(channels));
      rates.push_back(context.output.resample ? ownRates[i] : SampleRateOf(header));
      framesWritten += ResampledLength(frames.back(), rates.back(), rate.rate);
    }
    resampled = std::any_of(rates.begin(), rates.end(), [&](std::uint32_t own) { return own != rate.rate; });
    if (resampled) dataSize = framesWritten * static_cast<std::uint64_t>(channels) * 2;
    return PlanOutput(outputName, context.output, widest, channels, rate.rate, dataSize);
  };
  // A length not yet proven decides nothing that is said or refused before the output is
  // written: only the canonical output, which a longer writing overwrites whole, is streamed.
  if (std::any_of(sounds.begin(), sounds.end(), [](const SoundFile& sound) { return sound.lengthUnchecked; })) {
    bool streams = false;
    try {
      streams = IsCanonical(plan()) && !resampled;
      if (streams) HeaderFields(dataSize).Check(outputName);
    } catch (const FileError&) {
      streams = false;
    }
    if (!streams) open(false);
  }

  std::unique_ptr<OutputFile> output;
  for (;;) {
    // Any output but the canonical 16-bit WAV of the inputs' own rate joins frames through its
    // encoder.
    const SoundLayout layout = plan();
    if (!IsCanonical(layout) || resampled) {
      output.reset();
      if (layout.rf64) context.host.Notice(std::string(kAppTitle), Rf64Notice(outputName));
      JoinFrames(context, names, sounds, frames, rates, *createOutput(), layout);
      break;
    }
    const HeaderFields fields(dataSize);
    fields.Check(outputName);

    // The first header, then each file's data after its own 44 bytes. The joined file
    // replaces its target only once every input has been read, so the output may be one of them.
    if (!output) output = createOutput();
    output->Seek(0);
    output->Write(header);
    try {
      for (std::size_t i = 0; i < sounds.size(); ++i) {
        if (output->CopyFrom(*sounds[i].stream, dataBytes[i]) < dataBytes[i])
          throw FileError("Cannot read", names[i], "the file changed while it was read");
        sounds[i].stream.reset();
      }
    } catch (const LengthMisstated&) {
      // What was written is no longer than the counted files' output, which replaces it.
      open(false);
      continue;
    }

    // The sizes of the joined data.
    fields.Write(*output);
    output->Commit();
    break;
  }

  // The result line, then what was joined at another rate than its own.
  context.host.DrawText(200, 200, "Process complete.");
  for (const std::string& warning : rateWarnings) context.host.Notice(std::string(kAppTitle), warning);
  return Outcome::Written;
}

Outcome CreateFile(CommandContext& context) {
  SharedState& shared = context.shared;
  const std::vector<std::string> names(shared.sequenceNames.begin(),
                                       shared.sequenceNames.begin() + shared.sequenceCount);

  // Joining needs two names.
  if (names.size() < 2) {
    shared.sequenceCount = 0;
    const std::string listed = names.empty() ? "No file is listed" : "Only one file was listed, and the list is empty now";
    context.host.Notice(std::string(kAppTitle),
                        listed + ". \"Create File\" joins two or more files added with \"Add File\".");
    return Outcome::NotWritten;
  }

  // The output's name. The list stays for another try when the user cancels here, keeps an
  // existing file, or the output cannot be made or written (a full disk, a folder that refuses
  // it); from the confirmed name on it is emptied otherwise, so that it is empty at every other
  // end, a listed file that cannot be read included.
  auto outputName = context.host.BrowseSaveWav("Create File");
  if (!outputName) return Outcome::NotWritten;
  shared.sequenceCount = 0;
  try {
    return Join(context, names, *outputName);
  } catch (const FileError& error) {
    if (error.path() == *outputName) shared.sequenceCount = static_cast<int>(names.size());
    throw;
  } catch (const CommandAbandoned&) {
    shared.sequenceCount = static_cast<int>(names.size());
    throw;
  }
}

}  // namespace

Outcome OnAddFile(CommandContext& context) {
  return Guarded(context.host, [&] { return AddFile(context); });
}

Outcome OnCreateFile(CommandContext& context) {
  return Guarded(context.host, [&] { return CreateFile(context); });
}

}  // namespace beatloom
