// An output that is one of the inputs, however its name is spelled, is refused before anything
// is written; only "Create File" may replace one of its inputs, having read them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "io/file_system.h"
#include "support/command_session.h"
#include "support/temp_folder.h"

namespace beatloom {
namespace {

namespace fs = std::filesystem;
using test::CommandSession;
using test::TempFolder;

// Long enough to be a beat: the rhythm reads from byte 244 on.
std::vector<std::int16_t> BeatValues() {
  std::vector<std::int16_t> values(300);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int16_t>(i * 97 - 9000);
  return values;
}

const test::Bytes kA = test::Wav(1, 8000, BeatValues());

// Runs in the test folder, so that relative names are spelled as a user types them.
struct InFolder {
  InFolder() : previous(fs::current_path()) {
    folder.Put("a.wav", kA);
    folder.Put("b.wav", test::Wav(1, 8000, {4, 5}));
    fs::create_directories(folder.path / "sub");
    fs::create_symlink("a.wav", folder.path / "link.wav");
    fs::create_symlink("../link.wav", folder.path / "sub/chain.wav");
    fs::create_hard_link(folder.path / "a.wav", folder.path / "hard.wav");
    fs::current_path(folder.path);
  }
  ~InFolder() { fs::current_path(previous); }
  TempFolder folder;
  fs::path previous;
};

const std::string kFilenameError = "Filename Error: Please Rename the output file before continuing.\n";
constexpr int kTwoMono = CStereoOrMonoDlg::kKindButtons[2];

struct Command {
  const char* name;
  // Runs the command on a.wav with `output` as the name of a file that it writes.
  std::function<Outcome(CommandSession&, const std::string& output)> run;
  // Refused by a notice naming the output, or else by "Filename Error" at the form.
  bool namesTheOutput;
};

const Command kCommands[] = {
    {"conversion", [](CommandSession& s, const std::string& out) { return s.Convert("a.wav", out); }, true},
    {"rhythm", [](CommandSession& s, const std::string& out) { return s.Rhythm("a.wav", out); }, true},
    {"rhythm, second mono file",
     [](CommandSession& s, const std::string& out) {
       s.host.Script<CSecondMonoNameDlg>({FormAction::Type(CSecondMonoNameDlg::kNameEdit, out)});
       return s.Rhythm("a.wav", "c.wav", kTwoMono);
     },
     false},
    {"gate, independent", [](CommandSession& s, const std::string& out) { return s.Gate("a.wav", "b.wav", out); },
     false},
    {"gate, dependent", [](CommandSession& s, const std::string& out) { return s.Gate("b.wav", "a.wav", out); },
     false},
};

TEST(OutputNames, EveryCommandRefusesItsInputUnderEveryName) {
  InFolder here;
  // The very same spelling is already refused by the forms, which stay open.
  const std::string names[] = {"./a.wav",       "sub/../a.wav", ".//a.wav",           "link.wav",
                               "sub/chain.wav", "hard.wav",     here.folder / "a.wav"};
  const auto before = here.folder.Names();
  for (const auto& command : kCommands) {
    for (const auto& output : names) {
      SCOPED_TRACE(std::string(command.name) + ", " + output);
      DiskFileSystem files;
      CommandSession session(files);
      EXPECT_EQ(command.run(session, output), Outcome::NotWritten);
      EXPECT_EQ(session.AllNotices(),
                command.namesTheOutput
                    ? "Beatloom: Cannot write '" + output + "': it is the input file; choose another output name.\n"
                    : kFilenameError);
      EXPECT_FALSE(session.ReportedDone());
      EXPECT_EQ(here.folder.Get("a.wav"), kA);
      EXPECT_EQ(here.folder.Names(), before);
    }
  }

  DiskFileSystem files;
  CommandSession session(files);
  EXPECT_EQ(session.Convert("./a.wav", "c.wav"), Outcome::Written) << session.AllNotices();
}

// The two files of one rhythm run, yet to be made, are one file under two spellings.
TEST(OutputNames, TheSecondMonoFileIsNeverTheFirstUnderAnotherName) {
  InFolder here;
  const auto before = here.folder.Names();
  for (const std::string& second : std::vector<std::string>{"./c.wav", "sub/../c.wav", here.folder / "c.wav"}) {
    SCOPED_TRACE(second);
    DiskFileSystem files;
    CommandSession session(files);
    session.host.Script<CSecondMonoNameDlg>({FormAction::Type(CSecondMonoNameDlg::kNameEdit, second)});
    EXPECT_EQ(session.Rhythm("a.wav", "c.wav", kTwoMono), Outcome::NotWritten);
    EXPECT_EQ(session.AllNotices(), kFilenameError);
    EXPECT_EQ(here.folder.Names(), before);
  }
}

TEST(OutputNames, CreateFileMayReplaceAnInputItHasRead) {
  InFolder here;
  DiskFileSystem files;
  CommandSession session(files);
  EXPECT_EQ(session.Join({"a.wav", "b.wav"}, "./a.wav"), Outcome::Written) << session.AllNotices();
  auto joined = BeatValues();
  joined.insert(joined.end(), {4, 5});
  EXPECT_EQ(here.folder.Get("a.wav"), test::Wav(1, 8000, joined));
}

}  // namespace
}  // namespace beatloom
