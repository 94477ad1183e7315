// Whatever a user names as an input or an output of the command line (a link, a device, a FIFO,
// a private file, the longest name the system allows) and whatever stops the run (a signal, a
// closed or full standard output): no partial file is left, every file the run is not meant to
// write stays byte for byte as it was, and standard error names the file and the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <thread>

#include "support/run_cli.h"
#include "support/temp_folder.h"
#include "support/wav_bytes.h"

namespace beatloom::test {
namespace {

namespace fs = std::filesystem;

enum class StandardOut { Pipe, ClosedPipe, FullDevice };

struct Ran {
  int status = -1;  // the exit status, or as a shell gives it, 128 + the signal that ended it
  std::string err;
};

bool HasTemporaryFile(const TempFolder& folder) {
  for (const auto& name : folder.Names())
    if (name.starts_with('.')) return true;
  return false;
}

// Runs the command line in `folder` under umask 022, as a terminal starts it (the handled signals
// at their default actions, no core files); sends `signal` as soon as a temporary file exists. A
// run still going after a minute is ended and fails.
Ran RunInFolder(const TempFolder& folder, const std::vector<std::string>& args, int signal, StandardOut out) {
  int err[2], pipeOut[2];
  if (::pipe(err) != 0 || ::pipe(pipeOut) != 0) return {};
  // A closed pipe has no reader left anywhere, the child included.
  if (out != StandardOut::Pipe) ::close(pipeOut[0]);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(err[0]);
    if (out == StandardOut::Pipe) ::close(pipeOut[0]);
    if (::chdir(folder.path.c_str()) != 0) ::_exit(127);
    ::umask(022);
    rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGPIPE}) std::signal(s, SIG_DFL);
    const int stdoutFd = out == StandardOut::FullDevice ? ::open("full", O_WRONLY) : pipeOut[1];
    ::dup2(stdoutFd, 1);
    ::dup2(err[1], 2);
    std::vector<char*> argv{const_cast<char*>(BEATLOOM_CLI)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(BEATLOOM_CLI, argv.data());
    ::_exit(127);
  }
  ::close(err[1]);
  ::close(pipeOut[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  int status = 0;
  for (bool signalled = signal == 0;;) {
    if (::waitpid(child, &status, WNOHANG) == child) break;
    if (std::chrono::steady_clock::now() > deadline) ::kill(child, SIGKILL);
    if (!signalled && HasTemporaryFile(folder)) signalled = ::kill(child, signal) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Ran ran;
  ran.err = ReadAll(err[0]);
  ::close(err[0]);
  if (out == StandardOut::Pipe) ::close(pipeOut[0]);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  return ran;
}

const Bytes kEarlier = Wav(1, 8000, {9, 9, 9});

std::vector<std::int16_t> Beat() {
  std::vector<std::int16_t> values(400);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int16_t>((i % 50) * 300 - 7000);
  return values;
}

// Regular files by name, with their bytes; FIFOs and devices are never opened here. The long
// inputs, holes of gigabytes, are known by their size and time of change.
std::map<std::string, Bytes> RegularFiles(const TempFolder& folder) {
  std::map<std::string, Bytes> files;
  for (const auto& entry : fs::directory_iterator(folder.path)) {
    if (!entry.is_regular_file() || entry.is_symlink()) continue;
    const std::string name = entry.path().filename();
    if (entry.file_size() < (1 << 20)) {
      files[name] = folder.Get(name);
      continue;
    }
    struct stat info {};
    ::stat(entry.path().c_str(), &info);
    const std::string mark = std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_nsec);
    files[name] = Bytes(mark.begin(), mark.end());
  }
  return files;
}

bool Root() { return ::geteuid() == 0; }

void MakeNode(const TempFolder& folder, const std::string& name, mode_t type, dev_t device = 0) {
  ASSERT_EQ(::mknod((folder / name).c_str(), type | 0644, device), 0) << name;
}

// Silent inputs of 2 GiB, holes on the disk: the gate reads them for a while and writes only its
// header until it is stopped.
void PutLongInputs(const TempFolder& folder) {
  for (const char* name : {"long1.wav", "long2.wav"}) {
    folder.Put(name, Header(1, 8000, 0));
    ASSERT_EQ(::truncate((folder / name).c_str(), off_t{2} << 30), 0);
  }
}

// What the same command writes to a plain new name, for comparison.
Bytes PlainRun(const TempFolder& folder, std::vector<std::string> args, std::size_t output) {
  args[output] = "plain.wav";
  EXPECT_EQ(RunCli(args, folder.path.string()).status, 0);
  Bytes bytes = folder.Get("plain.wav");
  fs::remove(folder / "plain.wav");
  return bytes;
}

const std::string kName255 = std::string(251, 'n') + ".wav";
// 15 folders of 255 bytes and a name of 255 bytes: a relative path of 4095 bytes.
const std::string kPath4095 = [] {
  std::string path;
  for (int i = 0; i < 15; ++i) path += std::string(255, 'd') + "/";
  return path + kName255;
}();

struct Case {
  const char* name;
  std::vector<std::string> args;
  // Makes the files the case needs beside in.wav and out.wav; false to skip the case.
  std::function<bool(const TempFolder&)> prepare;
  int signal = 0;
  StandardOut out = StandardOut::Pipe;
  int status = 0;
  std::string err;
  // The regular files the run is meant to write; every other one must stay as it was.
  std::vector<std::string> written;
  // What else must hold afterwards.
  std::function<void(const TempFolder&)> check = [](const TempFolder&) {};
};

std::vector<Case> Cases() {
  const auto none = [](const TempFolder&) { return true; };
  // COMMAND run on the two long inputs, stopped by SIGNAL while it writes OUTPUT.
  auto signalCase = [](const char* name, int signal, const char* signalName, const char* command = "gate",
                       const char* output = "out.wav") {
    return Case{name, {command, "long1.wav", "long2.wav", output},
                [](const TempFolder& f) { PutLongInputs(f); return !::testing::Test::HasFailure(); }, signal,
                StandardOut::Pipe, 128 + signal,
                std::string("Beatloom: Cannot write '") + output + "': stopped by " + signalName + "\n", {}};
  };
  auto fifo = [](const TempFolder& f) { return ::mkfifo((f / "fifo.wav").c_str(), 0644) == 0; };
  // A FIFO that in.wav is written into a moment after the run opens it.
  auto fifoWithWriter = [fifo](const TempFolder& f) {
    return fifo(f) && std::system(("(sleep 0.2; cat '" + (f / "in.wav") + "' > '" + (f / "fifo.wav") +
                                   "') &")
                                      .c_str()) == 0;
  };
  auto device = [](const TempFolder& f) {
    if (Root()) MakeNode(f, "null", S_IFCHR, ::makedev(1, 3));
    return Root();
  };
  auto stillTheDevice = [](const TempFolder& f) {
    struct stat info {};
    ASSERT_EQ(::lstat((f / "null").c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(info.st_rdev, ::makedev(1, 3));
  };
  auto link = [](const char* target) {
    return [target](const TempFolder& f) {
      fs::create_symlink(target, f.path / "link.wav");
      return true;
    };
  };
  auto linkKeptAndTargetWritten = [](std::vector<std::string> args, std::size_t output, const char* target) {
    return [args, output, target](const TempFolder& f) {
      EXPECT_TRUE(fs::is_symlink(f.path / "link.wav"));
      EXPECT_EQ(fs::read_symlink(f.path / "link.wav"), target);
      EXPECT_EQ(f.Get(target), PlainRun(f, args, output));
    };
  };
  const std::vector<std::string> convertToLink = {"convert", "in.wav", "link.wav"};
  const std::vector<std::string> secondToLink = {"rhythm", "in.wav", "one.wav", "--output", "two-mono",
                                                 "--second", "link.wav"};
  return {
      signalCase("SIGINT mid-run", SIGINT, "SIGINT"),
      signalCase("SIGTERM mid-run", SIGTERM, "SIGTERM"),
      // Encoded through libsndfile into the same kind of temporary file: the gate's canonical
      // one and its FLAC both, and a join's FLAC as it is encoded.
      signalCase("SIGTERM while a FLAC is encoded", SIGTERM, "SIGTERM", "gate", "out.flac"),
      signalCase("SIGTERM while a join's FLAC is encoded", SIGTERM, "SIGTERM", "sequence", "out.flac"),
      signalCase("SIGHUP mid-run", SIGHUP, "SIGHUP"),
      signalCase("SIGQUIT mid-run", SIGQUIT, "SIGQUIT"),
      // As a library's failed assertion ends a run.
      signalCase("SIGABRT mid-run", SIGABRT, "SIGABRT"),
      {"an input FIFO whose writer comes later", {"convert", "fifo.wav", "out.wav"}, fifoWithWriter, 0,
       StandardOut::Pipe, 0, "", {"out.wav"},
       [](const TempFolder& f) { EXPECT_EQ(f.Get("out.wav"), PlainRun(f, {"convert", "in.wav", "out.wav"}, 2)); }},
      {"info on a FIFO whose writer comes later", {"info", "fifo.wav"}, fifoWithWriter, 0, StandardOut::Pipe, 0, "", {}},
      {"an output FIFO", {"convert", "in.wav", "fifo.wav"}, fifo, 0, StandardOut::Pipe, 1,
       "Beatloom: Cannot create 'fifo.wav': it is not a regular file; name the output '-' to write to standard "
       "output\n", {},
       [](const TempFolder& f) { EXPECT_TRUE(fs::is_fifo(f.path / "fifo.wav")); }},
      {"an output device", {"convert", "in.wav", "null"}, device, 0, StandardOut::Pipe, 1,
       "Beatloom: Cannot create 'null': it is not a regular file; name the output '-' to write to standard "
       "output\n", {}, stillTheDevice},
      {"an input device", {"convert", "null", "out.wav"}, device, 0, StandardOut::Pipe, 1,
       "Beatloom: Cannot open 'null': it is not a regular file\n", {}, stillTheDevice},
      {"an output folder", {"convert", "in.wav", "sub"}, [](const TempFolder& f) { return fs::create_directory(f.path / "sub"); },
       0, StandardOut::Pipe, 1, "Beatloom: Cannot create 'sub': Is a directory\n", {},
       [](const TempFolder& f) { EXPECT_TRUE(fs::is_empty(f.path / "sub")); }},
      {"an output through a link", convertToLink, link("out.wav"), 0, StandardOut::Pipe, 0, "", {"out.wav"},
       linkKeptAndTargetWritten(convertToLink, 2, "out.wav")},
      {"an output through a link to a file yet to be made", convertToLink, link("new.wav"), 0, StandardOut::Pipe, 0,
       "", {"new.wav"}, linkKeptAndTargetWritten(convertToLink, 2, "new.wav")},
      {"the second mono file through a link", secondToLink, link("out.wav"), 0, StandardOut::Pipe, 0, "",
       {"one.wav", "out.wav"}, linkKeptAndTargetWritten(secondToLink, 6, "out.wav")},
      {"a replaced file of mode 0640", {"convert", "in.wav", "out.wav"},
       [](const TempFolder& f) { return ::chmod((f / "out.wav").c_str(), 0640) == 0; }, 0, StandardOut::Pipe, 0, "",
       {"out.wav"}, [](const TempFolder& f) {
         EXPECT_EQ(fs::status(f.path / "out.wav").permissions(), fs::perms(0640));
         EXPECT_EQ(f.Get("out.wav"), PlainRun(f, {"convert", "in.wav", "out.wav"}, 2));
       }},
      {"a name of 255 bytes", {"convert", "in.wav", kName255}, none, 0, StandardOut::Pipe, 0, "", {kName255},
       [](const TempFolder& f) { EXPECT_EQ(f.Get(kName255), PlainRun(f, {"convert", "in.wav", kName255}, 2)); }},
      {"a path of 4095 bytes", {"convert", "in.wav", kPath4095},
       [](const TempFolder& f) {
         const int top = ::open(f.path.c_str(), O_PATH | O_DIRECTORY);
         int at = top;
         for (int i = 0; i < 15; ++i) {
           ::mkdirat(at, std::string(255, 'd').c_str(), 0755);
           const int next = ::openat(at, std::string(255, 'd').c_str(), O_PATH | O_DIRECTORY);
           if (at != top) ::close(at);
           at = next;
         }
         ::close(at), ::close(top);
         return kPath4095.size() == 4095;
       },
       0, StandardOut::Pipe, 0, "", {}, [](const TempFolder& f) {
         // Read from inside the deepest folder; the whole path is too long for the test's own calls.
         const std::string deep = fs::path(kPath4095).parent_path();
         EXPECT_EQ(std::system(("cd '" + f.path.string() + "' && cd " + deep + " && test -s " + kName255 +
                                " && test -z \"$(ls -A | grep '^\\.')\"").c_str()),
                   0);
         EXPECT_EQ(std::system(("rm -rf '" + (f / std::string(255, 'd')) + "'").c_str()), 0);
       }},
      {"standard output a closed pipe", {"rhythm", "in.wav", "out.wav"}, none, 0, StandardOut::ClosedPipe, 0,
       "Beatloom: Cannot write standard output: Broken pipe\n", {"out.wav"}},
      {"standard output a full device", {"rhythm", "in.wav", "out.wav"},
       [](const TempFolder& f) {
         if (Root()) MakeNode(f, "full", S_IFCHR, ::makedev(1, 7));
         return Root();
       },
       0, StandardOut::FullDevice, 0, "Beatloom: Cannot write standard output: No space left on device\n", {"out.wav"}},
  };
}

TEST(NamedFiles, NoPartialFileNoChangedFileAndAReasonForEveryFault) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.Put("in.wav", Wav(1, 8000, Beat()));
    folder.Put("out.wav", kEarlier);
    if (!c.prepare(folder)) {
      std::cout << "skipped: " << c.name << " (needs the superuser)\n";
      continue;
    }
    auto before = RegularFiles(folder);
    for (const auto& name : c.written) before.erase(name);

    const Ran ran = RunInFolder(folder, c.args, c.signal, c.out);

    EXPECT_EQ(ran.status, c.status);
    // Other lines may follow the reason, such as the text that ended the run, but not the reason
    // again (an output has one temporary file, however it is encoded).
    if (c.err.empty()) EXPECT_EQ(ran.err, "");
    else EXPECT_TRUE(ran.err.starts_with(c.err) && ran.err.find(c.err, 1) == std::string::npos) << ran.err;
    EXPECT_FALSE(HasTemporaryFile(folder));
    auto after = RegularFiles(folder);
    for (const auto& name : c.written) {
      EXPECT_TRUE(after.count(name)) << name;
      EXPECT_NE(after[name], kEarlier) << name;
      after.erase(name);
    }
    EXPECT_EQ(after, before);
    c.check(folder);
  }
}

}  // namespace
}  // namespace beatloom::test
