// Whatever WAV file a user feeds a command: processed as the command's rules say, or refused with
// a notice naming the file. Never a crash, a hang, a huge allocation or a silent wrong result.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "audio/wav_info.h"
#include "rhythm/beat_reader.h"
#include "support/command_session.h"
#include "support/wav_bytes.h"

namespace beatloom {
namespace {

using test::Bytes;
using test::CommandSession;

// Long enough that the rhythm, which reads from byte 244, finds a beat in every file that has one.
const std::vector<std::int16_t> kValues = [] {
  std::vector<std::int16_t> values = {0, 100, -200, 300, -32768, 32767, 7, -7};
  for (int i = 8; i < 400; ++i) values.push_back(static_cast<std::int16_t>(i * 37 % 20000 - 10000));
  return values;
}();

Bytes Le(std::uint32_t value, int width) {
  Bytes bytes;
  for (int k = 0; k < width; ++k) bytes.push_back((value >> (8 * k)) & 0xFF);
  return bytes;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Text(const char* text) { return Bytes(text, text + std::strlen(text)); }

// One command on a hostile file named in.wav, beside an earlier file of the output's name.
struct OnHostileFile {
  explicit OnHostileFile(const Bytes& bytes) {
    files.Put("in.wav", bytes);
    files.Put("out.wav", Text("earlier"));
  }
  Bytes Out() const { return files.Get("out.wav"); }
  // A refused run: the notice said, the earlier file as it was, nothing reported as done.
  void ExpectRefused(Outcome outcome, const std::string& notice) const {
    EXPECT_EQ(outcome, Outcome::NotWritten);
    EXPECT_EQ(session.AllNotices(), notice);
    EXPECT_EQ(Out(), Text("earlier"));
    EXPECT_FALSE(session.ReportedDone());
  }
  MemoryFileSystem files;
  CommandSession session{files};
};

Bytes Chunk(const char* tag, const Bytes& body) {
  Bytes chunk = Text(tag) + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
  if (body.size() % 2) chunk.push_back(0);
  return chunk;
}

Bytes SampleBytes() {
  Bytes bytes;
  for (auto v : kValues) bytes = bytes + Le(static_cast<std::uint16_t>(v), 2);
  return bytes;
}

// A RIFF WAVE file of these chunks, its RIFF size true.
Bytes Riff(const Bytes& chunks) { return Text("RIFF") + Le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + Text("WAVE") + chunks; }

Bytes Format(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  const std::uint16_t block = static_cast<std::uint16_t>(channels * ((bits + 7) / 8));
  return Le(format, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * block, 4) + Le(block, 2) + Le(bits, 2);
}

Bytes Canonical() { return test::Wav(1, 8000, kValues); }

Bytes With(Bytes bytes, std::size_t at, const Bytes& patch) {
  std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

// How the rhythm and the gate take a file: processed where the text is empty, else the notices.
constexpr const char* kProcessed = "";
constexpr const char* kShortBeat = "Beatloom: Cannot read 'in.wav': a beat file needs at least 244 bytes\n";
constexpr const char* kNoBeatTag = "Beatloom: Cannot read 'in.wav': no data tag within its first 244 bytes\n";
constexpr const char* kShortForTheGate = "Beatloom: Cannot read 'in.wav': too short for a WAV header\n";
constexpr const char* kNotMono = "Input Error: One or more files is not monophonic. Please specify mono files.\n";

struct Row {
  const char* name;
  Bytes bytes;
  // What `info` makes of it: its fields, or the reason of its refusal.
  const char* info;
  const char* rhythm;
  const char* gate;
};

std::vector<Row> HostileInputs() {
  const Bytes canonical = Canonical();
  const Bytes extensible = Format(0xFFFE, 2, 44100, 16) + Le(22, 2) + Le(16, 2) + Le(3, 4) +
                           Bytes{1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  const Bytes headerOnly = test::Header(1, 8000, 0);
  return {
      {"empty", {}, "too short for a WAV header", kShortBeat, kShortForTheGate},
      {"1 byte", {'R'}, "too short for a WAV header", kShortBeat, kShortForTheGate},
      {"43 bytes", Bytes(canonical.begin(), canonical.begin() + 43), "no data chunk", kShortBeat, kShortForTheGate},
      {"a header only", headerOnly, "1 ch, 8000 Hz, 16 bit, 0 bytes, 0 frames, peak 0", kShortBeat, kProcessed},
      {"a header and less than a beat block", headerOnly + Bytes(199, 1),
       "1 ch, 8000 Hz, 16 bit, 0 bytes, 0 frames, peak 0", kShortBeat, kProcessed},
      {"no data tag", With(canonical, 36, Text("junk")), "no data chunk", kNoBeatTag, kProcessed},
      {"the data tag past byte 240",
       Riff(Chunk("fmt ", Format(1, 1, 8000, 16)) + Chunk("LIST", Bytes(205, 'x')) + Chunk("data", SampleBytes())),
       "1 ch, 8000 Hz, 16 bit, 800 bytes, 400 frames, peak 32768", kNoBeatTag, kProcessed},
      {"channel byte 0", With(canonical, 22, {0}), "0 ch, 8000 Hz, 16 bit, 800 bytes, 0 frames, peak 32768",
       "Beatloom: Cannot read 'in.wav': the channel count 0 is neither 1 nor 2\n", kNotMono},
      {"channel byte 3", With(canonical, 22, {3}), "3 ch, 8000 Hz, 16 bit, 800 bytes, 133 frames, peak 32768",
       "Beatloom: Cannot read 'in.wav': the channel count 3 is neither 1 nor 2\n", kNotMono},
      {"channel byte 255", With(canonical, 22, {255}), "255 ch, 8000 Hz, 16 bit, 800 bytes, 1 frames, peak 32768",
       "Beatloom: Cannot read 'in.wav': the channel count 255 is neither 1 nor 2\n", kNotMono},
      {"sample rate 0", With(canonical, 24, Le(0, 4)), "1 ch, 0 Hz, 16 bit, 800 bytes, 400 frames, peak 32768",
       "Beatloom: Cannot read 'in.wav': the sample rate 0 is not usable\n", kProcessed},
      {"sample rate 4294967295", With(canonical, 24, Le(0xFFFFFFFF, 4)),
       "1 ch, 4294967295 Hz, 16 bit, 800 bytes, 400 frames, peak 32768",
       "Beatloom: Cannot read 'in.wav': the sample rate 4294967295 is not usable\n", kProcessed},
      {"extra chunks",
       Riff(Chunk("fmt ", Format(1, 2, 8000, 16)) + Chunk("fact", Le(4, 4)) + Chunk("odd ", {1, 2, 3}) +
            Chunk("data", SampleBytes()) + Chunk("LIST", Text("INFOtail"))),
       "2 ch, 8000 Hz, 16 bit, 800 bytes, 200 frames, peak 32768", kProcessed, kNotMono},
      {"8-bit", Riff(Chunk("fmt ", Format(1, 1, 8000, 8)) + Chunk("data", SampleBytes())),
       "1 ch, 8000 Hz, 8 bit, 800 bytes, 800 frames, peak 0", kProcessed, kProcessed},
      {"24-bit", Riff(Chunk("fmt ", Format(1, 2, 8000, 24)) + Chunk("data", SampleBytes())),
       "2 ch, 8000 Hz, 24 bit, 800 bytes, 133 frames, peak 0", kProcessed, kNotMono},
      {"float", Riff(Chunk("fmt ", Format(3, 1, 8000, 32)) + Chunk("data", SampleBytes())),
       "1 ch, 8000 Hz, 32 bit, 800 bytes, 200 frames, peak 0", kProcessed, kProcessed},
      {"WAVE_FORMAT_EXTENSIBLE", Riff(Chunk("fmt ", extensible) + Chunk("data", SampleBytes())),
       "2 ch, 44100 Hz, 16 bit, 800 bytes, 200 frames, peak 32768", kProcessed, kNotMono},
      {"a RIFF size of 0", With(canonical, 4, Le(0, 4)), "1 ch, 8000 Hz, 16 bit, 800 bytes, 400 frames, peak 32768",
       kProcessed, kProcessed},
      {"a RIFF size past the end", With(canonical, 4, Le(0xFFFFFFFF, 4)),
       "1 ch, 8000 Hz, 16 bit, 800 bytes, 400 frames, peak 32768", kProcessed, kProcessed},
      {"a data size past the end", With(canonical, 40, Le(0xFFFFFFF0, 4)),
       "1 ch, 8000 Hz, 16 bit, 800 bytes, 400 frames, peak 32768", kProcessed, kProcessed},
  };
}

std::uint32_t Le32(const Bytes& b, std::size_t at) { return test::Le32(b, at); }

TEST(HostileInputs, InfoReportsWhatTheFileHoldsOrWhyItIsNoWavFile) {
  for (const auto& row : HostileInputs()) {
    SCOPED_TRACE(row.name);
    std::vector<std::byte> bytes(row.bytes.size());
    if (!bytes.empty()) std::memcpy(bytes.data(), row.bytes.data(), bytes.size());
    MemoryStream file("in.wav", std::move(bytes));
    std::string got;
    try {
      WavInfo info = ReadWavInfo(file);
      char text[128];
      std::snprintf(text, sizeof text, "%u ch, %u Hz, %u bit, %llu bytes, %llu frames, peak %d", unsigned{info.channels},
                    info.sampleRate, unsigned{info.bitsPerSample}, static_cast<unsigned long long>(info.dataSize),
                    static_cast<unsigned long long>(info.frames), info.peak);
      got = text;
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), "in.wav");
      got = error.reason();
    }
    EXPECT_EQ(got, row.info);
  }
}

// Conversion reads no chunk: whatever follows byte 44 is taken as 16-bit values, and only the
// channel byte decides the direction. A file shorter than 44 bytes is refused.
TEST(HostileInputs, ConversionTakesEveryHeaderAsTheCanonicalOneOrRefusesAShortFile) {
  for (const auto& row : HostileInputs()) {
    SCOPED_TRACE(row.name);
    OnHostileFile run(row.bytes);
    auto& session = run.session;
    Outcome outcome = session.Convert("in.wav", "out.wav");
    const Bytes out = run.Out();
    if (row.bytes.size() < 44) {
      run.ExpectRefused(outcome, "Beatloom: Cannot read 'in.wav': too short for a WAV header\n");
      continue;
    }
    ASSERT_EQ(outcome, Outcome::Written) << session.AllNotices();
    const std::uint64_t n = (row.bytes.size() - 44) / 2;
    const bool mono = row.bytes[22] == 1;
    EXPECT_EQ(out.size(), 44 + (mono ? 4 * n : n / 2 * 2));
    EXPECT_EQ(Le32(out, 40), out.size() - 44);
    EXPECT_EQ(Le32(out, 4), out.size() - 8);
    EXPECT_EQ(out[22], mono ? 2 : 1);
    EXPECT_EQ(Le32(out, 28), static_cast<std::uint32_t>(std::uint64_t{Le32(row.bytes, 24)} * (mono ? 4 : 2)));
    EXPECT_EQ(Bytes(out.begin() + 36, out.begin() + 40), Bytes(row.bytes.begin() + 36, row.bytes.begin() + 40));
  }
}

// "Create File" joins whatever follows byte 44 of each file, first or later in the list; a file
// shorter than 44 bytes is refused by name, and nothing is written.
TEST(HostileInputs, CreateFileJoinsEveryFileAsItIsOrRefusesAShortOne) {
  const Bytes good = Canonical();
  for (const auto& row : HostileInputs()) {
    for (bool first : {true, false}) {
      SCOPED_TRACE(std::string(row.name) + (first ? ", first" : ", second"));
      OnHostileFile run(row.bytes);
      run.files.Put("good.wav", good);
      auto& session = run.session;
      Outcome outcome = first ? session.Join({"in.wav", "good.wav"}, "out.wav")
                              : session.Join({"good.wav", "in.wav"}, "out.wav");
      const Bytes out = run.Out();
      if (row.bytes.size() < 44) {
        run.ExpectRefused(outcome, "Beatloom: Cannot read 'in.wav': too short for a WAV header\n");
        continue;
      }
      ASSERT_EQ(outcome, Outcome::Written) << session.AllNotices();
      const Bytes& head = first ? row.bytes : good;
      const Bytes& tail = first ? good : row.bytes;
      Bytes expected(head.begin(), head.begin() + 44);
      expected.insert(expected.end(), head.begin() + 44, head.begin() + 44 + (head.size() - 44) / 2 * 2);
      expected.insert(expected.end(), tail.begin() + 44, tail.begin() + 44 + (tail.size() - 44) / 2 * 2);
      test::PutLe32(expected, 4, static_cast<std::uint32_t>(expected.size() - 8));
      test::PutLe32(expected, 40, static_cast<std::uint32_t>(expected.size() - 44));
      EXPECT_EQ(out, expected);
      EXPECT_TRUE(session.ReportedDone());
    }
  }
}

// The rhythm finds the data tag itself and reads its beat from byte 244 on; the format, the bits
// and the sizes are never examined. A beat is five times its values under the header copied up
// to the tag, its size fields right for that header.
TEST(HostileInputs, TheRhythmTakesEveryBeatItCanCountWithAndRefusesTheRest) {
  for (const auto& row : HostileInputs()) {
    SCOPED_TRACE(row.name);
    OnHostileFile run(row.bytes);
    auto& session = run.session;
    Outcome outcome = session.Rhythm("in.wav", "out.wav");
    const Bytes out = run.Out();
    if (*row.rhythm) {
      run.ExpectRefused(outcome, row.rhythm);
      continue;
    }
    ASSERT_EQ(outcome, Outcome::Written) << session.AllNotices();
    EXPECT_EQ(session.AllNotices(), "");
    EXPECT_TRUE(session.ReportedDone());
    const std::size_t header = *DataTagEnd(std::as_bytes(std::span(row.bytes).first(244)));
    const std::size_t values = (row.bytes.size() - 244) / 2;
    const std::size_t beat = row.bytes[22] == 2 ? values / 2 * 2 : values;
    ASSERT_EQ(out.size(), header + 5 * 2 * beat);
    EXPECT_EQ(Le32(out, header), out.size() - header);
    EXPECT_EQ(Le32(out, 4), out.size() - 4);
    EXPECT_EQ(Bytes(out.begin() + 8, out.begin() + header), Bytes(row.bytes.begin() + 8, row.bytes.begin() + header));
  }
}

// The gate takes its inputs' first 44 bytes as the header and every byte after them as 16-bit
// values; only the channel byte of both must be 1. Here the file is both inputs, so that the
// rates agree; the Square envelope writes every frame.
TEST(HostileInputs, TheGateProcessesEveryMonoHeaderAsTheCanonicalOne) {
  constexpr int kSquare = CGateParamsDlg::kEnvelopeButtons[0];
  for (const auto& row : HostileInputs()) {
    SCOPED_TRACE(row.name);
    OnHostileFile run(row.bytes);
    auto& session = run.session;
    Outcome outcome = session.Gate("in.wav", "in.wav", "out.wav", kSquare);
    const Bytes out = run.Out();
    if (*row.gate) {
      run.ExpectRefused(outcome, row.gate);
      EXPECT_EQ(session.host.Texts().back().text, "Process Cancelled.          ");
      continue;
    }
    ASSERT_EQ(outcome, Outcome::Written) << session.AllNotices();
    EXPECT_EQ(session.AllNotices(), "");
    EXPECT_TRUE(session.ReportedDone());
    ASSERT_EQ(out.size(), 44 + (row.bytes.size() - 44) / 2 * 2);
    EXPECT_EQ(Le32(out, 40), out.size() - 44);
    EXPECT_EQ(Le32(out, 4), out.size() - 8);
    EXPECT_EQ(Bytes(out.begin() + 8, out.begin() + 36), Bytes(row.bytes.begin() + 8, row.bytes.begin() + 36));
    EXPECT_EQ(Bytes(out.begin() + 36, out.begin() + 40), Text("data"));
  }
}

}  // namespace
}  // namespace beatloom
