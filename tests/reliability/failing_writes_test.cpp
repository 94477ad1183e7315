// Writes that fail midway or cannot start: a notice naming the file and the reason, nothing
// reported as done, no temporary file, and an earlier file of the output's name left as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "io/file_system.h"
#include "io/signal_cleanup.h"
#include "support/command_session.h"
#include "support/temp_folder.h"

namespace beatloom {
namespace {

using test::Bytes;
using test::CommandSession;
using test::TempFolder;

// A full disk as the kernel gives it: writes beyond the limit fail with EFBIG, once the signal
// that the kernel sends with it is handled as the programs handle it at start-up.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    HandleFileSignals();
    ::getrlimit(RLIMIT_FSIZE, &before_);
    rlimit limit{bytes, before_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &before_); }

 private:
  rlimit before_{};
};

std::vector<std::int16_t> Ramp(std::size_t count) {
  std::vector<std::int16_t> values(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<std::int16_t>(i * 31);
  return values;
}

// Loud and quiet stretches, so that the gate opens and closes: a level for its independent input
// and, with values of both signs, zero crossings in its dependent input.
std::vector<std::int16_t> Bursts(std::size_t count) {
  std::vector<std::int16_t> values(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = (i / 200) % 2 ? 0 : (i % 2 ? -20000 : 20000);
  return values;
}

const Bytes kEarlierOutput = test::Wav(2, 8000, {9, 9, 9, 9});

using Command = std::function<Outcome(CommandSession&, const TempFolder&, const std::string& output)>;

struct CommandCase {
  const char* name;
  Command run;
  // False where another output of the run meets a file-size limit before this one does.
  bool firstToFail = true;
};

constexpr int kSquare = CGateParamsDlg::kEnvelopeButtons[0];

// Every command and every kind of output it writes; `output` is the one whose write fails.
const CommandCase kCommands[] = {
    {"conversion", [](CommandSession& s, const TempFolder& f, const std::string& out) {
       return s.Convert(f / "in1.wav", out);
     }},
    {"create file", [](CommandSession& s, const TempFolder& f, const std::string& out) {
       return s.Join({f / "in1.wav", f / "in2.wav"}, out);
     }},
    {"rhythm, mono", [](CommandSession& s, const TempFolder& f, const std::string& out) {
       return s.Rhythm(f / "in1.wav", out);
     }},
    {"rhythm, stereo", [](CommandSession& s, const TempFolder& f, const std::string& out) {
       return s.Rhythm(f / "in1.wav", out, CStereoOrMonoDlg::kKindButtons[1]);
     }},
    {"rhythm, stereo beat", [](CommandSession& s, const TempFolder& f, const std::string& out) {
       return s.Rhythm(f / "stereo.wav", out);
     }},
    {"rhythm, two mono files", [](CommandSession& s, const TempFolder& f, const std::string& out) {
       return s.Rhythm(f / "in1.wav", out, CStereoOrMonoDlg::kKindButtons[2]);
     }},
    // The first file's name is the earlier output's, which must stay as it was.
    {"rhythm, the second of two mono files",
     [](CommandSession& s, const TempFolder& f, const std::string& out) {
       s.host.Script<CSecondMonoNameDlg>({FormAction::Type(CSecondMonoNameDlg::kNameEdit, out)});
       return s.Rhythm(f / "in1.wav", f / "out.wav", CStereoOrMonoDlg::kKindButtons[2]);
     },
     false},
    {"gate, square", [](CommandSession& s, const TempFolder& f, const std::string& out) {
       return s.Gate(f / "bursts.wav", f / "in2.wav", out, kSquare);
     }},
    {"gate, shaped", [](CommandSession& s, const TempFolder& f, const std::string& out) {
       return s.Gate(f / "bursts.wav", f / "in2.wav", out);
     }},
};

struct Failure {
  const char* name;
  // The output's name, from the test folder; empty to skip the case.
  std::function<std::string(const TempFolder&)> output;
  rlim_t sizeLimit;  // RLIM_INFINITY for none
  const char* reason;
};

const Failure kFailures[] = {
    {"disk full after the header", [](const TempFolder& f) { return f / "out.wav"; }, 1000, "File too large"},
    {"disk full at once", [](const TempFolder& f) { return f / "out.wav"; }, 0, "File too large"},
    {"missing folder", [](const TempFolder& f) { return f / "gone/out.wav"; }, RLIM_INFINITY,
     "No such file or directory"},
    {"folder nobody may write", [](const TempFolder&) { return std::string("/sys/beatloom-out.wav"); }, RLIM_INFINITY,
     ""},
    {"read-only folder", [](const TempFolder& f) {
       ::mkdir((f / "locked").c_str(), 0555);
       // The superuser writes there anyway; "/sys" stands in for it above.
       return ::geteuid() == 0 ? std::string() : f / "locked/out.wav";
     },
     RLIM_INFINITY, "Permission denied"},
};

TEST(FailingWrites, EveryCommandSaysSoAndLeavesTheDiskAsItWas) {
  for (const auto& command : kCommands) {
    for (const auto& failure : kFailures) {
      SCOPED_TRACE(std::string(command.name) + ", " + failure.name);
      TempFolder folder;
      folder.Put("in1.wav", test::Wav(1, 8000, Ramp(1000)));
      folder.Put("in2.wav", test::Wav(1, 8000, Bursts(700)));
      folder.Put("bursts.wav", test::Wav(1, 8000, Bursts(1000)));
      folder.Put("stereo.wav", test::Wav(2, 8000, Ramp(2000)));
      folder.Put("out.wav", kEarlierOutput);
      const std::string output = failure.output(folder);
      if (output.empty() || (failure.sizeLimit != RLIM_INFINITY && !command.firstToFail)) continue;
      const auto namesBefore = folder.Names();

      DiskFileSystem files;
      CommandSession session(files);
      Outcome outcome;
      {
        FileSizeLimit limit(failure.sizeLimit);
        outcome = command.run(session, folder, output);
      }

      EXPECT_EQ(outcome, Outcome::NotWritten);
      ASSERT_EQ(session.host.Notices().size(), 1u) << session.AllNotices();
      const std::string& notice = session.host.Notices()[0];
      EXPECT_NE(notice.find("'" + output + "': " + failure.reason), std::string::npos) << notice;
      EXPECT_FALSE(session.ReportedDone());
      EXPECT_EQ(folder.Names(), namesBefore);
      EXPECT_EQ(folder.Get("out.wav"), kEarlierOutput);
    }
  }
}

// The disk, where the commit of one output fails as a rename or a close can (the file system's
// own error): that output is never written.
class FailingCommit : public FileSystem {
 public:
  FailingCommit(FileSystem& disk, std::string failing) : disk_(disk), failing_(std::move(failing)) {}
  std::unique_ptr<Stream> OpenRead(const std::string& name) override { return disk_.OpenRead(name); }
  std::unique_ptr<OutputFile> CreateOutput(const std::string& name) override {
    auto output = disk_.CreateOutput(name);
    if (name != failing_) return output;
    return std::make_unique<Failing>(std::move(output));
  }
  std::unique_ptr<Stream> CreateScratch(const std::string& forName) override { return disk_.CreateScratch(forName); }
  bool SameFile(const std::string& a, const std::string& b) override { return disk_.SameFile(a, b); }
  bool Exists(const std::string& name) override { return disk_.Exists(name); }

 private:
  struct Failing : Forwarding<OutputFile> {
    using Forwarding::Forwarding;
    void Commit() override { throw FileError("Cannot write", Name(), "Input/output error"); }
  };
  FileSystem& disk_;
  std::string failing_;
};

// The rhythm's two mono files are committed in order, the output first: a failure names the
// file that was written and the one that was not.
TEST(FailingWrites, TheRhythmCommitsItsTwoMonoFilesInOrderAndSaysWhichWereWritten) {
  struct Case {
    const char* failing;
    const char* notice;  // after "Beatloom: ", with F for the folder
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"out.wav", "Cannot write 'F/out.wav': Input/output error; 'F/out2.wav' was not written either",
       {"in1.wav", "out.wav"}},
      {"out2.wav", "Cannot write 'F/out2.wav': Input/output error; 'F/out.wav' was written",
       {"in1.wav", "out.wav"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    TempFolder folder;
    folder.Put("in1.wav", test::Wav(1, 8000, Ramp(1000)));
    folder.Put("out.wav", kEarlierOutput);
    DiskFileSystem disk;
    FailingCommit files(disk, folder / c.failing);
    CommandSession session(files);

    EXPECT_EQ(session.Rhythm(folder / "in1.wav", folder / "out.wav", CStereoOrMonoDlg::kKindButtons[2]),
              Outcome::NotWritten);
    std::string notice = std::string("Beatloom: ") + c.notice;
    for (std::size_t at; (at = notice.find("'F/")) != std::string::npos;) notice.replace(at + 1, 1, folder.path.string());
    EXPECT_EQ(session.host.Notices(), std::vector<std::string>{notice});
    EXPECT_FALSE(session.ReportedDone());
    EXPECT_EQ(folder.Names(), c.names);
    // The first file is the rhythm only when it was written.
    EXPECT_EQ(folder.Get("out.wav") == kEarlierOutput, std::string(c.failing) == "out.wav");
  }
}

// The command line under a file-size limit: the kernel's signal must not end it before it has
// removed its temporary file and said what happened.
TEST(FailingWrites, TheCommandLineReportsAFullDiskAndExitsOne) {
  TempFolder folder;
  folder.Put("in.wav", test::Wav(1, 8000, Ramp(4000)));
  folder.Put("out.wav", kEarlierOutput);
  const auto before = folder.Names();
  // bash counts the limit in KiB: the stereo output of 16 KiB stops midway.
  const std::string command = "cd '" + folder.path.string() + "' && ulimit -f 8 && exec '" BEATLOOM_CLI
                              "' convert in.wav out.wav 2>'" + (folder.path.string() + ".err") + "'";
  const int status = std::system(("bash -c \"" + command + "\"").c_str());
  std::ifstream errFile(folder.path.string() + ".err");
  const std::string err{std::istreambuf_iterator<char>(errFile), {}};
  std::filesystem::remove(folder.path.string() + ".err");

  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(err, "Beatloom: Cannot write 'out.wav': File too large\n");
  EXPECT_EQ(folder.Names(), before);
  EXPECT_EQ(folder.Get("out.wav"), kEarlierOutput);
}

}  // namespace
}  // namespace beatloom
