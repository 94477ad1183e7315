// Files beyond 2 GiB, made sparse with truncate so that they cost no disk space.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>

#include <array>
#include <cstring>
#include <functional>

#include "io/file_system.h"
#include "support/command_session.h"
#include "support/counting_files.h"
#include "support/run_cli.h"
#include "support/run_shell.h"
#include "support/temp_folder.h"

namespace beatloom {
namespace {

using test::CommandSession;
using test::TempFolder;

constexpr std::uint64_t kGiB = 1ull << 30;

// Reads from the disk; an output keeps only its header and counts the rest, so that gigabytes of
// silence cost neither disk nor memory.
class HeaderKeepingFiles : public DiskFileSystem {
 public:
  struct Output {
    std::array<std::uint8_t, 44> header{};
    std::uint64_t size = 0;
    bool committed = false;
  };

  std::unique_ptr<OutputFile> CreateOutput(const std::string& name) override {
    outputs[name] = Output{};
    return std::make_unique<Kept>(name, outputs[name]);
  }

  std::map<std::string, Output> outputs;

 private:
  class Kept : public OutputFile {
   public:
    Kept(std::string name, Output& output) : name_(std::move(name)), output_(output) {}
    std::size_t Read(std::span<std::byte>) override { return 0; }
    void Write(std::span<const std::byte> bytes) override {
      for (std::size_t k = 0; k < bytes.size() && at_ + k < output_.header.size(); ++k)
        output_.header[at_ + k] = std::to_integer<std::uint8_t>(bytes[k]);
      at_ += bytes.size();
      output_.size = std::max(output_.size, at_);
    }
    void Seek(std::uint64_t offset) override { at_ = offset; }
    std::uint64_t Tell() override { return at_; }
    std::uint64_t Size() override { return output_.size; }
    const std::string& Name() const override { return name_; }
    void Commit() override { output_.committed = true; }

   private:
    std::string name_;
    Output& output_;
    std::uint64_t at_ = 0;
  };
};

// Writes to the disk, but zeros written at the end of an output are left as a hole, so that an
// output of gigabytes of silence is whole for every reader and costs no disk space.
class HoleKeepingFiles : public DiskFileSystem {
 public:
  std::unique_ptr<OutputFile> CreateOutput(const std::string& name) override {
    return std::make_unique<Holed>(DiskFileSystem::CreateOutput(name));
  }

 private:
  class Holed : public OutputFile {
   public:
    explicit Holed(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}
    std::size_t Read(std::span<std::byte> into) override {
      file_->Seek(at_);
      const std::size_t got = file_->Read(into);
      at_ += got;
      return got;
    }
    void Write(std::span<const std::byte> bytes) override {
      // Zeros: the first byte is, and every byte equals the one before it.
      const bool zeros = !bytes.empty() && bytes[0] == std::byte{0} &&
                         std::memcmp(bytes.data(), bytes.data() + 1, bytes.size() - 1) == 0;
      if (!zeros || at_ < written_) {
        file_->Seek(at_);
        file_->Write(bytes);
        written_ = std::max(written_, at_ + bytes.size());
      }
      at_ += bytes.size();
      size_ = std::max(size_, at_);
    }
    void Seek(std::uint64_t offset) override { at_ = offset; }
    std::uint64_t Tell() override { return at_; }
    std::uint64_t Size() override { return size_; }
    const std::string& Name() const override { return file_->Name(); }
    void Commit() override {
      if (size_ > written_) {
        file_->Seek(size_ - 1);
        file_->Write(std::as_bytes(std::span("", 1)));
      }
      file_->Commit();
    }

   private:
    std::unique_ptr<OutputFile> file_;
    std::uint64_t at_ = 0;
    std::uint64_t written_ = 0;  // the end of what reached the file
    std::uint64_t size_ = 0;
  };
};

std::uint32_t Le32(const std::array<std::uint8_t, 44>& header, std::size_t at) {
  return header[at] | header[at + 1] << 8 | header[at + 2] << 16 | std::uint32_t(header[at + 3]) << 24;
}

// A WAV header whose data runs, as a hole, to `length` bytes.
void PutSparse(const TempFolder& folder, const std::string& name, int channels, std::uint64_t length) {
  folder.Put(name, test::Header(channels, 44100, 0));
  ASSERT_EQ(::truncate((folder / name).c_str(), static_cast<off_t>(length)), 0);
}

TEST(LargeFiles, AJoinOfThreeGibibytesGetsItsWholeSizeInTheHeader) {
  TempFolder folder;
  PutSparse(folder, "a.wav", 2, 44 + kGiB + kGiB / 2 + 1);  // the odd byte is not copied
  PutSparse(folder, "b.wav", 2, 44 + kGiB + kGiB / 2);
  HeaderKeepingFiles files;
  CommandSession session(files);

  EXPECT_EQ(session.Join({folder / "a.wav", folder / "b.wav"}, "joined.wav"), Outcome::Written) << session.AllNotices();

  const std::uint64_t data = 3 * kGiB;
  const auto& joined = files.outputs.at("joined.wav");
  EXPECT_TRUE(joined.committed);
  EXPECT_EQ(joined.size, 44 + data);
  EXPECT_EQ(Le32(joined.header, 40), data);
  EXPECT_EQ(Le32(joined.header, 4), data + 36);
  EXPECT_TRUE(session.ReportedDone());
}

TEST(LargeFiles, AStereoFileBeyondTwoGibibytesBecomesMonoWithItsSizesRight) {
  TempFolder folder;
  PutSparse(folder, "wide.wav", 2, 44 + 2 * kGiB + kGiB / 4 + 3);
  HeaderKeepingFiles files;
  CommandSession session(files);

  EXPECT_EQ(session.Convert(folder / "wide.wav", "mono.wav"), Outcome::Written) << session.AllNotices();

  const std::uint64_t data = kGiB + kGiB / 8;
  const auto& mono = files.outputs.at("mono.wav");
  EXPECT_EQ(mono.size, 44 + data);
  EXPECT_EQ(Le32(mono.header, 40), data);
  EXPECT_EQ(Le32(mono.header, 4), data + 36);
  EXPECT_EQ(mono.header[22], 1);
}

// 4.5 GiB joined: RF64, said once, and read back whole by libsndfile, ffprobe and `info`.
TEST(LargeFiles, AJoinPastFourGibibytesIsWrittenAsRf64AndReadsBackWhole) {
  TempFolder folder;
  PutSparse(folder, "a.wav", 1, 44 + 2 * kGiB + kGiB / 4);
  PutSparse(folder, "b.wav", 1, 44 + 2 * kGiB + kGiB / 4);
  HoleKeepingFiles files;
  CommandSession session(files);
  const std::string joined = folder / "joined.wav";

  ASSERT_EQ(session.Join({folder / "a.wav", folder / "b.wav"}, joined), Outcome::Written) << session.AllNotices();

  EXPECT_EQ(session.AllNotices(), "Beatloom: '" + joined +
                                      "' holds more than 4 GiB: it is written as RF64, the WAV layout of 64-bit sizes.\n");
  const std::uint64_t frames = (4 * kGiB + kGiB / 2) / 2;
  SF_INFO info{};
  SNDFILE* file = sf_open(joined.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  EXPECT_EQ(info.format, SF_FORMAT_RF64 | SF_FORMAT_PCM_16);
  EXPECT_EQ(static_cast<std::uint64_t>(info.frames), frames);
  std::array<short, 16> last{};
  EXPECT_EQ(sf_seek(file, info.frames - 10, SEEK_SET), info.frames - 10);
  EXPECT_EQ(sf_readf_short(file, last.data(), 16), 10);
  sf_close(file);

  const auto probe = test::RunShell("ffprobe -v error -show_entries stream=codec_name,duration_ts -of compact=p=0:nk=1 "
                                    "joined.wav",
                                    folder.path.string());
  EXPECT_EQ(probe.out, "pcm_s16le|" + std::to_string(frames) + "\n") << probe.err;
  const auto described = test::RunCli({"info", "joined.wav"}, folder.path.string());
  EXPECT_NE(described.out.find("\nframes: " + std::to_string(frames) + "\n"), std::string::npos) << described.out;
}

using CommandRun = std::function<Outcome(CommandSession&, const TempFolder&, const std::vector<std::string>& inputs,
                                   const std::string& output)>;

Outcome Join(CommandSession& s, const TempFolder&, const std::vector<std::string>& inputs, const std::string& out) {
  return s.Join(inputs, out);
}
Outcome Convert(CommandSession& s, const TempFolder&, const std::vector<std::string>& inputs, const std::string& out) {
  return s.Convert(inputs[0], out);
}
Outcome StereoGate(CommandSession& s, const TempFolder&, const std::vector<std::string>& inputs,
                   const std::string& out) {
  return s.Gate(inputs[0], inputs[1], out, CGateParamsDlg::kCombineForStereo);
}
// At a minimum tempo of one beat in about a week, the silences of beat.wav would fill 12 GiB.
Outcome SlowRhythm(CommandSession& s, const TempFolder& folder, const std::vector<std::string>&,
                   const std::string& out) {
  s.host.Script<CTimeParametersDlg>({FormAction::Check(CTimeParametersDlg::kShapeButtons[1]),
                                     FormAction::Type(CTimeParametersDlg::kMinTempoEdit, "0.0001"),
                                     FormAction::Type(CTimeParametersDlg::kMaxTempoEdit, "100")});
  return s.Rhythm(folder / "beat.wav", out);
}

// The largest data size a header can hold is 2^32 - 1 - 36 bytes; one value more is refused
// before the output is created, and an earlier file of that name stays.
TEST(LargeFiles, OutputsBeyondTheRiffLimitAreRefusedBeforeAnythingIsWritten) {
  const std::uint64_t maxData = 0xFFFFFFFFull - 36;
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::uint64_t>> inputs;  // channels, length
    CommandRun run;
  };
  const Case cases[] = {
      {"join one value over the limit", {{1, 44 + 2 * kGiB}, {1, 44 + (maxData + 1) - 2 * kGiB + 1}}, Join},
      {"join of 5 GiB", {{2, 44 + 3 * kGiB}, {2, 44 + 2 * kGiB}}, Join},
      {"mono to stereo one value over", {{1, 44 + 2 * ((maxData + 1) / 4 + 1)}}, Convert},
      {"mono to stereo of 8 GiB", {{1, 44 + 2 * kGiB}}, Convert},
      {"stereo gate one frame over", {{1, 44 + 2 * ((maxData + 1) / 4 + 1)}, {1, 44 + 3 * kGiB}}, StereoGate},
      {"rhythm with long silences", {}, SlowRhythm},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    std::vector<std::string> names;
    for (const auto& [channels, length] : c.inputs) {
      names.push_back(folder / ("in" + std::to_string(names.size()) + ".wav"));
      PutSparse(folder, std::filesystem::path(names.back()).filename(), channels, length);
    }
    folder.Put("beat.wav", test::Wav(1, 44100, std::vector<std::int16_t>(1000, 5000)));
    folder.Put("out.wav", test::Wav(1, 8000, {1, 2, 3}));
    const auto before = folder.Names();
    DiskFileSystem files;
    CommandSession session(files);
    // The plain layout's limit, as --no-rf64 keeps it.
    session.process.output.rf64 = false;

    Outcome outcome = c.run(session, folder, names, folder / "out.wav");

    EXPECT_EQ(outcome, Outcome::NotWritten);
    EXPECT_EQ(session.AllNotices(),
              "Beatloom: Cannot write '" + folder / "out.wav" + "': the result would exceed the 4 GiB limit of a WAV file\n");
    EXPECT_FALSE(session.ReportedDone());
    EXPECT_EQ(folder.Names(), before);
    EXPECT_EQ(folder.Get("out.wav"), test::Wav(1, 8000, {1, 2, 3}));
  }
}

// An encoded output is held to its own format's limit, not to the WAV file it is encoded from: a
// rhythm of 12 GiB is planned as Wave64 and FLAC, which hold it, and refused as AIFF, by its name.
TEST(LargeFiles, EncodedOutputsAreHeldToTheLimitOfTheirOwnFormat) {
  TempFolder folder;
  folder.Put("beat.wav", test::Wav(1, 44100, std::vector<std::int16_t>(1000, 5000)));
  for (const char* name : {"out.w64", "out.flac", "out.aiff"}) {
    SCOPED_TRACE(name);
    DiskFileSystem files;
    CommandSession session(files);
    session.process.rhythm.dryRun = true;
    const Outcome outcome = SlowRhythm(session, folder, {}, folder / name);
    if (std::string(name) == "out.aiff") {
      EXPECT_EQ(outcome, Outcome::NotWritten);
      EXPECT_EQ(session.AllNotices(), "Beatloom: Cannot write '" + folder / name +
                                          "': the result would exceed the 4 GiB limit of an AIFF file\n");
    } else {
      EXPECT_EQ(outcome, Outcome::Checked) << session.AllNotices();
      ASSERT_EQ(session.process.rhythm.planned.size(), 1u);
      EXPECT_GT(session.process.rhythm.planned[0].frames, 6 * kGiB);
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"beat.wav"});
  }
}

// Two seconds at the highest rate allowed cover a beat of 2 GiB, whose five repetitions pass
// 4 GiB whatever the forms say: the header alone refuses it, and the beat is never read.
TEST(LargeFiles, ARhythmThatCannotFitIsRefusedBeforeItsBeatIsRead) {
  TempFolder folder;
  folder.Put("beat.wav", test::Header(1, 2147483647, 0));
  ASSERT_EQ(::truncate((folder / "beat.wav").c_str(), static_cast<off_t>(2 * kGiB)), 0);
  DiskFileSystem disk;
  test::CountingFiles files(disk);
  CommandSession session(files);

  EXPECT_EQ(session.Rhythm(folder / "beat.wav", folder / "out.wav"), Outcome::NotWritten);

  EXPECT_EQ(session.AllNotices(),
            "Beatloom: Cannot write '" + folder / "out.wav" + "': the result would exceed the 4 GiB limit of a WAV file\n");
  // The reader's look at the header and at where a chunk after its data size of 0 would start,
  // then the header block.
  EXPECT_LE(files.bytesRead.load(), 44u + 8u + 244u);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"beat.wav"});
}

}  // namespace
}  // namespace beatloom
