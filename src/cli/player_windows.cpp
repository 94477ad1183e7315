#include "cli/player.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include "io/windows_names.h"

namespace beatloom {

// The system's own player: without a sound device nothing plays and nothing is said.
std::string PlayToTheEnd(const std::string& path) {
  ::PlaySoundW(SystemPath(path).c_str(), nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT);
  return {};
}

}  // namespace beatloom
