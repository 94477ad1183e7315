#include "sequence/sequence.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include "wav/header_block.h"
#include "wav/header_fields.h"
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

Outcome AddFile(CommandContext& context) {
  SharedState& shared = context.shared;
  // The dialog is shown even when the list is full; the pick is then ignored.
  auto path = context.host.BrowseWav("Add File");
  if (!path || shared.sequenceCount >= SharedState::kSequenceSlots) return Outcome::NotWritten;
  // The file added last is the next command's input.
  shared.currentInputName = *path;
  context.host.DrawText(kSequenceTextX, shared.sequenceTextY, *path);
  shared.sequenceTextY += kSequenceLineHeight;
  shared.sequenceNames[shared.sequenceCount++] = *path;
  return Outcome::NotWritten;
}

// Every input's frames, at the output's width, straight into its encoder.
void JoinFrames(CommandContext& context, const std::vector<std::string>& names, std::vector<SoundFile>& sounds,
                const std::vector<std::uint64_t>& frames, OutputFile& output, const SoundLayout& layout) {
  SoundWriter writer(output, layout, context.output.quality);
  const auto copy = [](auto in, auto out) { std::copy(in.begin(), in.end(), out.begin()); };
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    auto source = OpenFrames(context.files, names[i], sounds[i], layout.width);
    WithSampleKind(sounds[i], layout, true, [&](auto kind) {
      MoveFrames<decltype(kind)>(*source, writer, names[i], layout.channels, layout.channels, frames[i], copy);
    });
    source.reset();
    sounds[i].stream.reset();
  }
  writer.Close();
  output.Commit();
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

  // The output's name. The list stays for another try when the user cancels here or keeps an
  // existing file; from the confirmed name on it is emptied, so that it is empty at every other
  // end, whatever happens below.
  auto outputName = context.host.BrowseSaveWav("Create File");
  if (!outputName) return Outcome::NotWritten;
  shared.sequenceCount = 0;
  ChooseFormat(*outputName, context.output);
  // A No to replacing an existing file keeps the list for another try, as a cancel does.
  const auto createOutput = [&] {
    try {
      return context.files.CreateOutput(*outputName);
    } catch (const CommandAbandoned&) {
      shared.sequenceCount = static_cast<int>(names.size());
      throw;
    }
  };

  // Every listed file is opened and measured before anything is written.
  std::vector<SoundFile> sounds;
  std::vector<std::uint64_t> dataBytes;
  HeaderBlock header{};
  std::uint64_t total = 0;  // 16-bit values
  std::vector<std::string> rateWarnings;
  SampleWidth widest = SampleWidth::Pcm16;
  for (const auto& name : names) {
    sounds.push_back(OpenSound(context.files, name));
    Stream& input = *sounds.back().stream;
    HeaderBlock own = ReadHeaderBlock(input);
    if (sounds.size() == 1) header = own;
    CheckJoinable(names.front(), header, name, own, rateWarnings);
    const std::uint64_t values = ValuesAfterHeader(input);
    dataBytes.push_back(values * 2);
    total += values;
    widest = std::max(widest, WidthOfEncoding(sounds.back().encoding));
  }
  const std::uint64_t dataSize = total * 2;

  // Any output but the canonical 16-bit WAV joins frames through its encoder.
  const int channels = ChannelByte(header) == 1 ? 1 : 2;
  const SoundLayout layout = PlanOutput(*outputName, context.output, widest, channels, SampleRateOf(header), dataSize);
  if (!IsCanonical(layout)) {
    if (layout.rf64) context.host.Notice(std::string(kAppTitle), Rf64Notice(*outputName));
    std::vector<std::uint64_t> frames;
    for (const std::uint64_t bytes : dataBytes) frames.push_back(bytes / 2 / static_cast<std::uint64_t>(channels));
    JoinFrames(context, names, sounds, frames, *createOutput(), layout);
  } else {
    const HeaderFields fields(dataSize);
    fields.Check(*outputName);

    // The first header, then each file's data after its own 44 bytes. The joined file
    // replaces its target only once every input has been read, so the output may be one of them.
    const std::unique_ptr<OutputFile> output = createOutput();
    output->Write(header);
    for (std::size_t i = 0; i < sounds.size(); ++i) {
      if (output->CopyFrom(*sounds[i].stream, dataBytes[i]) < dataBytes[i])
        throw FileError("Cannot read", names[i], "the file changed while it was read");
      sounds[i].stream.reset();
    }

    // The sizes of the joined data.
    fields.Write(*output);
    output->Commit();
  }

  // The result line, then what was joined at another rate than its own.
  context.host.DrawText(200, 200, "Process complete.");
  for (const std::string& warning : rateWarnings) context.host.Notice(std::string(kAppTitle), warning);
  return Outcome::Written;
}

}  // namespace

Outcome OnAddFile(CommandContext& context) {
  return Guarded(context.host, [&] { return AddFile(context); });
}

Outcome OnCreateFile(CommandContext& context) {
  return Guarded(context.host, [&] { return CreateFile(context); });
}

}  // namespace beatloom
