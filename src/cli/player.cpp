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

std::string PlayToTheEnd(const std::string& path) {
  const Player* player = FirstPlayer();
  if (!player) return "--play: no player found (" + PlayerNames() + "); '" + path + "' was written but not played.";
  const std::string failure = PlayThrough(*player, path);
  if (failure.empty()) return {};
  return "--play: '" + std::string(player->program) + "' could not play '" + path + "': " + failure + ".";
}

}  // namespace beatloom
