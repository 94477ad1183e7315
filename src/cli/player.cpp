#include "cli/player.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace beatloom {
namespace {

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

// Whether a folder of $PATH holds the player.
bool Found(const Player& player) {
  const char* path = std::getenv("PATH");
  const std::string folders = path ? path : "/usr/bin:/bin";
  for (std::size_t from = 0; from <= folders.size();) {
    const std::size_t colon = std::min(folders.find(':', from), folders.size());
    const std::string folder = colon > from ? folders.substr(from, colon - from) : ".";
    if (::access((folder + "/" + player.program).c_str(), X_OK) == 0) return true;
    from = colon + 1;
  }
  return false;
}

// Plays the file and waits for the end; what went wrong, or nothing. The player reads nothing,
// and what it prints goes nowhere: standard output keeps the command's lines, standard error its
// notices, and a failure is told once for every player tried.
std::string PlayThrough(const Player& player, const std::string& path) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return "it could not be started";
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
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
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  return "was ended by signal " + std::to_string(WTERMSIG(status));
}

}  // namespace

// Each player found, in order, until one plays the file.
std::string PlayToTheEnd(const std::string& path) {
  std::string tried;
  for (const Player& player : kPlayers) {
    if (!Found(player)) continue;
    const std::string failure = PlayThrough(player, path);
    if (failure.empty()) return {};
    tried += (tried.empty() ? "" : ", ") + std::string(player.program) + " " + failure;
  }
  if (tried.empty()) return "--play: no player found (" + PlayerNames() + "); '" + path + "' was written but not played.";
  return "--play: no player could play '" + path + "' (" + tried + "); it was written but not played.";
}

}  // namespace beatloom
