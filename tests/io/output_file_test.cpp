#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "io/file_system.h"
#include "io/signal_cleanup.h"
#include "support/run_cli.h"
#include "support/signal_rounds.h"
#include "support/temp_folder.h"

namespace beatloom {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

std::string Slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the caller goes on.
void Spit(const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }

// This is a view, not a copy. A temporary string passed to it lives until the end of the full
// expression, which is long enough for a Write in the same statement.
std::span<const std::byte> AsBytes(const std::string& s) { return std::as_bytes(std::span(s)); }

TEST(OutputFile, CommitReplacesTheTargetAndLeavesNothingElse) {
  TempFolder folder;
  std::string target = folder / "out.wav";
  Spit(target, "old");
  DiskFileSystem files;
  {
    auto out = files.CreateOutput(target);
    out->Write(AsBytes(std::string("new bytes")));
    // Going back overwrites in place without cutting the rest: "new bytes" becomes "New bytes".
    out->Seek(0);
    out->Write(AsBytes(std::string("N")));
    EXPECT_EQ(Slurp(target), "old");
    out->Commit();
  }
  EXPECT_EQ(Slurp(target), "New bytes");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.wav"});
}

TEST(OutputFile, WithoutCommitTheTargetIsUntouchedAndTheTemporaryGone) {
  TempFolder folder;
  std::string target = folder / "out.wav";
  Spit(target, "precious");
  DiskFileSystem files;
  {
    auto out = files.CreateOutput(target);
    out->Write(AsBytes(std::string("half")));
  }
  EXPECT_EQ(Slurp(target), "precious");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.wav"});
}

TEST(OutputFile, AFailedWriteIsReportedAndLeavesTheTargetAsItWas) {
  TempFolder folder;
  std::string target = folder / "out.wav";
  Spit(target, "precious");
  // A resource limit holds for the whole process, so a child takes it and the test runner keeps
  // its own.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Passing the size limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that can be reported.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    DiskFileSystem files;
    try {
      auto out = files.CreateOutput(target);
      out->Write(AsBytes(std::string(4000, 'x')));
      out->Commit();
    } catch (const FileError& error) {
      // The exit status carries the verdict to the parent: 0 for a message with both the file and
      // the reason, 3 for another message, 4 when nothing was thrown.
      std::string message = error.what();
      ::_exit(message.find(target) != std::string::npos && message.find("large") != std::string::npos ? 0 : 3);
    }
    ::_exit(4);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Slurp(target), "precious");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.wav"});
}

// Two outputs under way, one of them replacing a file: each handled signal removes both
// temporary files, names both outputs, and ends the process by that signal.
TEST(OutputFile, EveryHandledSignalRemovesEveryTemporaryFile) {
  const std::pair<int, const char*> signals[] = {
      {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}};
  for (const auto& [signal, name] : signals) {
    SCOPED_TRACE(name);
    TempFolder folder;
    Spit(folder / "first.wav", "precious");
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::dup2(err[1], 2);
      // SIGQUIT dumps core by default, and this limit keeps the child from leaving a core file
      // behind.
      rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      // A child inherits ignored signals, as SIGHUP is under nohup, so the default action is
      // restored before the handlers are installed.
      std::signal(signal, SIG_DFL);
      HandleFileSignals();
      DiskFileSystem files;
      auto first = files.CreateOutput(folder / "first.wav");
      auto second = files.CreateOutput(folder / "second.wav");
      first->Write(AsBytes(std::string("half")));
      second->Write(AsBytes(std::string("half")));
      ::raise(signal);
      ::_exit(0);
    }
    ::close(err[1]);
    // The read ends only when every write end is closed: the parent has just closed its own, and
    // the child's go when it dies. Reading before waitpid also keeps the child from blocking on a
    // full pipe.
    const std::string text = test::ReadAll(err[0]);
    ::close(err[0]);
    int status = 0;
    ::waitpid(child, &status, 0);

    // A child that survived the signal would reach _exit(0) and fail here.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    const std::string notice = "Beatloom: Cannot write '%s': stopped by " + std::string(name) + "\n";
    auto line = [&](const char* file) {
      std::string expected = notice;
      return expected.replace(expected.find("%s"), 2, folder / file);
    };
    // The notices come in the order in which the outputs were created.
    EXPECT_EQ(text, line("first.wav") + line("second.wav"));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"first.wav"});
    EXPECT_EQ(Slurp(folder / "first.wav"), "precious");
  }
}

// A committed output is the target itself: a signal while its owner still holds it (a notice
// shown after the run, another output under way) leaves it and says nothing of it.
TEST(OutputFile, ASignalAfterTheCommitLeavesTheFileAndSaysNothingOfIt) {
  TempFolder folder;
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(err[1], 2);
    std::signal(SIGINT, SIG_DFL);
    HandleFileSignals();
    DiskFileSystem files;
    auto done = files.CreateOutput(folder / "done.wav");
    done->Write(AsBytes(std::string("whole")));
    done->Commit();
    // This output is opened after the commit, so the one signal meets a finished and an unfinished
    // file, and the text must name only the latter.
    auto under = files.CreateOutput(folder / "under.wav");
    ::raise(SIGINT);
    ::_exit(0);
  }
  ::close(err[1]);
  const std::string text = test::ReadAll(err[0]);
  ::close(err[0]);
  int status = 0;
  ::waitpid(child, &status, 0);

  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_EQ(text, "Beatloom: Cannot write '" + folder / "under.wav" + "': stopped by SIGINT\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"done.wav"});
  EXPECT_EQ(Slurp(folder / "done.wav"), "whole");
}

// A thread started with the signals open (as the toolkit starts some) hands a signal on to the
// thread that makes the files, where it waits while that thread holds them back.
TEST(OutputFile, ASignalThatAnotherThreadTakesLeavesNoTemporaryFile) {
  test::ExpectNoTemporaryFileAfterSignals([] {
    // pause returns after a handled signal, so the loop keeps this thread waiting for the next
    // one.
    std::thread([] {
      for (;;) ::pause();
    }).detach();
  });
}

TEST(OutputFile, AnUnwritableFolderIsReportedWithItsReason) {
  DiskFileSystem files;
  try {
    files.CreateOutput("/nonexistent-folder/out.wav");
    FAIL();
  } catch (const FileError& error) {
    EXPECT_STREQ(error.what(), "Cannot create '/nonexistent-folder/out.wav': No such file or directory");
  }
}

TEST(DiskFileSystem, OpenReadNamesTheFileAndTheReason) {
  DiskFileSystem files;
  try {
    files.OpenRead("beat.wav-that-is-not-here");
    FAIL();
  } catch (const FileError& error) {
    EXPECT_STREQ(error.what(), "Cannot open 'beat.wav-that-is-not-here': No such file or directory");
  }
}

TEST(DiskFileSystem, SameFileComparesIdentitiesNotSpellings) {
  TempFolder folder;
  std::string a = folder / "a.wav";
  Spit(a, "x");
  fs::create_symlink(a, folder / "link.wav");
  DiskFileSystem files;
  EXPECT_TRUE(files.SameFile(a, folder / "link.wav"));
  EXPECT_TRUE(files.SameFile(a, (folder.path / "." / "a.wav").string()));
  EXPECT_FALSE(files.SameFile(a, folder / "missing.wav"));
}

TEST(DiskFileSystem, ExistsOnlyForAFileThatAnOutputWouldReplace) {
  TempFolder folder;
  Spit(folder / "a.wav", "x");
  fs::create_directory(folder / "folder.wav");
  fs::create_symlink(folder / "a.wav", folder / "link.wav");
  fs::create_symlink(folder / "folder.wav", folder / "folder-link.wav");
  fs::create_symlink(folder / "missing.wav", folder / "dangling.wav");
  ASSERT_EQ(::mkfifo((folder / "fifo.wav").c_str(), 0600), 0);
  // Links are followed: one to a regular file counts as that file, one to a folder as a folder,
  // and a dangling one as missing. A fifo exists on disk but is no regular file, so it gives false
  // too.
  const struct {
    const char* name;
    bool exists;
  } cases[] = {{"a.wav", true},           {"link.wav", true},      {"folder.wav", false},
               {"folder-link.wav", false}, {"dangling.wav", false}, {"missing.wav", false},
               {"fifo.wav", false}};
  DiskFileSystem files;
  for (const auto& c : cases) EXPECT_EQ(files.Exists(folder / c.name), c.exists) << c.name;
}

// Copies of several mebibytes, each block in its place: no stretch of the bytes repeats.
TEST(DiskFileSystem, CopyFromCopiesExactlyTheBytesAsked) {
  TempFolder folder;
  std::string source = folder / "in.raw";
  std::string bytes(3000000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 65521);
  Spit(source, bytes);
  DiskFileSystem files;
  auto in = files.OpenRead(source);
  in->Seek(44);
  auto out = files.CreateOutput(folder / "out.raw");
  out->Write(AsBytes(std::string("head")));
  EXPECT_EQ(out->CopyFrom(*in, 200000), 200000u);
  EXPECT_EQ(out->CopyFrom(*in, 2500000), 2500000u);
  EXPECT_EQ(out->CopyFrom(*in, 1000000), 3000000u - 2700044u);
  out->Commit();
  EXPECT_EQ(Slurp(folder / "out.raw"), "head" + bytes.substr(44));
}

TEST(MemoryFileSystem, AWriteLimitFailsLikeAFullDisk) {
  MemoryFileSystem files;
  files.Put("out.wav", std::vector<std::uint8_t>{1, 2, 3});
  files.FailWritesAfter(10);
  {
    auto out = files.CreateOutput("out.wav");
    // Eleven bytes pass the limit of ten. The output then goes out of scope without a commit, so
    // the stored file keeps its three bytes.
    EXPECT_THROW(out->Write(AsBytes(std::string(11, 'x'))), FileError);
  }
  EXPECT_EQ(files.Get("out.wav"), (std::vector<std::uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace beatloom
