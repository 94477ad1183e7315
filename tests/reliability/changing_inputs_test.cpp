// Inputs that change under a running command: the gate reads each input twice, and a file that
// shrinks or vanishes in between is reported by name, never read past or made up.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <set>

#include "io/file_system.h"
#include "support/command_session.h"
#include "support/wav_bytes.h"

namespace beatloom {
namespace {

using test::Bytes;
using test::CommandSession;

// Files in memory that change as a run goes: a shrinking file loses its second half when it is
// read again from an earlier place; a truncated file loses it once its size has been taken, so
// that its first reading already ends early; a vanishing file can be opened once.
class ChangingFiles : public MemoryFileSystem {
 public:
  std::set<std::string> shrinking, truncated, vanishing;

  std::unique_ptr<Stream> OpenRead(const std::string& name) override {
    if (vanishing.count(name) && opened_.count(name)) throw FileError("Cannot open", name, std::strerror(ENOENT));
    opened_.insert(name);
    auto bytes = *Find(name);
    if (truncated.count(name)) return std::make_unique<Truncated>(name, std::move(bytes));
    if (!shrinking.count(name)) return MemoryFileSystem::OpenRead(name);
    return std::make_unique<Shrinking>(name, std::move(bytes));
  }

 private:
  class Truncated : public MemoryStream {
   public:
    using MemoryStream::MemoryStream;
    std::size_t Read(std::span<std::byte> into) override {
      const std::uint64_t half = Size() / 2;
      const std::uint64_t left = Tell() < half ? half - Tell() : 0;
      return MemoryStream::Read(into.first(static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), left))));
    }
  };
  class Shrinking : public MemoryStream {
   public:
    using MemoryStream::MemoryStream;
    std::size_t Read(std::span<std::byte> into) override {
      const std::uint64_t left = Tell() < end_ ? end_ - Tell() : 0;
      return MemoryStream::Read(into.first(static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), left))));
    }
    void Seek(std::uint64_t offset) override {
      if (offset < Tell()) end_ = std::min<std::uint64_t>(end_, Size() / 2);
      MemoryStream::Seek(offset);
    }
    std::uint64_t Size() override { return std::min<std::uint64_t>(end_, MemoryStream::Size()); }

   private:
    std::uint64_t end_ = UINT64_MAX;
  };
  std::set<std::string> opened_;
};

// Loud, quiet, loud: the gate records transitions, so that it reads both inputs a second time.
Bytes Bursts() {
  std::vector<std::int16_t> values(6000);
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = static_cast<std::int16_t>(((i / 2500) % 2 == 0 ? 20000 : 50) * (i % 2 ? 1 : -1));
  return test::Wav(1, 8000, values);
}

Bytes Tone() {
  std::vector<std::int16_t> values(6000);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int16_t>(5000 * std::sin(i / 7.0));
  return test::Wav(1, 8000, values);
}

TEST(ChangingInputs, TheGateReportsAnInputThatShrinksOrVanishesBetweenItsReads) {
  struct Case {
    const char* name;
    std::set<std::string> shrinking, vanishing;
    const char* notice;  // none: the run completes
  };
  const Case cases[] = {
      {"nothing changes", {}, {}, nullptr},
      {"the independent file shrinks", {"in1.wav"}, {}, "Cannot read 'in1.wav': the file changed while it was read"},
      {"the dependent file shrinks", {"in2.wav"}, {}, "Cannot read 'in2.wav': the file changed while it was read"},
      {"the dependent file vanishes after the mono check", {}, {"in2.wav"},
       "Cannot open 'in2.wav': No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChangingFiles files;
    files.Put("in1.wav", Bursts());
    files.Put("in2.wav", Tone());
    files.Put("out.wav", Bytes{'o', 'l', 'd'});
    files.shrinking = c.shrinking;
    files.vanishing = c.vanishing;
    CommandSession session(files);

    const Outcome outcome = session.Gate("in1.wav", "in2.wav", "out.wav");

    if (!c.notice) {
      EXPECT_EQ(outcome, Outcome::Written) << session.AllNotices();
      ASSERT_EQ(session.host.Texts().size(), 4u);
      EXPECT_EQ(session.host.Texts()[3].text, "3 transitions occurred.");
      continue;
    }
    EXPECT_EQ(outcome, Outcome::NotWritten);
    EXPECT_EQ(session.AllNotices(), std::string("Beatloom: ") + c.notice + "\n");
    EXPECT_FALSE(session.ReportedDone());
    EXPECT_EQ(files.Get("out.wav"), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(files.Files().size(), 3u);
  }
}

// A file cut short while the gate reads it is reported under every envelope, the Square one
// too, which reads each input only once.
TEST(ChangingInputs, TheGateReportsAnInputTruncatedDuringTheRunUnderEveryEnvelope) {
  for (int envelope : CGateParamsDlg::kEnvelopeButtons) {
    for (const std::string truncated : {"in1.wav", "in2.wav"}) {
      SCOPED_TRACE("envelope button " + std::to_string(envelope) + ", " + truncated);
      ChangingFiles files;
      files.Put("in1.wav", Bursts());
      files.Put("in2.wav", Tone());
      files.Put("out.wav", Bytes{'o', 'l', 'd'});
      files.truncated = {truncated};
      CommandSession session(files);

      EXPECT_EQ(session.Gate("in1.wav", "in2.wav", "out.wav", envelope), Outcome::NotWritten);
      EXPECT_EQ(session.AllNotices(), "Beatloom: Cannot read '" + truncated + "': the file changed while it was read\n");
      EXPECT_FALSE(session.ReportedDone());
      EXPECT_EQ(files.Get("out.wav"), (Bytes{'o', 'l', 'd'}));
      EXPECT_EQ(files.Files().size(), 3u);
    }
  }
}

}  // namespace
}  // namespace beatloom
