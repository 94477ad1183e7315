// Whatever WAV file a user feeds a command: processed as the command's rules say, or refused with
// a notice naming the file. Never a crash, a hang, a huge allocation or a silent wrong result.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "read/sound_reader.h"
#include "wav/wav_info.h"
#include "rhythm/beat_reader.h"
#include "support/command_session.h"
#include "support/wav_bytes.h"

namespace beatloom {
namespace {

using test::Bytes;
using test::CommandSession;

// Long enough that the rhythm, which needs 244 bytes, finds a beat in every file that has one.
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

// What the commands see of a file: a canonical 16-bit stream, or the reader's reason to refuse it.
struct Seen {
  Bytes bytes;
  std::string refusal;
};
Seen As(Bytes bytes) { return {std::move(bytes), ""}; }
Seen Refused(std::string reason) { return {{}, std::move(reason)}; }

// How the rhythm and the gate take what they see: processed where the text is empty, else the
// notices.
constexpr const char* kProcessed = "";
constexpr const char* kShortBeat = "Beatloom: Cannot read 'in.wav': a beat file needs at least 244 bytes\n";
constexpr const char* kNotMono = "Input Error: One or more files is not monophonic. Please specify mono files.\n";

struct Row {
  const char* name;
  Bytes bytes;
  // What `info`'s chunk walk makes of it: its fields, or the reason of its refusal.
  const char* info;
  Seen seen;
  const char* rhythm;
  const char* gate;
};

// 24-bit samples stored as their top 16 bits, rounded half away from zero and clipped.
std::vector<std::int16_t> From24Bit(const Bytes& data, int channels) {
  std::vector<std::int16_t> values;
  const std::size_t frames = data.size() / (3 * channels);
  for (std::size_t i = 0; i < frames * channels; ++i) {
    const auto bits = static_cast<std::uint32_t>(data[3 * i] | data[3 * i + 1] << 8 | data[3 * i + 2] << 16);
    const std::int32_t value = static_cast<std::int32_t>(bits << 8) / 256;
    const std::int32_t rounded = value >= 0 ? (value + 128) / 256 : -((-value + 128) / 256);
    values.push_back(static_cast<std::int16_t>(std::min(rounded, 32767)));
  }
  return values;
}

std::vector<std::int16_t> From8Bit(const Bytes& data) {
  std::vector<std::int16_t> values;
  for (std::uint8_t b : data) values.push_back(static_cast<std::int16_t>((b - 128) * 256));
  return values;
}

Bytes Floats(const std::vector<float>& values) {
  Bytes bytes;
  for (float v : values) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    bytes = bytes + Le(bits, 4);
  }
  return bytes;
}

std::vector<Row> HostileInputs() {
  const Bytes canonical = Canonical();
  const Bytes extensible = Format(0xFFFE, 2, 44100, 16) + Le(22, 2) + Le(16, 2) + Le(3, 4) +
                           Bytes{1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  const Bytes headerOnly = test::Header(1, 8000, 0);
  const Bytes zeroBeforeList =
      Riff(Chunk("fmt ", Format(1, 1, 8000, 16)) + Chunk("data", {}) + Chunk("LIST", Text("INFO") + Chunk("ISFT", Text("sox"))));
  const Seen itself = As(canonical);
  const Seen mono = As(test::Wav(1, 8000, kValues));
  // Half of the last one's step rounds away from zero; past full scale clips.
  const std::vector<float> floats = {0.5f, -0.25f, 1.5f, -2.0f, 1.0f / 65536, -1.0f / 65536, 0.0f, 1.0f};
  const std::vector<std::int16_t> fromFloats = {16384, -8192, 32767, -32768, 1, -1, 0, 32767};
  return {
      {"empty", {}, "too short for a WAV header", Refused("Format not recognised"), "", ""},
      {"1 byte", {'R'}, "too short for a WAV header", Refused("Format not recognised"), "", ""},
      // libsndfile takes a header cut short in its data size as a file with no sound.
      {"43 bytes", Bytes(canonical.begin(), canonical.begin() + 43), "no data chunk", As(headerOnly), kShortBeat,
       kProcessed},
      {"a header only", headerOnly, "1 ch, 8000 Hz, 16 bit, 0 bytes, 0 frames, peak 0", As(headerOnly), kShortBeat,
       kProcessed},
      {"a header and less than a beat block", headerOnly + Bytes(199, 1),
       "1 ch, 8000 Hz, 16 bit, 199 bytes, 99 frames, peak 257", As(headerOnly + Bytes(199, 1)), kShortBeat, kProcessed},
      {"no data tag", With(canonical, 36, Text("junk")), "no data chunk",
       Refused("Error in WAV file. No 'data' chunk marker"), "", ""},
      {"the data tag past byte 240",
       Riff(Chunk("fmt ", Format(1, 1, 8000, 16)) + Chunk("LIST", Bytes(205, 'x')) + Chunk("data", SampleBytes())),
       "1 ch, 8000 Hz, 16 bit, 800 bytes, 400 frames, peak 32768", mono, kProcessed, kProcessed},
      {"JUNK before the format", Riff(Chunk("JUNK", Bytes(28, 0)) + Chunk("fmt ", Format(1, 1, 8000, 16)) +
                                      Chunk("data", SampleBytes())),
       "1 ch, 8000 Hz, 16 bit, 800 bytes, 400 frames, peak 32768", mono, kProcessed, kProcessed},
      {"an 18-byte format", Riff(Chunk("fmt ", Format(1, 1, 8000, 16) + Le(0, 2)) + Chunk("data", SampleBytes())),
       "1 ch, 8000 Hz, 16 bit, 800 bytes, 400 frames, peak 32768", mono, kProcessed, kProcessed},
      {"channel byte 0", With(canonical, 22, {0}), "0 ch, 8000 Hz, 16 bit, 800 bytes, 0 frames, peak 32768",
       Refused("Channel count is zero"), "", ""},
      {"channel byte 3", With(canonical, 22, {3}), "3 ch, 8000 Hz, 16 bit, 800 bytes, 133 frames, peak 32768",
       Refused("it has 3 channels; Beatloom reads mono and stereo files"), "", ""},
      {"channel byte 255", With(canonical, 22, {255}), "255 ch, 8000 Hz, 16 bit, 800 bytes, 1 frames, peak 32768",
       Refused("it has 255 channels; Beatloom reads mono and stereo files"), "", ""},
      {"sample rate 0", With(canonical, 24, Le(0, 4)), "1 ch, 0 Hz, 16 bit, 800 bytes, 400 frames, peak 32768",
       Refused("it has a sample rate of 0"), "", ""},
      {"sample rate 4294967295", With(canonical, 24, Le(0xFFFFFFFF, 4)),
       "1 ch, 4294967295 Hz, 16 bit, 800 bytes, 400 frames, peak 32768", As(With(canonical, 24, Le(0xFFFFFFFF, 4))),
       "Beatloom: Cannot read 'in.wav': the sample rate 4294967295 is not usable\n", kProcessed},
      {"extra chunks",
       Riff(Chunk("fmt ", Format(1, 2, 8000, 16)) + Chunk("fact", Le(4, 4)) + Chunk("odd ", {1, 2, 3}) +
            Chunk("data", SampleBytes()) + Chunk("LIST", Text("INFOtail"))),
       "2 ch, 8000 Hz, 16 bit, 800 bytes, 200 frames, peak 32768", As(test::Wav(2, 8000, kValues)), kProcessed,
       kNotMono},
      {"8-bit", Riff(Chunk("fmt ", Format(1, 1, 8000, 8)) + Chunk("data", SampleBytes())),
       "1 ch, 8000 Hz, 8 bit, 800 bytes, 800 frames, peak 0", As(test::Wav(1, 8000, From8Bit(SampleBytes()))),
       kProcessed, kProcessed},
      {"24-bit", Riff(Chunk("fmt ", Format(1, 2, 8000, 24)) + Chunk("data", SampleBytes())),
       "2 ch, 8000 Hz, 24 bit, 800 bytes, 133 frames, peak 0", As(test::Wav(2, 8000, From24Bit(SampleBytes(), 2))),
       kProcessed, kNotMono},
      // As a writer that could not seek back leaves it: the data runs to the end of the file.
      {"a 24-bit data size of 0",
       With(Riff(Chunk("fmt ", Format(1, 2, 8000, 24)) + Chunk("data", SampleBytes())), 40, Le(0, 4)),
       "2 ch, 8000 Hz, 24 bit, 800 bytes, 133 frames, peak 0", As(test::Wav(2, 8000, From24Bit(SampleBytes(), 2))),
       kProcessed, kNotMono},
      // A size of 0 that another chunk follows is an empty data chunk, not one to the end.
      {"a data size of 0 before a LIST chunk", zeroBeforeList, "1 ch, 8000 Hz, 16 bit, 0 bytes, 0 frames, peak 0",
       As(Bytes(zeroBeforeList.begin(), zeroBeforeList.begin() + 44)), kShortBeat, kProcessed},
      {"a 24-bit data size of 0 before a LIST chunk",
       Riff(Chunk("fmt ", Format(1, 2, 8000, 24)) + Chunk("data", {}) + Chunk("LIST", Text("INFO") + Chunk("ISFT", Text("sox")))),
       "2 ch, 8000 Hz, 24 bit, 0 bytes, 0 frames, peak 0", As(test::Wav(2, 8000, {})), kShortBeat, kNotMono},
      {"float", Riff(Chunk("fmt ", Format(3, 1, 8000, 32)) + Chunk("fact", Le(8, 4)) + Chunk("data", Floats(floats))),
       "1 ch, 8000 Hz, 32 bit, 32 bytes, 8 frames, peak 0", As(test::Wav(1, 8000, fromFloats)), kShortBeat,
       kProcessed},
      {"WAVE_FORMAT_EXTENSIBLE", Riff(Chunk("fmt ", extensible) + Chunk("data", SampleBytes())),
       "2 ch, 44100 Hz, 16 bit, 800 bytes, 200 frames, peak 32768", As(test::Wav(2, 44100, kValues)), kProcessed,
       kNotMono},
      {"a RIFF size of 0", With(canonical, 4, Le(0, 4)), "1 ch, 8000 Hz, 16 bit, 800 bytes, 400 frames, peak 32768",
       As(With(canonical, 4, Le(0, 4))), kProcessed, kProcessed},
      {"a RIFF size past the end", With(canonical, 4, Le(0xFFFFFFFF, 4)),
       "1 ch, 8000 Hz, 16 bit, 800 bytes, 400 frames, peak 32768", As(With(canonical, 4, Le(0xFFFFFFFF, 4))),
       kProcessed, kProcessed},
      {"a data size past the end", With(canonical, 40, Le(0xFFFFFFF0, 4)),
       "1 ch, 8000 Hz, 16 bit, 800 bytes, 400 frames, peak 32768", As(With(canonical, 40, Le(0xFFFFFFF0, 4))),
       kProcessed, kProcessed},
      {"a chunk after the data", canonical + Chunk("LIST", Text("INFOtail")),
       "1 ch, 8000 Hz, 16 bit, 800 bytes, 400 frames, peak 32768", itself, kProcessed, kProcessed},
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

std::string RefusalNotice(const Seen& seen) { return "Beatloom: Cannot read 'in.wav': " + seen.refusal + "\n"; }

// The reader hands every command the canonical stream it expects, or a reason naming the file.
TEST(HostileInputs, TheReaderSeesACanonicalFileOrRefusesItByName) {
  for (const auto& row : HostileInputs()) {
    SCOPED_TRACE(row.name);
    MemoryFileSystem files;
    files.Put("in.wav", row.bytes);
    try {
      auto stream = OpenSound(files, "in.wav").stream;
      std::vector<std::byte> seen(static_cast<std::size_t>(stream->Size()) + 1);
      seen.resize(stream->ReadFull(seen));
      EXPECT_EQ(row.seen.refusal, "");
      EXPECT_EQ(Bytes(reinterpret_cast<const std::uint8_t*>(seen.data()),
                      reinterpret_cast<const std::uint8_t*>(seen.data()) + seen.size()),
                row.seen.bytes);
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), "in.wav");
      EXPECT_EQ(error.reason(), row.seen.refusal);
    }
  }
}

// Conversion takes what it sees: every whole value after byte 44, the channel byte deciding the
// direction. A rate whose byte rate the new layout's field cannot hold is refused before writing.
TEST(HostileInputs, ConversionTakesWhatItSeesOrRefusesTheFile) {
  for (const auto& row : HostileInputs()) {
    SCOPED_TRACE(row.name);
    OnHostileFile run(row.bytes);
    auto& session = run.session;
    // The canonical 16-bit output of every input, wide ones too, as --bits 16 asks.
    session.process.output.bits = SampleWidth::Pcm16;
    Outcome outcome = session.Convert("in.wav", "out.wav");
    const Bytes out = run.Out();
    if (!row.seen.refusal.empty()) {
      run.ExpectRefused(outcome, RefusalNotice(row.seen));
      continue;
    }
    const Bytes& seen = row.seen.bytes;
    const bool mono = seen[22] == 1;
    const std::uint64_t byteRate = std::uint64_t{Le32(seen, 24)} * (mono ? 4 : 2);
    if (byteRate > 0xFFFFFFFF) {
      run.ExpectRefused(outcome, "Beatloom: Cannot write 'out.wav': its byte rate field cannot hold " +
                                     std::to_string(byteRate) + " (" + std::to_string(Le32(seen, 24)) + " Hz x " +
                                     (mono ? "4" : "2") + " bytes a frame)\n");
      continue;
    }
    ASSERT_EQ(outcome, Outcome::Written) << session.AllNotices();
    const std::uint64_t n = (seen.size() - 44) / 2;
    EXPECT_EQ(out.size(), 44 + (mono ? 4 * n : n / 2 * 2));
    EXPECT_EQ(Le32(out, 40), out.size() - 44);
    EXPECT_EQ(Le32(out, 4), out.size() - 8);
    EXPECT_EQ(out[22], mono ? 2 : 1);
    EXPECT_EQ(Le32(out, 28), byteRate);
    EXPECT_EQ(Bytes(out.begin() + 36, out.begin() + 40), Text("data"));
  }
}

// "Create File" joins the data of what it sees of each file, first or later in the list, under the
// first one's header; a file it cannot read is refused by name, and nothing is written.
TEST(HostileInputs, CreateFileJoinsWhatItSeesOrRefusesTheFile) {
  for (const auto& row : HostileInputs()) {
    if (row.seen.refusal.empty() && row.seen.bytes[22] != 1) continue;  // joins only files like good.wav
    for (bool first : {true, false}) {
      SCOPED_TRACE(std::string(row.name) + (first ? ", first" : ", second"));
      OnHostileFile run(row.bytes);
      const Bytes good = test::Wav(1, row.seen.refusal.empty() ? Le32(row.seen.bytes, 24) : 8000, kValues);
      run.files.Put("good.wav", good);
      auto& session = run.session;
      session.process.output.bits = SampleWidth::Pcm16;
      Outcome outcome = first ? session.Join({"in.wav", "good.wav"}, "out.wav")
                              : session.Join({"good.wav", "in.wav"}, "out.wav");
      const Bytes out = run.Out();
      if (!row.seen.refusal.empty()) {
        run.ExpectRefused(outcome, RefusalNotice(row.seen));
        continue;
      }
      ASSERT_EQ(outcome, Outcome::Written) << session.AllNotices();
      const Bytes& head = first ? row.seen.bytes : good;
      const Bytes& tail = first ? good : row.seen.bytes;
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

// The rhythm copies what it sees up to the data tag and reads its beat from the data on; a beat
// is five times its values, the sizes right.
TEST(HostileInputs, TheRhythmTakesEveryBeatItSeesAndRefusesTheRest) {
  for (const auto& row : HostileInputs()) {
    SCOPED_TRACE(row.name);
    OnHostileFile run(row.bytes);
    auto& session = run.session;
    Outcome outcome = session.Rhythm("in.wav", "out.wav");
    const Bytes out = run.Out();
    if (!row.seen.refusal.empty() || *row.rhythm) {
      run.ExpectRefused(outcome, row.seen.refusal.empty() ? std::string(row.rhythm) : RefusalNotice(row.seen));
      continue;
    }
    const Bytes& seen = row.seen.bytes;
    ASSERT_EQ(outcome, Outcome::Written) << session.AllNotices();
    EXPECT_EQ(session.AllNotices(), "");
    EXPECT_TRUE(session.ReportedDone());
    const std::size_t values = (seen.size() - 44) / 2;
    const std::size_t beat = seen[22] == 2 ? values / 2 * 2 : values;
    ASSERT_EQ(out.size(), 44 + 5 * 2 * beat);
    EXPECT_EQ(Le32(out, 40), out.size() - 44);
    EXPECT_EQ(Le32(out, 4), out.size() - 8);
    EXPECT_EQ(Bytes(out.begin() + 8, out.begin() + 40), Bytes(seen.begin() + 8, seen.begin() + 40));
  }
}

// The gate takes what it sees of both inputs; only the channel byte of both must be 1. Here the
// file is both inputs, so that the rates agree; the Square envelope writes every frame.
TEST(HostileInputs, TheGateProcessesEveryMonoFileItSees) {
  constexpr int kSquare = CGateParamsDlg::kEnvelopeButtons[0];
  for (const auto& row : HostileInputs()) {
    SCOPED_TRACE(row.name);
    OnHostileFile run(row.bytes);
    auto& session = run.session;
    Outcome outcome = session.Gate("in.wav", "in.wav", "out.wav", kSquare);
    const Bytes out = run.Out();
    if (!row.seen.refusal.empty() || *row.gate) {
      run.ExpectRefused(outcome, row.seen.refusal.empty() ? std::string(row.gate) : RefusalNotice(row.seen));
      EXPECT_EQ(session.host.Texts().back().text, "Process Cancelled.          ");
      continue;
    }
    const Bytes& seen = row.seen.bytes;
    ASSERT_EQ(outcome, Outcome::Written) << session.AllNotices();
    EXPECT_EQ(session.AllNotices(), "");
    EXPECT_TRUE(session.ReportedDone());
    ASSERT_EQ(out.size(), 44 + (seen.size() - 44) / 2 * 2);
    EXPECT_EQ(Le32(out, 40), out.size() - 44);
    EXPECT_EQ(Le32(out, 4), out.size() - 8);
    EXPECT_EQ(Bytes(out.begin() + 8, out.begin() + 36), Bytes(seen.begin() + 8, seen.begin() + 36));
    EXPECT_EQ(Bytes(out.begin() + 36, out.begin() + 40), Text("data"));
  }
}

}  // namespace
}  // namespace beatloom
