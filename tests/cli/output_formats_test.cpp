// Outputs in every format written, by every command, from 16-bit, 24-bit and float inputs: each
// is read back by libsndfile and by ffprobe (and sox where it reads the format) with the format,
// channels, rate, frames and encoding it must have; a lossless one holds the frames of the same
// run written as WAV.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/run_cli.h"
#include "support/sound_values.h"
#include "support/run_shell.h"
#include "support/temp_folder.h"

namespace beatloom::test {
namespace {

constexpr int kRate = 48000;  // one that Opus takes
constexpr long kFrames = kRate / 4;

bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// What `command`, run in `folder` through the shell, printed on standard output and error.
std::string Output(const TempFolder& folder, const std::string& command) {
  return RunShell(command + " 2>&1", folder.path.string()).out;
}

using ReadBack = SoundValues;

ReadBack Read(const TempFolder& folder, const std::string& name) { return ReadSoundValues(folder.path / name); }

enum Width { k16, k24, kFloat };
const char* const kBits[] = {"16", "24", "float"};

struct Format {
  const char* extension;
  int container;  // as libsndfile reads it back; for WAV, that of a 16-bit output
  std::vector<int> encodings;  // for each Width; one for a lossy format
  const char* codec;  // ffprobe's codec: "pcm_" + le or be, or the lossy codec's name
  bool soxReads;
};

const Format kFormats[] = {
    {".wav", SF_FORMAT_WAV, {SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_FLOAT}, "le", true},
    {".flac", SF_FORMAT_FLAC, {SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_PCM_24}, "flac", true},
    {".aif", SF_FORMAT_AIFF, {SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_FLOAT}, "be", true},
    {".AIFF", SF_FORMAT_AIFF, {SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_FLOAT}, "be", true},
    {".w64", SF_FORMAT_W64, {SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_FLOAT}, "le", true},
    {".rf64", SF_FORMAT_RF64, {SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_FLOAT}, "le", true},
    {".caf", SF_FORMAT_CAF, {SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_FLOAT}, "be", true},
    {".au", SF_FORMAT_AU, {SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_FLOAT}, "be", true},
    {".oga", SF_FORMAT_OGG, {SF_FORMAT_VORBIS}, "vorbis", true},
    {".opus", SF_FORMAT_OGG, {SF_FORMAT_OPUS}, "opus", false},
    {".mp3", SF_FORMAT_MPEG, {SF_FORMAT_MPEG_LAYER_III}, "mp3", false},
};

struct Command {
  const char* name;
  std::vector<std::string> (*args)(const std::string& in, const std::string& out);
  int channels;
  long frames;
  bool keepsWidth;  // moves frames; the others compute 16-bit values
};

const Command kCommands[] = {
    {"convert", [](const std::string& in, const std::string& out) { return std::vector<std::string>{"convert", in, out}; },
     2, kFrames, true},
    {"sequence",
     [](const std::string& in, const std::string& out) { return std::vector<std::string>{"sequence", in, in, out}; }, 1,
     2 * kFrames, true},
    {"gate",
     [](const std::string& in, const std::string& out) {
       return std::vector<std::string>{"gate", in, in, out, "--envelope", "square"};
     },
     1, kFrames, false},
    {"rhythm", [](const std::string& in, const std::string& out) { return std::vector<std::string>{"rhythm", in, out}; },
     1, 5 * kFrames, false},
};

// ffprobe's codec for an encoding: pcm_s16le and the like, FLAC and the lossy codecs by name.
std::string Codec(const Format& format, int encoding) {
  const std::string codec = format.codec;
  if (codec != "le" && codec != "be") return codec;
  return std::string("pcm_") + (encoding == SF_FORMAT_FLOAT ? "f32" : encoding == SF_FORMAT_PCM_24 ? "s24" : "s16") +
         codec;
}

TEST(OutputFormats, EveryExtensionEveryCommandEveryEncodingReadsBackAsWritten) {
  if (!Installed("sox") || !Installed("ffprobe")) GTEST_SKIP() << "sox and ffprobe are needed";
  TempFolder folder;
  const char* const inputs[] = {"in16.wav", "in24.wav", "infloat.wav"};
  const std::string make = "sox -n -r " + std::to_string(kRate) + " -c 1 ";
  ASSERT_EQ(Output(folder, make + "-b 16 in16.wav synth 0.25 sine 440 gain -3"), "");
  ASSERT_EQ(Output(folder, make + "-b 24 in24.wav synth 0.25 sine 440 gain -3"), "");
  ASSERT_EQ(Output(folder, make + "-e floating-point -b 32 infloat.wav synth 0.25 sine 440 gain -3"), "");

  std::map<std::string, ReadBack> references;  // the same runs written as WAV, by their arguments
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.name);
    for (int width : {k16, k24, kFloat}) {
      SCOPED_TRACE(inputs[width]);
      for (const Format& format : kFormats) {
        SCOPED_TRACE(format.extension);
        const bool lossy = format.encodings.size() == 1;
        const int encoding = lossy ? format.encodings[0] : format.encodings[command.keepsWidth ? width : k16];
        const std::string out = std::string(command.name) + "-" + inputs[width] + format.extension;
        const CliResult run = RunCli(command.args(inputs[width], out), folder.path.string());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");

        const ReadBack back = Read(folder, out);
        // WAVE_FORMAT_EXTENSIBLE for 24-bit PCM; 16-bit and float WAV take the plain layout.
        const int container = format.container == SF_FORMAT_WAV && encoding == SF_FORMAT_PCM_24 ? SF_FORMAT_WAVEX
                                                                                                   : format.container;
        EXPECT_EQ(back.format, container | encoding);
        EXPECT_EQ(back.channels, command.channels);
        EXPECT_EQ(back.rate, kRate);
        EXPECT_EQ(static_cast<long>(back.values.size()), command.frames * command.channels);

        const std::string probe = Output(folder, "ffprobe -v error -show_entries stream=codec_name,channels,sample_rate "
                                                 "-of compact=p=0:nk=1 '" + out + "'");
        EXPECT_EQ(probe, Codec(format, encoding) + "|" + std::to_string(kRate) + "|" +
                             std::to_string(command.channels) + "\n");
        if (format.soxReads) {
          EXPECT_EQ(Output(folder, "sox -V2 '" + out + "' -n"), "");
        }
        if (lossy) continue;

        // Frame for frame the run written as WAV, at the width this output holds.
        auto args = command.args(inputs[width], "reference.wav");
        if (command.keepsWidth) {
          args.push_back("--bits");
          args.push_back(encoding == SF_FORMAT_PCM_24 ? "24" : kBits[width]);
        }
        std::string key;
        for (const auto& arg : args) key += arg + " ";
        if (!references.contains(key)) {
          ASSERT_EQ(RunCli(args, folder.path.string()).status, 0);
          references[key] = Read(folder, "reference.wav");
        }
        EXPECT_TRUE(back.values == references[key].values) << "not the frames of " << key;
      }
    }
  }
}

// Whole numbers as libsndfile reads them, full scale 2^31.
std::vector<int> Ints(const TempFolder& folder, const std::string& name) {
  SF_INFO info{};
  SNDFILE* file = sf_open((folder.path / name).c_str(), SFM_READ, &info);
  EXPECT_NE(file, nullptr) << name;
  if (!file) return {};
  std::vector<int> values(static_cast<std::size_t>(info.frames * info.channels));
  EXPECT_EQ(sf_readf_int(file, values.data(), info.frames), info.frames);
  sf_close(file);
  return values;
}

TEST(OutputFormats, TwentyFourBitsMoveValueForValue) {
  if (!Installed("sox") || !Installed("flac")) GTEST_SKIP() << "sox and flac are needed";
  TempFolder folder;
  ASSERT_EQ(Output(folder, "sox -n -r 44100 -c 1 -b 24 in24.wav synth 0.5 sine 440 gain -1"), "");
  ASSERT_EQ(Output(folder, "sox -n -r 44100 -c 2 -b 24 stereo24.wav synth 0.5 sine 440 sine 660 gain -1"), "");
  ASSERT_EQ(Output(folder, "sox -n -r 44100 -c 1 -b 16 in16.wav synth 0.5 sine 330 gain -1"), "");
  const std::vector<int> in = Ints(folder, "in24.wav");

  ASSERT_EQ(RunCli({"convert", "in24.wav", "out.wav"}, folder.path.string()).status, 0);
  EXPECT_NE(Output(folder, "soxi out.wav").find("Sample Encoding: 24-bit Signed Integer PCM"), std::string::npos);
  const std::vector<int> stereo = Ints(folder, "out.wav");
  ASSERT_EQ(stereo.size(), 2 * in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    ASSERT_EQ(stereo[2 * i], in[i]) << i;
    ASSERT_EQ(stereo[2 * i + 1], in[i]) << i;
  }

  ASSERT_EQ(RunCli({"convert", "stereo24.wav", "left.flac"}, folder.path.string()).status, 0);
  const std::vector<int> both = Ints(folder, "stereo24.wav");
  const std::vector<int> left = Ints(folder, "left.flac");
  ASSERT_EQ(left.size() * 2, both.size());
  for (std::size_t i = 0; i < left.size(); ++i) ASSERT_EQ(left[i], both[2 * i]) << i;

  // The right channel, and the mix: the mean of the two 24-bit values rounded half away from zero.
  ASSERT_EQ(RunCli({"convert", "stereo24.wav", "right.flac", "--channels", "right"}, folder.path.string()).status, 0);
  ASSERT_EQ(RunCli({"convert", "stereo24.wav", "mix.wav", "--channels", "mix"}, folder.path.string()).status, 0);
  const std::vector<int> right = Ints(folder, "right.flac");
  const std::vector<int> mix = Ints(folder, "mix.wav");
  ASSERT_EQ(right.size(), left.size());
  ASSERT_EQ(mix.size(), left.size());
  for (std::size_t i = 0; i < right.size(); ++i) {
    ASSERT_EQ(right[i], both[2 * i + 1]) << i;
    const long sum = (both[2 * i] >> 8) + (both[2 * i + 1] >> 8);
    ASSERT_EQ(mix[i] >> 8, sum >= 0 ? (sum + 1) / 2 : -((1 - sum) / 2)) << i;
  }

  ASSERT_EQ(RunCli({"sequence", "in24.wav", "in24.wav", "joined.flac"}, folder.path.string()).status, 0);
  EXPECT_EQ(std::system(("flac -s -t '" + (folder / "joined.flac") + "'").c_str()), 0);
  std::vector<int> twice = in;
  twice.insert(twice.end(), in.begin(), in.end());
  EXPECT_TRUE(Ints(folder, "joined.flac") == twice);

  // 16 bits joined to 24 are the same values, eight bits lower.
  ASSERT_EQ(RunCli({"sequence", "in16.wav", "in24.wav", "mixed.wav"}, folder.path.string()).status, 0);
  std::vector<int> mixed = Ints(folder, "in16.wav");
  mixed.insert(mixed.end(), in.begin(), in.end());
  EXPECT_TRUE(Ints(folder, "mixed.wav") == mixed);
  EXPECT_NE(Output(folder, "soxi mixed.wav").find("24-bit Signed Integer PCM"), std::string::npos);

  // Asked for 16 bits, the canonical file of the values every command reads.
  ASSERT_EQ(RunCli({"convert", "in24.wav", "sixteen.wav", "--bits", "16"}, folder.path.string()).status, 0);
  EXPECT_EQ(folder.Get("sixteen.wav").size(), 44 + 4 * in.size());
}

// The same input gives the same bytes: no float output holds a PEAK chunk, whose field is the
// time it was written.
TEST(OutputFormats, FloatOutputsHoldNoTimeOfWriting) {
  if (!Installed("sox")) GTEST_SKIP() << "sox is needed";
  TempFolder folder;
  ASSERT_EQ(Output(folder, "sox -n -r 22050 -c 1 -e floating-point -b 32 float.wav synth 0.25 sine 440"), "");
  for (const char* out : {"out.wav", "out.aiff", "out.caf", "out.w64", "out.rf64"}) {
    SCOPED_TRACE(out);
    ASSERT_EQ(RunCli({"convert", "float.wav", out}, folder.path.string()).status, 0);
    const std::vector<std::uint8_t> bytes = folder.Get(out);
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), std::begin("PEAK"), std::end("PEAK") - 1), bytes.end());
  }
}

std::uint32_t Le32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t k = 4; k-- > 0;) value = value << 8 | bytes[at + k];
  return value;
}

// Where the chunk `tag` of a RIFF or RF64 file begins, if it comes before "data".
std::optional<std::size_t> ChunkAt(const std::vector<std::uint8_t>& bytes, const std::string& tag) {
  for (std::size_t at = 12; at + 8 <= bytes.size(); at += 8 + (Le32(bytes, at + 4) + 1) / 2 * 2) {
    const std::string found(reinterpret_cast<const char*>(bytes.data() + at), 4);
    if (found == tag) return at;
    if (found == "data") break;
  }
  return std::nullopt;
}

// Float and double WAV and RF64, from mono and from stereo, are the plain IEEE-float layout (an
// 18-byte "fmt " of format 3 with cbSize 0, and a "fact" of the frames), which sox and ffprobe
// read without a word, and hold the input's values as they are.
TEST(OutputFormats, FloatWavAndRf64AreThePlainIeeeFloatLayout) {
  if (!Installed("sox") || !Installed("ffprobe")) GTEST_SKIP() << "sox and ffprobe are needed";
  TempFolder folder;
  struct Kind {
    const char* bits;
    int encoding;
    const char* codec;
  };
  for (const Kind& kind : {Kind{"32", SF_FORMAT_FLOAT, "pcm_f32le"}, Kind{"64", SF_FORMAT_DOUBLE, "pcm_f64le"}}) {
    for (int channels : {1, 2}) {
      const std::string in = "in" + std::string(kind.bits) + "-" + std::to_string(channels) + ".wav";
      SCOPED_TRACE(in);
      ASSERT_EQ(Output(folder, "sox -n -r 22050 -e floating-point -b " + std::string(kind.bits) + " -c " +
                                   std::to_string(channels) + " " + in + " synth 0.25 sine 440 sine 660 gain -2"),
                "");
      const ReadBack input = Read(folder, in);
      // convert: a mono input to both channels, a stereo one to its left.
      const std::size_t outChannels = channels == 1 ? 2 : 1;
      std::vector<double> expected;
      for (std::size_t i = 0; i < input.values.size(); i += static_cast<std::size_t>(channels))
        expected.insert(expected.end(), outChannels, input.values[i]);
      for (const auto& [extension, container] :
           {std::pair{".wav", SF_FORMAT_WAV}, std::pair{".rf64", SF_FORMAT_RF64}}) {
        SCOPED_TRACE(extension);
        const std::string out = "out" + std::string(extension);
        ASSERT_EQ(RunCli({"convert", in, out}, folder.path.string()).status, 0);
        const ReadBack back = Read(folder, out);
        EXPECT_EQ(back.format, container | kind.encoding);
        EXPECT_TRUE(back.values == expected);

        const std::vector<std::uint8_t> bytes = folder.Get(out);
        const std::optional<std::size_t> fmt = ChunkAt(bytes, "fmt "), fact = ChunkAt(bytes, "fact");
        ASSERT_TRUE(fmt && fact);
        EXPECT_EQ(Le32(bytes, *fmt + 4), 18u);
        EXPECT_EQ(bytes[*fmt + 8] | bytes[*fmt + 9] << 8, 3);
        EXPECT_EQ(bytes[*fmt + 24] | bytes[*fmt + 25] << 8, 0);  // cbSize
        EXPECT_EQ(Le32(bytes, *fact + 8), expected.size() / outChannels);
        EXPECT_EQ(Output(folder, "sox -V2 " + out + " -n"), "");
        EXPECT_EQ(Output(folder, "ffprobe -v error -show_entries stream=codec_name -of compact=p=0:nk=1 " + out),
                  std::string(kind.codec) + "\n");
      }
    }
  }
}

TEST(OutputFormats, WhatCannotBeWrittenIsRefusedByNameBeforeAnythingIsRead) {
  TempFolder folder;
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"convert", "missing.wav", "out.xyz"},
       "Beatloom: Cannot write 'out.xyz': its extension names no format Beatloom writes (.wav, .flac, .aiff, .aif, "
       ".w64, .rf64, .caf, .au, .ogg, .oga, .opus, .mp3)\n"},
      {{"sequence", "missing.wav", "missing.wav", "out.m4a"},
       "Beatloom: Cannot write 'out.m4a': its extension names no format Beatloom writes (.wav, .flac, .aiff, .aif, "
       ".w64, .rf64, .caf, .au, .ogg, .oga, .opus, .mp3)\n"},
      {{"rhythm", "missing.wav", "beats.txt"},
       "Beatloom: Cannot write 'beats.txt': its extension names no format Beatloom writes (.wav, .flac, .aiff, .aif, "
       ".w64, .rf64, .caf, .au, .ogg, .oga, .opus, .mp3)\n"},
  };
  for (const Case& c : cases) {
    const CliResult run = RunCli(c.args, folder.path.string());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_TRUE(folder.Names().empty());

  if (!Installed("sox")) GTEST_SKIP() << "sox is needed";
  ASSERT_EQ(Output(folder, "sox -n -r 44100 -c 1 -b 24 in.wav synth 0.1 sine 440 gain -1"), "");
  const CliResult thirtyTwo = RunCli({"convert", "in.wav", "out.flac", "--bits", "32"}, folder.path.string());
  EXPECT_EQ(thirtyTwo.status, 1);
  EXPECT_EQ(thirtyTwo.err, "Beatloom: Cannot write 'out.flac': FLAC cannot hold the samples --bits asks for\n");
  // The rhythm counts the beat's own frames, so it does not resample: a rate Opus does not take is
  // refused (convert resamples it instead).
  const CliResult opus = RunCli({"rhythm", "in.wav", "out.opus"}, folder.path.string());
  EXPECT_EQ(opus.status, 1);
  EXPECT_EQ(opus.err,
            "Beatloom: Cannot write 'out.opus': Opus takes only 8000, 12000, 16000, 24000 or 48000 Hz, and the sound "
            "is 44100 Hz\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"in.wav"});

  // --format over the extension.
  ASSERT_EQ(RunCli({"convert", "in.wav", "out.bin", "--format", "FLAC"}, folder.path.string()).status, 0);
  EXPECT_EQ(Read(folder, "out.bin").format, SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
}

// The same input and options give the same bytes on every run, in every format: no time of
// writing, no serial number picked at random.
TEST(OutputFormats, TheSameRunGivesTheSameBytesInEveryFormat) {
  if (!Installed("sox")) GTEST_SKIP() << "sox is needed";
  TempFolder folder;
  ASSERT_EQ(Output(folder, "sox -n -r 48000 -c 1 -b 16 in.wav synth 0.5 sine 440 gain -3"), "");
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.extension);
    const std::string first = std::string("first") + format.extension, again = std::string("again") + format.extension;
    ASSERT_EQ(RunCli({"convert", "in.wav", first}, folder.path.string()).status, 0);
    ASSERT_EQ(RunCli({"convert", "in.wav", again}, folder.path.string()).status, 0);
    EXPECT_TRUE(folder.Get(first) == folder.Get(again));
  }
}

// An output of no sound, in every format: a file that libsndfile and the format's second reader
// open, holding no frame; where the format's readers refuse every file of no sound (MP3, Opus),
// the run fails by name and leaves what was there. The gate then says the size of the file made.
TEST(OutputFormats, AnOutputOfNoSoundIsAFileItsReadersOpenOrNone) {
  if (!Installed("sox") || !Installed("ffprobe") || !Installed("flac")) GTEST_SKIP() << "sox, ffprobe and flac are needed";
  TempFolder folder;
  ASSERT_EQ(Output(folder, "sox -n -r 48000 -c 1 -b 16 empty.wav trim 0 0"), "");
  ASSERT_EQ(Output(folder, "sox -n -r 48000 -c 1 -b 16 tone.wav synth 0.25 sine 440 gain -3"), "");
  for (const Format& format : kFormats) {
    const std::string extension = format.extension;
    SCOPED_TRACE(extension);
    const bool refused = extension == ".mp3" || extension == ".opus";
    // convert of an empty file, and a gate that completes no opening.
    const std::pair<std::vector<std::string>, int> runs[] = {
        {{"convert", "empty.wav", "convert" + extension}, 2},
        {{"gate", "tone.wav", "tone.wav", "gate" + extension, "--threshold", "32750", "--envelope", "triangular"}, 1},
    };
    for (const auto& [args, channels] : runs) {
      const std::string out = args[args.size() - (args[0] == "gate" ? 5 : 1)];
      folder.Put(out, Bytes{1, 2, 3});
      const CliResult run = RunCli(args, folder.path.string());
      if (refused) {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "Beatloom: Cannot write '" + out + "': there is no sound to write, and an " +
                               (extension == ".mp3" ? "MP3" : "Opus") + " file cannot be read without some\n");
        EXPECT_EQ(folder.Get(out), (Bytes{1, 2, 3}));
        continue;
      }
      ASSERT_EQ(run.status, 0) << run.err;
      const ReadBack back = Read(folder, out);
      EXPECT_EQ(back.channels, channels);
      EXPECT_EQ(back.rate, 48000);
      EXPECT_TRUE(back.values.empty());
      // The second reader: ffprobe, but sox for Wave64, whose every empty file ffprobe refuses
      // (sox's own too); FLAC's own test besides.
      if (extension == ".w64") {
        EXPECT_EQ(Output(folder, "sox -V2 '" + out + "' -n"), "");
      } else {
        EXPECT_EQ(Output(folder, "ffprobe -v error '" + out + "' >/dev/null; echo $?"), "0\n");
      }
      if (extension == ".flac") {
        EXPECT_EQ(std::system(("flac -s -t '" + (folder / out) + "' 2>/dev/null").c_str()), 0);
      }
      if (args[0] == "gate" && extension != ".wav") {
        EXPECT_NE(run.out.find("\n" + std::to_string(folder.Get(out).size()) + " bytes in file.\n"), std::string::npos)
            << run.out;
      }
    }
  }
}

// --quality is libsndfile's: a lossy file's quality (1 best), FLAC's compression (1 smallest).
TEST(OutputFormats, QualityIsTheEncodersOwnScale) {
  if (!Installed("sox")) GTEST_SKIP() << "sox is needed";
  TempFolder folder;
  ASSERT_EQ(Output(folder, "sox -n -r 48000 -c 1 -b 16 in.wav synth 0.5 pinknoise gain -3"), "");
  const auto size = [&](const char* name, const char* quality) {
    EXPECT_EQ(RunCli({"convert", "in.wav", name, "--quality", quality}, folder.path.string()).status, 0);
    return folder.Get(name).size();
  };
  EXPECT_GT(size("best.oga", "1"), size("least.oga", "0"));
  EXPECT_GT(size("best.mp3", "1"), size("least.mp3", "0"));
  EXPECT_LT(size("smallest.flac", "1"), size("fastest.flac", "0"));

  // Where it cannot change the output, a warning, and the run goes on.
  const CliResult wav = RunCli({"convert", "in.wav", "out.wav", "--quality", "1"}, folder.path.string());
  EXPECT_EQ(wav.status, 0);
  EXPECT_EQ(wav.err, "Beatloom: --quality cannot change the run: WAV takes no quality.\n");
  const CliResult mp3 = RunCli({"sequence", "in.wav", "in.wav", "out.mp3", "--bits", "24"}, folder.path.string());
  EXPECT_EQ(mp3.status, 0);
  EXPECT_EQ(mp3.err, "Beatloom: --bits cannot change the run: MP3 keeps no bits of its own.\n");
}

}  // namespace
}  // namespace beatloom::test
