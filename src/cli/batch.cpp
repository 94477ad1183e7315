#include "cli/batch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <vector>

#include "resources/strings.h"

extern char** environ;

namespace beatloom {
namespace {

// What happened, for the notices whose form has no text of its own.
const std::map<std::string, std::string, std::less<>> kUntoldNotices = {
    {"Incomplete File Read",
     "no opening of the gate was completed, so the output holds only its header (the sizes count the frames "
     "read)."},
};

// The players tried, in order: PipeWire's, PulseAudio's, ALSA's, sox's, each told to be quiet
// where it can be.
struct Player {
  const char* program;
  const char* quiet;
};
constexpr Player kPlayers[] = {{"pw-play", nullptr}, {"paplay", nullptr}, {"aplay", "-q"}, {"play", "-q"}};

std::string PlayerNames() {
  std::string names;
  for (const Player& player : kPlayers) names += (names.empty() ? "" : ", ") + std::string(player.program);
  return names;
}

// The first player that a folder of $PATH holds, or none.
const Player* FirstPlayer() {
  const char* path = std::getenv("PATH");
  const std::string folders = path ? path : "/usr/bin:/bin";
  for (const Player& player : kPlayers)
    for (std::size_t from = 0; from <= folders.size();) {
      const std::size_t colon = std::min(folders.find(':', from), folders.size());
      const std::string folder = colon > from ? folders.substr(from, colon - from) : ".";
      if (::access((folder + "/" + player.program).c_str(), X_OK) == 0) return &player;
      from = colon + 1;
    }
  return nullptr;
}

// Plays the file and waits for the end; what went wrong, or nothing. The player reads nothing
// and its output goes to standard error, which keeps standard output for the command's lines.
std::string PlayThrough(const Player& player, const std::string& path) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return "it could not be started";
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  // A name that begins with '-' is given as "./-x.wav", never as an option.
  std::string program = player.program, quiet = player.quiet ? player.quiet : "",
              file = path.starts_with('-') ? "./" + path : path;
  std::vector<char*> argv = {program.data()};
  if (player.quiet) argv.push_back(quiet.data());
  argv.push_back(file.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int started = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return std::strerror(started);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return std::strerror(errno);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  if (WIFEXITED(status)) return "it exited with status " + std::to_string(WEXITSTATUS(status));
  return "it was ended by signal " + std::to_string(WTERMSIG(status));
}

}  // namespace

void BatchHost::DrawText(int x, int y, const std::string& text) {
  ScriptedHost::DrawText(x, y, text);
  // std::clog is standard error, or nothing in a quiet run.
  (textsToStandardError ? std::clog : std::cout) << text.substr(0, text.find_last_not_of(' ') + 1) << std::endl;
}

// One line per cause: a refusal shown again for the same answer is not printed twice.
void BatchHost::Notice(const std::string& caption, const std::string& text) {
  auto untold = kUntoldNotices.find(caption);
  std::string told = text.empty() && untold != kUntoldNotices.end() ? untold->second : text;
  if (retell) told = retell(caption, told);
  ScriptedHost::Notice(caption, told);
  if (Notices().back() == lastNotice_) return;
  lastNotice_ = Notices().back();
  std::cerr << lastNotice_ << std::endl;
}

ModalResult BatchHost::ShowModal(Form& form) {
  const ModalResult result = ScriptedHost::ShowModal(form);
  if (const std::string refused = refusal ? refusal(form.Id()) : ""; !refused.empty()) {
    Notice(std::string(kAppTitle), refused);
    throw CommandAbandoned(refused);
  }
  return result;
}

void BatchHost::Play(const std::string& path) {
  ScriptedHost::Play(path);
  if (path == StandardStreams::kName) {
    Notice(std::string(kAppTitle), "--play: the output went to standard output; there is no file to play.");
    return;
  }
  const Player* player = FirstPlayer();
  if (!player) {
    Notice(std::string(kAppTitle), "--play: no player found (" + PlayerNames() + "); '" + path +
                                       "' was written but not played.");
    return;
  }
  const std::string failure = PlayThrough(*player, path);
  if (!failure.empty())
    Notice(std::string(kAppTitle), "--play: '" + std::string(player->program) + "' could not play '" + path +
                                       "': " + failure + ".");
}

Batch::Batch(const std::string& output, const DryRun& dryRun) : files(disk, dryRun.on) {
  process.shared.SetConstants();
  host.textsToStandardError = output == StandardStreams::kName || dryRun.json;
}

Outcome Batch::Run(int commandNumber) { return FindCoreCommand(commandNumber)->run(host, process); }

bool Batch::OutputIsAnInput(const std::vector<std::string>& inputs, const std::string& output) {
  for (const std::string& input : inputs) {
    if (input == StandardStreams::kName && output == StandardStreams::kName) {
      host.Notice(std::string(kAppTitle), "'-' names both an input and the output, which one run cannot take as "
                                          "two streams; name a file for one of them.");
      return true;
    }
    if (input == output || files.SameFile(input, output)) {
      host.Notice(std::string(kAppTitle),
                  "Cannot write '" + output + "': it is the input file; choose another output name.");
      return true;
    }
  }
  return false;
}

int Batch::Status(Outcome outcome, const std::function<std::string()>& whyNotWritten) {
  if (outcome != Outcome::NotWritten) return 0;
  if (host.Notices().empty())
    host.Notice(std::string(kAppTitle), whyNotWritten ? whyNotWritten() : "The command ended without writing.");
  return 1;
}

FormAction TypedFrom(const std::string& option, int control, const std::string& text) {
  return FormAction::Type(control, text).From(option + " '" + text + "'");
}

}  // namespace beatloom
