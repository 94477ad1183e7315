// Every width, byte order and container that libsndfile writes, mono and stereo, through every
// "Conversion" layout and both kinds of join, at the input's width and at --bits 16, 24 and 32,
// into WAV, FLAC, AIFF, CAF, W64 and AU where each holds the width, into RF64 at the input's
// width, and into MP3 and Ogg: each output read back by libsndfile holds, value for value, the
// same operation done on libsndfile's own reading of the input (16-bit outputs on its canonical
// 16-bit values; wider ones at full resolution, a mix rounded in the output sample's own unit;
// float ones rounded to float); a lossy one keeps each channel's level. sox and ffmpeg read
// every output without a word, and ffprobe each shape of output. `info`'s peak of each input is
// that of libsndfile's reading.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "io/file_system.h"
#include "io/output_format.h"
#include "convert/stereo_to_mono_dlg.h"
#include "read/sound_info.h"
#include "support/command_session.h"
#include "support/run_shell.h"
#include "support/sound_values.h"
#include "support/temp_folder.h"

namespace beatloom::test {
namespace {

constexpr int kRate = 44100;
// Enough MP3 frames that ffmpeg tells the format from its first bytes, and whole blocks of 24-bit
// PAF, which libsndfile counts by the block.
constexpr int kFrames = 8000;

bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// x at full scale 1 as a whole number of `bits`, rounded half away from zero and clipped.
std::int64_t Whole(double x, int bits) {
  const double top = std::ldexp(1.0, bits - 1);
  return static_cast<std::int64_t>(std::clamp(std::round(x * top), -top, top - 1));
}

struct Input {
  const char* name;
  int format;  // libsndfile's container, byte order and encoding
  int bits;    // of a PCM encoding; 0 for float and double
};

constexpr int kRifx = SF_FORMAT_WAV | SF_ENDIAN_BIG;
constexpr int kSowt = SF_FORMAT_AIFF | SF_ENDIAN_LITTLE;
constexpr int kCafLe = SF_FORMAT_CAF | SF_ENDIAN_LITTLE;
constexpr int kCafBe = SF_FORMAT_CAF | SF_ENDIAN_BIG;

const Input kInputs[] = {
    {"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8},         {"16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16},
    {"24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 24},        {"32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 32},
    {"f.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0},           {"d.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 0},
    {"24x.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 24},     {"rifx16.wav", kRifx | SF_FORMAT_PCM_16, 16},
    {"rifx24.wav", kRifx | SF_FORMAT_PCM_24, 24},            {"rifx32.wav", kRifx | SF_FORMAT_PCM_32, 32},
    {"rifxf.wav", kRifx | SF_FORMAT_FLOAT, 0},               {"rifxd.wav", kRifx | SF_FORMAT_DOUBLE, 0},
    {"s8.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 8},       {"16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 16},
    {"24.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 24},      {"32.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_32, 32},
    {"f.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 0},         {"d.aiff", SF_FORMAT_AIFF | SF_FORMAT_DOUBLE, 0},
    {"sowt16.aifc", kSowt | SF_FORMAT_PCM_16, 16},           {"sowt24.aifc", kSowt | SF_FORMAT_PCM_24, 24},
    {"sowt32.aifc", kSowt | SF_FORMAT_PCM_32, 32},           {"le8.caf", kCafLe | SF_FORMAT_PCM_S8, 8},
    {"le16.caf", kCafLe | SF_FORMAT_PCM_16, 16},             {"le24.caf", kCafLe | SF_FORMAT_PCM_24, 24},
    {"le32.caf", kCafLe | SF_FORMAT_PCM_32, 32},             {"lef.caf", kCafLe | SF_FORMAT_FLOAT, 0},
    {"led.caf", kCafLe | SF_FORMAT_DOUBLE, 0},               {"be16.caf", kCafBe | SF_FORMAT_PCM_16, 16},
    {"be24.caf", kCafBe | SF_FORMAT_PCM_24, 24},             {"be32.caf", kCafBe | SF_FORMAT_PCM_32, 32},
    {"bef.caf", kCafBe | SF_FORMAT_FLOAT, 0},                {"bed.caf", kCafBe | SF_FORMAT_DOUBLE, 0},
    {"s8.au", SF_FORMAT_AU | SF_FORMAT_PCM_S8, 8},           {"16.au", SF_FORMAT_AU | SF_FORMAT_PCM_16, 16},
    {"24.au", SF_FORMAT_AU | SF_FORMAT_PCM_24, 24},          {"32.au", SF_FORMAT_AU | SF_FORMAT_PCM_32, 32},
    {"f.au", SF_FORMAT_AU | SF_FORMAT_FLOAT, 0},             {"d.au", SF_FORMAT_AU | SF_FORMAT_DOUBLE, 0},
    {"u8.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_U8, 8},         {"16.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 16},
    {"24.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_24, 24},        {"32.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_32, 32},
    {"f.w64", SF_FORMAT_W64 | SF_FORMAT_FLOAT, 0},           {"d.w64", SF_FORMAT_W64 | SF_FORMAT_DOUBLE, 0},
    {"16.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 16},      {"24.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_24, 24},
    {"32.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_32, 32},      {"f.rf64", SF_FORMAT_RF64 | SF_FORMAT_FLOAT, 0},
    {"d.rf64", SF_FORMAT_RF64 | SF_FORMAT_DOUBLE, 0},        {"s8.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_S8, 8},
    {"16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 16},      {"24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 24},
    // Stored in blocks or compressed: read by value, at their own width.
    {"16.paf", SF_FORMAT_PAF | SF_FORMAT_PCM_16, 16},        {"24.paf", SF_FORMAT_PAF | SF_FORMAT_PCM_24, 24},
    {"alac16.caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_16, 16},   {"alac20.caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_20, 20},
    {"alac24.caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_24, 24},   {"alac32.caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_32, 32},
};

bool IsDouble(const Input& input) { return (input.format & SF_FORMAT_SUBMASK) == SF_FORMAT_DOUBLE; }

// Values that each narrowing must round or clip, at full scale 1: for PCM, whole numbers of the
// input's width (its extremes, a unit, and halves of a 16-bit and a 24-bit step); for floats,
// halves of 16-, 24- and 32-bit steps, and, for doubles, values a float does not hold.
std::vector<double> EdgeValues(const Input& input) {
  std::vector<double> values;
  if (input.bits > 0) {
    const std::int64_t top = std::int64_t{1} << (input.bits - 1);
    std::vector<std::int64_t> units{top - 1, -top, 1, -1, 0, top / 3, -top / 5};
    if (input.bits == 32) {
      for (std::int64_t half : {(std::int64_t{1234} << 16) + 0x8000, (std::int64_t{77} << 8) + 0x80,
                                (std::int64_t{0x7FFF} << 16) + 0x8000, (std::int64_t{99} << 16) + 0x7FFF})
        units.insert(units.end(), {half, -half});
    }
    if (input.bits == 24) {
      for (std::int64_t half : {(std::int64_t{1234} << 8) + 0x80, (std::int64_t{0x7FFF} << 8) + 0x80})
        units.insert(units.end(), {half, -half});
    }
    for (std::int64_t unit : units) values.push_back(std::ldexp(static_cast<double>(unit), 1 - input.bits));
    return values;
  }
  values = {-1.0, 0.0, 0.99, 0.9999999, 0.3, 1e-10};
  for (double half : {2469.0 / 65536, 199999.0 / (1 << 24), std::ldexp(24691.0, -32)})
    values.insert(values.end(), {half, -half});
  if (IsDouble(input)) {
    for (double x : {0.1, 1.0 / 3, std::ldexp(static_cast<double>((1 << 30) + 15), -32), 0.25 + 1e-12})
      values.insert(values.end(), {x, -x});
  }
  return values;
}

// Frames of `channels`, interleaved, at full scale 1, as the input's encoding holds them: a sine
// in each channel (the right one quieter, at another pitch), its first frames edge values, the
// right channel's shifted so that each frame pairs two of them.
std::vector<double> Signal(const Input& input, int channels) {
  const std::vector<double> edges = EdgeValues(input);
  std::vector<double> values;
  for (int i = 0; i < kFrames; ++i) {
    for (int c = 0; c < channels; ++c) {
      double x = c == 0 ? 0.5 * std::sin(i * 2 * M_PI * 440 / kRate) : 0.2 * std::sin(i * 2 * M_PI * 1000 / kRate);
      const std::size_t edge = static_cast<std::size_t>(i) + static_cast<std::size_t>(c) * 3;
      if (i < static_cast<int>(edges.size())) x = edges[edge % edges.size()];
      if (input.bits > 0) x = std::ldexp(static_cast<double>(Whole(x, input.bits)), 1 - input.bits);
      if (!IsDouble(input) && input.bits == 0) x = static_cast<float>(x);
      values.push_back(x);
    }
  }
  return values;
}

// Writes `values` with libsndfile: PCM as whole numbers at full scale 2^31, which it narrows
// exactly; floats as doubles, which it rounds to float only where they are not floats already.
void WriteInput(const std::string& path, const Input& input, int channels, const std::vector<double>& values) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = channels;
  info.format = input.format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
  if (input.bits > 0) {
    std::vector<int> whole;
    for (double x : values) whole.push_back(static_cast<int>(Whole(x, 32)));
    EXPECT_EQ(sf_writef_int(file, whole.data(), kFrames), kFrames);
  } else {
    EXPECT_EQ(sf_writef_double(file, values.data(), kFrames), kFrames);
  }
  sf_close(file);
}

using Sound = SoundValues;

Sound ReadSound(const std::string& path) { return ReadSoundValues(path); }

// What "Conversion" makes of each frame, or a join of the input with itself or with the
// canonical 16-bit file.
enum class Operation { Both, Left, Right, Mix, Twice, WithCanonical };

struct Command {
  const char* name;
  Operation operation;
  int inChannels;
  int outChannels;
};

const Command kCommands[] = {
    {"both", Operation::Both, 1, 2},        {"join-mono", Operation::Twice, 1, 1},
    {"with16-mono", Operation::WithCanonical, 1, 1}, {"left", Operation::Left, 2, 1},
    {"right", Operation::Right, 2, 1},      {"mix", Operation::Mix, 2, 1},
    {"join-stereo", Operation::Twice, 2, 2}, {"with16-stereo", Operation::WithCanonical, 2, 2},
};

// The output's sample kind: PCM bits, or 0 for float, -1 for double.
constexpr int kFloat = 0, kDouble = -1;

struct Output {
  const char* extension;
  int container;
  bool lossy;
  bool holds32;   // 32-bit PCM and floats; else its widest is 24-bit PCM
  bool withBits;  // also at each --bits; else at the input's own width alone
};

// RF64 is written as WAV is but for its header: its every width is some input's own.
const Output kOutputs[] = {
    {".wav", SF_FORMAT_WAV, false, true, true},   {".flac", SF_FORMAT_FLAC, false, false, true},
    {".aif", SF_FORMAT_AIFF, false, true, true},  {".caf", SF_FORMAT_CAF, false, true, true},
    {".w64", SF_FORMAT_W64, false, true, true},   {".au", SF_FORMAT_AU, false, true, true},
    {".rf64", SF_FORMAT_RF64, false, true, false}, {".mp3", SF_FORMAT_MPEG, true, false, false},
    {".ogg", SF_FORMAT_OGG, true, false, false},
};

// --bits; 0 for the input's own width.
const int kBitsChoices[] = {0, 16, 24, 32};

// 8-bit PCM is read as 16-bit, 20-bit ALAC as 24-bit.
int InputKind(const Input& input) {
  if (input.bits > 0) return input.bits <= 16 ? 16 : input.bits <= 24 ? 24 : 32;
  return IsDouble(input) ? kDouble : kFloat;
}

// The kind of an output: the one asked for, or the input's where the format holds it, else
// 24-bit PCM.
int OutputKind(const Input& input, const Output& output, int bits) {
  const int kind = bits ? bits : InputKind(input);
  return output.holds32 || kind == 16 || kind == 24 ? kind : 24;
}

// libsndfile's reading of a 16-bit file's values.
std::vector<double> Canonical(const std::vector<double>& values) {
  std::vector<double> rounded;
  for (double x : values) rounded.push_back(static_cast<double>(Whole(x, 16)) / 32768);
  return rounded;
}

// `x` as an output of `kind` stores it, at full scale 1.
double Stored(double x, int kind) {
  if (kind == kFloat) return static_cast<float>(x);
  if (kind == kDouble) return x;
  return std::ldexp(static_cast<double>(Whole(x, kind)), 1 - kind);
}

// The operation on the input's values as libsndfile reads them, as an output of `kind` holds it.
std::vector<double> Expected(const std::vector<double>& input, const std::vector<double>& canonical16,
                             const Command& command, int kind) {
  // A 16-bit output is made from the 16-bit values of the input.
  const std::vector<double> in = kind == 16 ? Canonical(input) : input;
  std::vector<double> out;
  const std::size_t frames = in.size() / static_cast<std::size_t>(command.inChannels);
  for (std::size_t f = 0; f < frames; ++f) {
    const double* frame = &in[f * static_cast<std::size_t>(command.inChannels)];
    switch (command.operation) {
      case Operation::Both: out.insert(out.end(), {Stored(frame[0], kind), Stored(frame[0], kind)}); break;
      case Operation::Left: out.push_back(Stored(frame[0], kind)); break;
      case Operation::Right: out.push_back(Stored(frame[1], kind)); break;
      case Operation::Mix: out.push_back(Stored((frame[0] + frame[1]) / 2, kind)); break;
      case Operation::Twice:
      case Operation::WithCanonical:
        for (int c = 0; c < command.inChannels; ++c) out.push_back(Stored(frame[c], kind));
        break;
    }
  }
  if (command.operation == Operation::Twice) {
    const std::vector<double> once = out;
    out.insert(out.end(), once.begin(), once.end());
  }
  if (command.operation == Operation::WithCanonical) out.insert(out.end(), canonical16.begin(), canonical16.end());
  return out;
}

double Rms(const std::vector<double>& values, int channels, int channel) {
  double sum = 0;
  std::size_t count = 0;
  for (std::size_t i = static_cast<std::size_t>(channel); i < values.size(); i += static_cast<std::size_t>(channels)) {
    sum += values[i] * values[i];
    ++count;
  }
  return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

// The first value that differs, as "at K: got G, expected E", or "" when all agree.
std::string FirstDifference(const std::vector<double>& got, const std::vector<double>& expected) {
  if (got.size() != expected.size())
    return "holds " + std::to_string(got.size()) + " values, not " + std::to_string(expected.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    if (got[i] != expected[i] && !(std::isnan(got[i]) && std::isnan(expected[i]))) {
      char text[160];
      std::snprintf(text, sizeof text, "at %zu: got %.17g, expected %.17g", i, got[i], expected[i]);
      return text;
    }
  return "";
}

// What a shell command printed on standard output and error, with its status.
std::string Said(const TempFolder& folder, const std::string& command) {
  const CliResult result = RunShell(command + " 2>&1", folder.path.string());
  return result.out + (result.status ? "exit " + std::to_string(result.status) : "");
}

// Names the files of `names` that `read` (a command line for some files) reads with a word or a
// failure; "" when it reads them all without one. The files are read a batch at a time, and one
// by one only where a batch said something.
std::string Unread(const TempFolder& folder, const std::vector<std::string>& names,
                   const std::function<std::string(const std::vector<std::string>&)>& read) {
  std::string complaints;
  int named = 0;
  constexpr std::size_t kBatch = 150;
  for (std::size_t first = 0; first < names.size(); first += kBatch) {
    const auto begin = names.begin() + static_cast<std::ptrdiff_t>(first);
    const std::vector<std::string> some(begin, begin + static_cast<std::ptrdiff_t>(std::min(kBatch, names.size() - first)));
    if (Said(folder, read(some)).empty()) continue;
    for (const std::string& name : some) {
      if (named == 10) return complaints + "...\n";
      if (const std::string said = Said(folder, read({name})); !said.empty()) {
        complaints += name + ": " + said + "\n";
        ++named;
      }
    }
  }
  return complaints;
}

TEST(ExactMatrix, EveryWidthByteOrderAndContainerHoldsItsValues) {
  const bool readers = Installed("sox") && Installed("ffmpeg") && Installed("ffprobe");
  TempFolder folder;
  DiskFileSystem disk;

  // The canonical 16-bit files that a join puts after an input.
  std::map<int, std::vector<double>> canonical16;
  for (int channels : {1, 2}) {
    const Input sixteen{"", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16};
    std::vector<double> values = Signal(sixteen, channels);
    values.resize(values.size() / 4);
    const std::string name = folder / ("canonical16-" + std::to_string(channels) + ".wav");
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = channels;
    info.format = sixteen.format;
    SNDFILE* file = sf_open(name.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    sf_writef_double(file, values.data(), static_cast<sf_count_t>(values.size()) / channels);
    sf_close(file);
    canonical16[channels] = ReadSound(name).values;
  }

  std::map<int, std::vector<std::string>> outputsByChannels;  // every output but MP3, for sox
  std::vector<std::string> everyOutput;
  std::map<std::string, std::string> shapes;  // one output of each format, kind and channel count
  int runs = 0;
  for (const Input& input : kInputs) {
    for (int channels : {1, 2}) {
      const std::string inName = std::to_string(channels) + "-" + input.name;
      SCOPED_TRACE(inName);
      WriteInput(folder / inName, input, channels, Signal(input, channels));
      const Sound in = ReadSound(folder / inName);
      ASSERT_EQ(in.values.size(), static_cast<std::size_t>(kFrames * channels));

      // info's peak is that of the 16-bit values of libsndfile's reading.
      int peak = 0;
      for (double x : in.values) peak = std::max<int>(peak, static_cast<int>(std::abs(Whole(x, 16))));
      EXPECT_EQ(DescribeSound(disk, folder / inName).peak, peak);

      for (const Command& command : kCommands) {
        if (command.inChannels != channels) continue;
        SCOPED_TRACE(command.name);
        for (int bits : kBitsChoices) {
          for (const Output& output : kOutputs) {
            if (!output.withBits && bits) continue;  // a lossy encoding has no width; see kOutputs
            if (bits == 32 && !output.holds32) continue;  // refused
            const std::string outName = inName + "-" + command.name + "-" + std::to_string(bits) + output.extension;
            SCOPED_TRACE(outName);
            CommandSession session(disk);
            if (bits) session.process.output.bits = bits == 16 ? SampleWidth::Pcm16 : bits == 24 ? SampleWidth::Pcm24 : SampleWidth::Pcm32;
            Outcome outcome;
            switch (command.operation) {
              case Operation::Twice: outcome = session.Join({folder / inName, folder / inName}, folder / outName); break;
              case Operation::WithCanonical:
                outcome = session.Join({folder / inName, folder / ("canonical16-" + std::to_string(channels) + ".wav")},
                                       folder / outName);
                break;
              default:
                if (command.operation != Operation::Both) {
                  const int button = command.operation == Operation::Left    ? CStereoToMonoDlg::kLeftOnly
                                     : command.operation == Operation::Right ? CStereoToMonoDlg::kRightOnly
                                                                             : CStereoToMonoDlg::kMix;
                  session.host.Script<CStereoToMonoDlg>({FormAction::Check(button)});
                }
                outcome = session.Convert(folder / inName, folder / outName);
            }
            ++runs;
            ASSERT_EQ(outcome, Outcome::Written) << session.AllNotices();
            EXPECT_EQ(session.AllNotices(), "");

            const Sound out = ReadSound(folder / outName);
            EXPECT_EQ(out.channels, command.outChannels);
            const int kind = OutputKind(input, output, bits);
            const std::vector<double> expected = Expected(in.values, canonical16[channels], command, kind);
            if (output.lossy) {
              // Within the codec's error: as long, and each channel as loud.
              EXPECT_NEAR(static_cast<double>(out.values.size()), static_cast<double>(expected.size()),
                          2304.0 * command.outChannels);
              for (int c = 0; c < command.outChannels; ++c) {
                const double want = Rms(expected, command.outChannels, c);
                EXPECT_NEAR(Rms(out.values, command.outChannels, c) / want, 1.0, 0.15) << "channel " << c;
              }
            } else {
              EXPECT_EQ(FirstDifference(out.values, expected), "");
              const int encoding = out.format & SF_FORMAT_SUBMASK;
              const int wanted = kind == kFloat    ? SF_FORMAT_FLOAT
                                 : kind == kDouble ? SF_FORMAT_DOUBLE
                                 : kind == 16      ? SF_FORMAT_PCM_16
                                 : kind == 24      ? SF_FORMAT_PCM_24
                                                   : SF_FORMAT_PCM_32;
              EXPECT_EQ(encoding, wanted);
            }
            everyOutput.push_back(outName);
            if (output.container != SF_FORMAT_MPEG) outputsByChannels[command.outChannels].push_back(outName);
            shapes.emplace(std::string(output.extension) + std::to_string(kind) + "-" +
                               std::to_string(command.outChannels),
                           outName);
          }
        }
      }
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  std::printf("%d runs: %zu inputs, %zu outputs\n", runs, std::size(kInputs) * 2, everyOutput.size());
  if (!readers) GTEST_SKIP() << "sox, ffmpeg and ffprobe are needed to read the outputs";

  // sox reads a batch of files of one channel count as one sound.
  for (const auto& [channels, names] : outputsByChannels) {
    EXPECT_EQ(Unread(folder, names,
                     [](const std::vector<std::string>& some) {
                       std::string line = "sox -V2";
                       for (const std::string& name : some) line += " '" + name + "'";
                       return line + " -n";
                     }),
              "");
  }
  // ffmpeg decodes a batch of files, each into a stream of its own.
  EXPECT_EQ(Unread(folder, everyOutput,
                   [](const std::vector<std::string>& some) {
                     std::string inputs, maps;
                     for (std::size_t i = 0; i < some.size(); ++i) {
                       inputs += " -i '" + some[i] + "'";
                       maps += " -map " + std::to_string(i) + ":a";
                     }
                     return "ffmpeg -nostdin -v error" + inputs + maps + " -f null -";
                   }),
            "");
  for (const auto& [shape, name] : shapes) {
    SCOPED_TRACE(shape);
    EXPECT_EQ(Said(folder, "ffprobe -v error '" + name + "'"), "");
  }
}

}  // namespace
}  // namespace beatloom::test

namespace beatloom::test {
namespace {

// A float file holding what is no sound (NaN, infinities, values far past full scale) among the
// loud values of a sine: a lossy encoder sees 0 for what is not finite and full scale for what
// is past it, as every PCM output stores them, and a float output keeps them as they are.
TEST(ExactMatrix, ValuesPastFullScaleReachEveryEncoderClipped) {
  TempFolder folder;
  const double inf = INFINITY;
  const std::vector<double> odd{NAN, inf, -inf, 1e10, -1e10, 3e38, -3e38, 1.0, 1.5, -1.5, -1.0};
  std::vector<double> values(kFrames);
  for (int i = 0; i < kFrames; ++i) values[static_cast<std::size_t>(i)] = 0.5 * std::sin(i * 2 * M_PI * 440 / kRate);
  for (std::size_t i = 0; i < odd.size(); ++i) values[i * 400] = odd[i];
  WriteInput(folder / "odd.wav", {"odd.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0}, 1, values);
  const std::vector<double> read = ReadSound(folder / "odd.wav").values;

  struct Case {
    const char* output;
    std::vector<std::string> options;
    int kind;  // PCM bits, kFloat, or 0 with `lossy`
    bool lossy;
  };
  const Case cases[] = {
      {"odd.mp3", {}, 0, true},          {"odd.ogg", {}, 0, true},
      {"odd.flac", {}, 24, false},       {"odd16.wav", {"--bits", "16"}, 16, false},
      {"odd24.wav", {"--bits", "24"}, 24, false}, {"odd32.aif", {"--bits", "32"}, 32, false},
      {"odd.w64", {}, kFloat, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    std::vector<std::string> args{"convert", "odd.wav", c.output};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult run = RunCli(args, folder.path.string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Sound out = ReadSound(folder / c.output);
    ASSERT_EQ(out.channels, 2);
    std::vector<double> clipped;
    for (double x : read) {
      const double sound = std::isfinite(x) ? std::clamp(x, -1.0, 1.0) : 0.0;
      const double stored = c.lossy || c.kind == kFloat ? sound : Stored(std::isnan(x) ? 0.0 : x, c.kind);
      clipped.insert(clipped.end(), 2, c.kind == kFloat && !c.lossy ? static_cast<double>(static_cast<float>(x)) : stored);
    }
    if (c.lossy) {
      // Not silent, not a crack: as loud as the clipped sound.
      for (int channel : {0, 1}) EXPECT_NEAR(Rms(out.values, 2, channel) / Rms(clipped, 2, channel), 1.0, 0.15);
    } else {
      EXPECT_EQ(FirstDifference(out.values, clipped), "");
    }
  }
  // Nothing but the input and the outputs.
  std::vector<std::string> names{"odd.wav"};
  for (const Case& c : cases) names.push_back(c.output);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(folder.Names(), names);
}

// Every encoding and container that libsndfile reads, named by info with its width.
TEST(ExactMatrix, InfoNamesEveryEncodingWithItsWidth) {
  TempFolder folder;
  DiskFileSystem disk;
  const std::pair<int, const char*> cases[] = {
      {SF_FORMAT_CAF | SF_FORMAT_ALAC_16, "CAF, 16-bit ALAC"},   {SF_FORMAT_CAF | SF_FORMAT_ALAC_20, "CAF, 20-bit ALAC"},
      {SF_FORMAT_CAF | SF_FORMAT_ALAC_24, "CAF, 24-bit ALAC"},   {SF_FORMAT_CAF | SF_FORMAT_ALAC_32, "CAF, 32-bit ALAC"},
      {SF_FORMAT_WAV | SF_FORMAT_G721_32, "WAV, 4-bit G.721 ADPCM"},
      {SF_FORMAT_AU | SF_FORMAT_G723_24, "AU, 3-bit G.723 ADPCM"},
      {SF_FORMAT_AU | SF_FORMAT_G723_40, "AU, 5-bit G.723 ADPCM"},
      {SF_FORMAT_XI | SF_FORMAT_DPCM_8, "XI, 8-bit DPCM"},       {SF_FORMAT_XI | SF_FORMAT_DPCM_16, "XI, 16-bit DPCM"},
      {SF_FORMAT_AIFF | SF_FORMAT_DWVW_12, "AIFF, 12-bit DWVW"}, {SF_FORMAT_AIFF | SF_FORMAT_DWVW_16, "AIFF, 16-bit DWVW"},
      {SF_FORMAT_AIFF | SF_FORMAT_DWVW_24, "AIFF, 24-bit DWVW"}, {SF_FORMAT_PAF | SF_FORMAT_PCM_24, "PAF, 24-bit PCM"},
      {SF_FORMAT_MAT4 | SF_FORMAT_PCM_16, "MAT4, 16-bit PCM"},   {SF_FORMAT_MAT5 | SF_FORMAT_PCM_16, "MAT5, 16-bit PCM"},
      {SF_FORMAT_AVR | SF_FORMAT_PCM_16, "AVR, 16-bit PCM"},     {SF_FORMAT_HTK | SF_FORMAT_PCM_16, "HTK, 16-bit PCM"},
      {SF_FORMAT_MPC2K | SF_FORMAT_PCM_16, "MPC2K, 16-bit PCM"}, {SF_FORMAT_PVF | SF_FORMAT_PCM_16, "PVF, 16-bit PCM"},
      {SF_FORMAT_WVE | SF_FORMAT_ALAW, "WVE, A-law"},            {SF_FORMAT_SDS | SF_FORMAT_PCM_16, "SDS, 16-bit PCM"},
  };
  for (const auto& [format, words] : cases) {
    SCOPED_TRACE(words);
    const std::string name = folder / (std::to_string(format) + ".snd");
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(name.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<short> values(800);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<short>(8000 * std::sin(i * 0.3));
    sf_writef_short(file, values.data(), static_cast<sf_count_t>(values.size()));
    sf_close(file);
    EXPECT_EQ(DescribeSound(disk, name).format, words);
  }
}

}  // namespace
}  // namespace beatloom::test
