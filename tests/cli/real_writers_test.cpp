// Files as other programs write them, through every command: each output is read back by sox
// without a warning and by libsndfile, with the layout and length it must have, and is byte for
// byte that of the same run on the canonical file of what libsndfile decodes of the input (for
// 16-bit inputs, also on the canonical file sox makes of it). Files whose header does not know
// or overstates their length read as the frames that decode.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace beatloom::test {
namespace {

constexpr long kRate = 22050;
constexpr long kFrames = kRate / 2;  // half a second

bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs `command` in `folder` through the shell; true when it succeeded.
bool Shell(const TempFolder& folder, const std::string& command) {
  return std::system(("cd '" + folder.path.string() + "' && " + command).c_str()) == 0;
}

struct Writer {
  const char* name;  // the file it writes, in the test's folder
  const char* program;
  std::string command;
  int channels;
  bool sixteenBit;  // sox's 16-bit copy of it is the canonical file the commands must treat alike
  long rate = kRate;
  // The frames that must decode; 0 for as many as libsndfile decodes.
  long frames = kFrames;
  // What its header announces where fewer frames are there: `info` warns of it.
  long announced = 0;
  // The file whose frames libsndfile decodes as this one's, where it reads none of this one.
  const char* decodedAs = nullptr;
};

const std::string kFfmpeg = "ffmpeg -nostdin -v error -f lavfi -i sine=f=440:d=0.5:sample_rate=22050 ";
const std::string kSox = "sox -n -r 22050 ";

const Writer kWriters[] = {
    {"ffmpeg.wav", "ffmpeg", kFfmpeg + "-ac 1 -c:a pcm_s16le ffmpeg.wav", 1, true},
    {"bext.wav", "ffmpeg", kFfmpeg + "-ac 2 -c:a pcm_s16le -write_bext 1 bext.wav", 2, true},
    {"piped.wav", "ffmpeg", kFfmpeg + "-ac 1 -c:a pcm_s16le -f wav pipe:1 | cat > piped.wav", 1, true},
    {"ffmpeg24.wav", "ffmpeg", kFfmpeg + "-ac 2 -c:a pcm_s24le ffmpeg24.wav", 2, false},
    {"sox24.wav", "sox", kSox + "-c 2 -b 24 sox24.wav synth 0.5 sine 440", 2, false},
    {"float.wav", "sox", kSox + "-c 1 -e floating-point -b 32 float.wav synth 0.5 sine 440", 1, false},
    {"eight.wav", "sox", kSox + "-c 1 -e unsigned -b 8 eight.wav synth 0.5 sine 440", 1, false},
    {"sox.flac", "sox", kSox + "-c 1 -b 16 sox.flac synth 0.5 sine 440", 1, true},
    {"sox.aiff", "sox", kSox + "-c 2 -b 16 sox.aiff synth 0.5 sine 440", 2, true},
    {"eight.aiff", "sox", kSox + "-c 2 -e signed -b 8 eight.aiff synth 0.5 sine 440", 2, false},
    {"sox24.aiff", "sox", kSox + "-c 1 -b 24 sox24.aiff synth 0.5 sine 440", 1, false},
    // Lengths that a writer could not know or a cut made untrue.
    {"piped.flac", "sox", kSox + "-c 1 -b 16 -t flac - synth 0.5 sine 440 | cat > piped.flac", 1, true},
    {"piped.rf64", "ffmpeg",
     kFfmpeg + "-ac 1 -c:a pcm_s16le -rf64 always rf64.wav && " + kFfmpeg +
         "-ac 1 -c:a pcm_s16le -rf64 always -f wav pipe:1 | cat > piped.rf64",
     1, false, kRate, kFrames, 0, "rf64.wav"},
    // CAF's own size for "to the end", which a writer to a pipe leaves.
    {"piped.caf", "ffmpeg",
     kFfmpeg + "-ac 1 -c:a pcm_s16be caf.caf && " + kFfmpeg + "-ac 1 -c:a pcm_s16be -f caf pipe:1 | cat > piped.caf",
     1, false, kRate, kFrames, 0, "caf.caf"},
    {"tagged.ogg", "sox", kSox + "-c 1 tagged.ogg synth 0.5 sine 440 && printf 'TAG%0125d' 0 >> tagged.ogg", 1,
     false},
    {"tagged.opus", "ffmpeg",
     "ffmpeg -nostdin -v error -f lavfi -i sine=f=440:d=0.5:sample_rate=48000 -ac 1 -c:a libopus tagged.opus && "
     "printf 'TAG%0125d' 0 >> tagged.opus",
     1, false, 48000, 24000},
    {"tagged.flac", "sox", kSox + "-c 1 -b 16 tagged.flac synth 0.5 sine 440 && printf 'TAG%0125d' 0 >> tagged.flac",
     1, true},
    // The 36-bit sample count all ones, as no encoder writes it but a damaged file may hold.
    {"huge.flac", "sox",
     kSox + "-c 1 -b 16 huge.flac synth 0.5 sine 440 && python3 -c \"import sys; b = bytearray(open('huge.flac', "
            "'rb').read()); b[21] |= 15; b[22:26] = b'\\xff' * 4; open('huge.flac', 'wb').write(b)\"",
     1, true, kRate, kFrames, 68719476735},
    {"cut.flac", "sox", kSox + "-c 1 -b 16 long.flac synth 1.3061 sine 440 && head -c 4000 long.flac > cut.flac", 1,
     false, kRate, 8192, 28800},
    {"cut.mp3", "ffmpeg",
     "ffmpeg -nostdin -v error -f lavfi -i sine=f=440:d=0.6:sample_rate=22050 -ac 1 -c:a libmp3lame -q:a 2 long.mp3 "
     "&& head -c 1200 long.mp3 > cut.mp3",
     1, false, kRate, 0, 13230},
    // Variable bit rate, where a seek lands on other values than a reading from the start.
    {"vbr.mp3", "ffmpeg",
     "ffmpeg -nostdin -v error -f lavfi -i sine=f=440:d=4:sample_rate=44100 -af volume=0.9,tremolo=f=2:d=0.9 -ac 1 "
     "-c:a libmp3lame -q:a 4 vbr.mp3",
     1, false, 44100, 176400},
    {"gsm.wav", "sox", "sox -n -r 8000 -c 1 -e gsm-full-rate gsm.wav synth 60 sine 440", 1, false, 8000, 480000},
};

struct Command {
  const char* name;
  // The command line for an input and an output; none where the command does not take the input.
  std::function<std::vector<std::string>(const Writer&, const std::string& in, const std::string& out)> args;
  // Channels and frames of the output for an input of `channels` x `frames` at `rate`.
  std::function<std::pair<int, long>(int channels, long frames, long rate)> expected;
};

// Convert and sequence asked for 16 bits, so that every input gives its canonical 16-bit output.
const Command kCommands[] = {
    {"convert",
     [](const Writer&, auto in, auto out) { return std::vector<std::string>{"convert", in, out, "--bits", "16"}; },
     [](int channels, long frames, long) { return std::pair{3 - channels, frames}; }},
    {"sequence",
     [](const Writer&, auto in, auto out) {
       return std::vector<std::string>{"sequence", in, in, out, "--bits", "16"};
     },
     [](int channels, long frames, long) { return std::pair{channels, 2 * frames}; }},
    // Five beats, each the input's first two seconds at most.
    {"rhythm", [](const Writer&, auto in, auto out) { return std::vector<std::string>{"rhythm", in, out}; },
     [](int channels, long frames, long rate) { return std::pair{channels, 5 * std::min(frames, 2 * rate)}; }},
    {"gate",
     [](const Writer& w, auto in, auto out) {
       return w.channels == 1 ? std::vector<std::string>{"gate", in, in, out, "--envelope", "square"}
                              : std::vector<std::string>{};
     },
     [](int, long frames, long) { return std::pair{1, frames}; }},
    // Shaped, the gate reads both inputs a second time.
    {"gate shaped",
     [](const Writer& w, auto in, auto out) {
       return w.channels == 1 ? std::vector<std::string>{"gate", in, in, out} : std::vector<std::string>{};
     },
     [](int, long frames, long) { return std::pair{1, frames}; }},
};

// The canonical file of what libsndfile decodes of `name`, as the reader stores it: 16-bit PCM
// as it is, every other encoding's floats x as x * 32768 rounded half away from zero and clipped.
Bytes DecodedCanonical(const TempFolder& folder, const std::string& name) {
  SF_INFO info{};
  SNDFILE* file = sf_open((folder.path / name).c_str(), SFM_READ, &info);
  if (!file) return {};
  std::vector<std::int16_t> values;
  std::vector<short> shorts(4096 * info.channels);
  std::vector<float> floats(4096 * info.channels);
  const bool sixteen = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
  for (sf_count_t got; (got = sixteen ? sf_readf_short(file, shorts.data(), 4096)
                                      : sf_readf_float(file, floats.data(), 4096)) > 0;) {
    for (sf_count_t i = 0; i < got * info.channels; ++i) {
      if (sixteen) {
        values.push_back(shorts[i]);
      } else {
        const double x = static_cast<double>(floats[i]) * 32768.0;
        values.push_back(static_cast<std::int16_t>(std::clamp(x < 0 ? x - 0.5 : x + 0.5, -32768.0, 32767.0)));
      }
    }
  }
  sf_close(file);
  return Wav(info.channels, static_cast<std::uint32_t>(info.samplerate), values);
}

// True when every line is one of Beatloom's: no library printed to its standard error.
bool OurLinesOnly(const std::string& err) {
  for (std::size_t at = 0; at < err.size(); at = err.find('\n', at) + 1)
    if (err.compare(at, 10, "Beatloom: ") != 0 || err.find('\n', at) == std::string::npos) return false;
  return true;
}

// What sox prints while reading the whole file, warnings included.
std::string SoxWarnings(const TempFolder& folder, const std::string& name) {
  const std::string log = name + ".sox";
  Shell(folder, "sox -V2 '" + name + "' -n 2> '" + log + "'");
  const Bytes text = folder.Get(log);
  return std::string(text.begin(), text.end());
}

TEST(RealWriters, EveryCommandReadsWhatTheyWriteAndWritesWhatEveryoneReads) {
  if (!Installed("sox")) GTEST_SKIP() << "sox is not installed: no file of another writer to read";
  TempFolder folder;
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    if (!Installed(writer.program)) {
      std::fprintf(stderr, "%s is not installed: %s not tried\n", writer.program, writer.name);
      continue;
    }
    ASSERT_TRUE(Shell(folder, writer.command));
    const std::string canonical = std::string("canonical-") + writer.name + ".wav";
    if (writer.sixteenBit) {
      ASSERT_TRUE(Shell(folder, "sox '" + std::string(writer.name) + "' -b 16 '" + canonical + "'"));
    }
    const std::string decoded = std::string("decoded-") + writer.name + ".wav";
    const Bytes decodedBytes = DecodedCanonical(folder, writer.decodedAs ? writer.decodedAs : writer.name);
    ASSERT_GT(decodedBytes.size(), 44u);
    folder.Put(decoded, decodedBytes);
    const long frames = static_cast<long>(decodedBytes.size() - 44) / (2 * writer.channels);
    if (writer.frames) {
      EXPECT_EQ(frames, writer.frames);
    }

    // `info` gives the frames that decode, and warns only where the header announced more.
    const CliResult info = RunCli({"info", writer.name}, folder.path.string());
    EXPECT_EQ(info.status, 0);
    EXPECT_NE(info.out.find("\nframes: " + std::to_string(frames) + "\n"), std::string::npos) << info.out;
    const std::string announced = "Beatloom: '" + std::string(writer.name) + "': its header announces " +
                                  std::to_string(writer.announced) + " frames; " + std::to_string(frames) + " decode\n";
    EXPECT_EQ(info.err.find(announced) != std::string::npos, writer.announced != 0) << info.err;
    EXPECT_TRUE(OurLinesOnly(info.err)) << info.err;

    for (const Command& command : kCommands) {
      SCOPED_TRACE(command.name);
      const std::string out = std::string(command.name) + "-" + writer.name + ".wav";
      const auto args = command.args(writer, writer.name, out);
      if (args.empty()) continue;
      const CliResult result = RunCli(args, folder.path.string());
      ASSERT_EQ(result.status, 0) << result.err;
      // The rhythm says when it uses only the first two seconds of its beat.
      std::string cut;
      if (std::string(command.name) == "rhythm" && frames > 2 * writer.rate) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(frames) / writer.rate);
        cut = "Beatloom: '" + std::string(writer.name) + "' is " + seconds + " s; the rhythm uses its first 2.0 s.\n";
      }
      EXPECT_EQ(result.err, cut);
      EXPECT_EQ(SoxWarnings(folder, out), "");

      SF_INFO info{};
      SNDFILE* file = sf_open((folder.path / out).c_str(), SFM_READ, &info);
      ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
      sf_close(file);
      const auto [channels, outFrames] = command.expected(writer.channels, frames, writer.rate);
      EXPECT_EQ(info.channels, channels);
      EXPECT_EQ(info.samplerate, writer.rate);
      EXPECT_EQ(info.frames, outFrames);
      EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);

      // Frame by frame what the same run makes of the canonical file of libsndfile's decoding.
      const std::string fromDecoded = std::string("from-decoded-") + out;
      ASSERT_EQ(RunCli(command.args(writer, decoded, fromDecoded), folder.path.string()).status, 0);
      EXPECT_TRUE(folder.Get(out) == folder.Get(fromDecoded)) << "not the run on " << decoded;
      if (writer.sixteenBit) {
        const std::string reference = std::string("reference-") + out;
        ASSERT_EQ(RunCli(command.args(writer, canonical, reference), folder.path.string()).status, 0);
        EXPECT_TRUE(folder.Get(out) == folder.Get(reference)) << "not the run on " << canonical;
      }
    }
  }
}

// Files whose header states a length that is wrong, or states none where the stream goes on,
// as encoders and cat make them: every command reads the frames that decode, as many as ffmpeg
// decodes, and info says where the header's number differs.
struct Length {
  const char* name;
  const char* program;
  std::string command;
  // What the header states, where it states a number other than the frames that decode.
  std::optional<long> announced;
  // Frames by which the count may differ from ffmpeg's: at the end of MP3 files whose LAME
  // tag's count is wrong, ffmpeg keeps the encoder's end padding, which the tag still tells; at
  // the start of each Vorbis stream after the first, it keeps the 128 frames of its first
  // packet, which a Vorbis decoder drops.
  long slack = 0;
  // The files a chain was joined from: their values, one after the other, are the output's,
  // as libsndfile decodes each of them.
  std::vector<std::string> links = {};
};

const std::string kLame = "sox -n -r 44100 -c 1 -b 16 long.wav synth 5 sine 300-3000 gain -6 tremolo 3 80 && ";
const std::string kShort = "sox -n -r 44100 -c 1 -b 16 short.wav synth 2.5 sine 440 gain -6 tremolo 5 90 && ";
// Sets the 4 bytes after the first Xing or Info tag's flags (its frame count) to 1.
const std::string kOneXingFrame =
    "python3 -c \"import sys; b = bytearray(open('a.mp3', 'rb').read()); i = max(b.find(b'Xing'), b.find(b'Info')); "
    "b[i + 8:i + 12] = (1).to_bytes(4, 'big'); open('xing1.mp3', 'wb').write(b)\"";
// Sets a FLAC file's 36-bit sample count to 1.
const std::string kOneFlacSample =
    "python3 -c \"import sys; b = bytearray(open('a.flac', 'rb').read()); b[21] &= 0xF0; "
    "b[22:26] = (1).to_bytes(4, 'big'); open('flac1.flac', 'wb').write(b)\"";
// A Wave64 file with a 4096-byte chunk after its data.
const std::string kW64Tail =
    "python3 -c \"import struct; b = open('a.w64', 'rb').read(); "
    "c = bytes.fromhex('6c6973742f91cf11a5d628db04c10000') + struct.pack('<Q', 4096) + bytes(4072); "
    "b = bytearray(b + c); b[16:24] = struct.pack('<Q', len(b)); open('tail.w64', 'wb').write(b)\"";

// Sets the granule position of the last page of a.ogg to 2205, its CRC made again: small.ogg.
const char kSmallGranule[] = R"(
b = bytearray(open('a.ogg', 'rb').read())
at = b.rfind(b'OggS')
b[at + 6:at + 14] = (2205).to_bytes(8, 'little')
b[at + 22:at + 26] = bytes(4)
size = 27 + b[at + 26] + sum(b[at + 27:at + 27 + b[at + 26]])
crc = 0
for x in b[at:at + size]:
    crc ^= x << 24
    for _ in range(8):
        crc = (crc << 1 ^ 0x04C11DB7 if crc & 0x80000000 else crc << 1) & 0xFFFFFFFF
b[at + 22:at + 26] = crc.to_bytes(4, 'little')
open('small.ogg', 'wb').write(b)
)";

const Length kLengths[] = {
    {"small.ogg", "oggenc", kLame + "oggenc -Q long.wav -o a.ogg && python3 granule.py", 2205},
    {"noxing.mp3", "lame", kLame + "lame --quiet -V 2 -t long.wav noxing.mp3", std::nullopt},
    {"joined.mp3", "lame", kShort + "lame --quiet -V 2 short.wav b.mp3 && cat b.mp3 b.mp3 > joined.mp3", 110250, 1152},
    {"xing1.mp3", "lame", kLame + "lame --quiet -V 2 long.wav a.mp3 && " + kOneXingFrame, 0, 1152},
    {"flac1.flac", "flac", kLame + "flac -s long.wav -o a.flac && " + kOneFlacSample, 1},
    {"tail.w64", "sox", kShort + "sox short.wav a.w64 && " + kW64Tail, std::nullopt},
    // Its one page of sound is its first and its last: the decoder takes the pre-skip from it.
    {"one-page.opus", "ffmpeg",
     "ffmpeg -nostdin -v error -f lavfi -i sine=f=440:d=0.5:sample_rate=48000 -ac 1 -c:a libopus one-page.opus",
     std::nullopt},
    // Two streams one after the other, as cat joins them: libsndfile ends at the first one's end.
    {"chained.ogg", "oggenc",
     kLame + kShort + "oggenc -Q long.wav -o a.ogg && oggenc -Q short.wav -o b.ogg && cat a.ogg b.ogg > chained.ogg",
     std::nullopt, 128, {"a.ogg", "b.ogg"}},
    // Three, the last the first again with the same serial number.
    {"thrice.ogg", "oggenc",
     kLame + kShort +
         "oggenc -Q long.wav -o a.ogg && oggenc -Q short.wav -o b.ogg && cat a.ogg b.ogg a.ogg > thrice.ogg",
     std::nullopt, 256, {"a.ogg", "b.ogg", "a.ogg"}},
    {"chained.opus", "ffmpeg",
     kLame + kShort +
         "ffmpeg -nostdin -v error -i long.wav -ar 48000 -c:a libopus a.opus && "
         "ffmpeg -nostdin -v error -i short.wav -ar 48000 -c:a libopus b.opus && cat a.opus b.opus > chained.opus",
     std::nullopt, 0, {"a.opus", "b.opus"}},
};

// The first channel of what libsndfile reads of a 16-bit file.
std::vector<std::int16_t> FirstChannel(const TempFolder& folder, const std::string& name) {
  SF_INFO info{};
  SNDFILE* file = sf_open((folder.path / name).c_str(), SFM_READ, &info);
  if (!file) return {};
  std::vector<std::int16_t> values;
  std::vector<short> frames(4096 * static_cast<std::size_t>(info.channels));
  for (sf_count_t got; (got = sf_readf_short(file, frames.data(), 4096)) > 0;)
    for (sf_count_t i = 0; i < got; ++i) values.push_back(frames[static_cast<std::size_t>(i * info.channels)]);
  sf_close(file);
  return values;
}

TEST(RealWriters, LengthsAreTheFramesThatDecode) {
  if (!Installed("sox") || !Installed("ffmpeg") || !Installed("python3")) GTEST_SKIP() << "sox, ffmpeg and python3 are needed";
  TempFolder folder;
  folder.Put("granule.py", Bytes(std::begin(kSmallGranule), std::end(kSmallGranule) - 1));
  for (const Length& length : kLengths) {
    SCOPED_TRACE(length.name);
    if (!Installed(length.program)) {
      std::fprintf(stderr, "%s is not installed: %s not tried\n", length.program, length.name);
      continue;
    }
    ASSERT_TRUE(Shell(folder, length.command));
    const std::string counted = std::string(length.name) + ".count";
    ASSERT_TRUE(Shell(folder, "ffmpeg -nostdin -v quiet -i '" + std::string(length.name) +
                                  "' -f s16le -ac 1 - | wc -c > '" + counted + "'"));
    const Bytes countText = folder.Get(counted);
    const long ffmpegFrames = std::stol(std::string(countText.begin(), countText.end())) / 2;

    const CliResult info = RunCli({"info", length.name}, folder.path.string());
    EXPECT_EQ(info.status, 0) << info.err;
    const std::size_t at = info.out.find("\nframes: ");
    ASSERT_NE(at, std::string::npos) << info.out;
    const long frames = std::stol(info.out.substr(at + 9));
    EXPECT_LE(std::labs(frames - ffmpegFrames), length.slack) << frames << " where ffmpeg decodes " << ffmpegFrames;
    if (length.announced) {
      EXPECT_EQ(info.err, "Beatloom: '" + std::string(length.name) + "': its header announces " +
                              std::to_string(*length.announced) + (*length.announced == 1 ? " frame; " : " frames; ") +
                              std::to_string(frames) + " decode\n");
    } else {
      EXPECT_EQ(info.err, "");
    }

    // A command writes every one of them.
    const std::string out = std::string("convert-") + length.name + ".wav";
    ASSERT_EQ(RunCli({"convert", length.name, out}, folder.path.string()).status, 0);
    SF_INFO written{};
    SNDFILE* file = sf_open((folder.path / out).c_str(), SFM_READ, &written);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    sf_close(file);
    EXPECT_EQ(written.frames, frames);
    if (!length.links.empty()) {
      std::vector<std::int16_t> joined;
      for (const std::string& link : length.links) {
        const std::string canonical = link + ".wav";
        folder.Put(canonical, DecodedCanonical(folder, link));
        const std::vector<std::int16_t> values = FirstChannel(folder, canonical);
        ASSERT_FALSE(values.empty()) << link;
        joined.insert(joined.end(), values.begin(), values.end());
      }
      EXPECT_TRUE(FirstChannel(folder, out) == joined) << "not the values of each stream in turn";
    }
  }
}

// Refused before anything is written, with the file and the reason.
TEST(RealWriters, FilesTheCommandsCannotTakeAreRefusedByName) {
  if (!Installed("sox")) GTEST_SKIP() << "sox is not installed";
  TempFolder folder;
  ASSERT_TRUE(Shell(folder, kSox + "-c 6 -b 16 six.wav synth 0.1 sine 440"));
  ASSERT_TRUE(Shell(folder, kSox + "-c 6 -b 24 six.flac synth 0.1 sine 440"));
  ASSERT_TRUE(Shell(folder, kSox + "-c 1 -b 16 mono.wav synth 0.1 sine 440"));
  ASSERT_TRUE(Shell(folder, kSox + "-c 2 -b 16 stereo.wav synth 0.1 sine 440"));
  folder.Put("notes.wav", Bytes(300, 'x'));
  // An Ogg file cut inside its first pages: libsndfile refuses it after it began to decode it.
  ASSERT_TRUE(Shell(folder, kSox + "-c 1 whole.ogg synth 0.1 sine 440 && head -c 120 whole.ogg > cut.ogg"));
  // Two Ogg streams joined, the second of another rate and channel count.
  ASSERT_TRUE(Shell(folder, "sox -n -r 48000 -c 2 other.ogg synth 0.1 sine 440 && cat whole.ogg other.ogg > mixed.ogg"));
  // A FLAC file whose frames are damaged from the first on, which `flac -t` fails.
  ASSERT_TRUE(Shell(folder, kSox + "-c 1 -b 16 whole.flac synth 0.5 sine 440 && python3 -c \"b = bytearray(open("
                            "'whole.flac', 'rb').read()); i = 4\nwhile not b[i] & 128: i += 4 + int.from_bytes(b[i + "
                            "1:i + 4], 'big')\ni += 4 + int.from_bytes(b[i + 1:i + 4], 'big')\nfor k in range(i, "
                            "len(b), 97): b[k] ^= 0x5A\nopen('damaged.flac', 'wb').write(b)\""));
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"convert", "notes.wav", "out.wav"}, "Beatloom: Cannot read 'notes.wav': Format not recognised\n"},
      {{"convert", "cut.ogg", "out.wav"}, "Beatloom: Cannot read 'cut.ogg': Supported file format but file is malformed\n"},
      {{"convert", "damaged.flac", "out.wav"}, "Beatloom: Cannot read 'damaged.flac': flac decoder lost sync\n"},
      {{"convert", "mixed.ogg", "out.wav"},
       "Beatloom: Cannot read 'mixed.ogg': its second stream is 48000 Hz stereo, the first 22050 Hz mono\n"},
      {{"rhythm", "six.wav", "out.wav"},
       "Beatloom: Cannot read 'six.wav': it has 6 channels; Beatloom reads mono and stereo files\n"},
      {{"convert", "six.flac", "out.wav"},
       "Beatloom: Cannot read 'six.flac': it has 6 channels; Beatloom reads mono and stereo files\n"},
      {{"gate", "mono.wav", "six.wav", "out.wav"},
       "Beatloom: Cannot read 'six.wav': it has 6 channels; Beatloom reads mono and stereo files\n"},
      {{"sequence", "mono.wav", "six.flac", "out.wav"},
       "Beatloom: Cannot read 'six.flac': it has 6 channels; Beatloom reads mono and stereo files\n"},
      {{"sequence", "mono.wav", "stereo.wav", "out.wav"},
       "Beatloom: Cannot join 'stereo.wav': it is stereo and 'mono.wav' is mono\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const CliResult result = RunCli(c.args, folder.path.string());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    EXPECT_FALSE(folder.Has("out.wav"));
  }
}

}  // namespace
}  // namespace beatloom::test
