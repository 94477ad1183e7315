/*
 * Asks the system about an output's name without creating or changing anything. The permission
 * checks share Access, which turns errno into a Refusal.
 */
#include "cli/write_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace beatloom {
namespace {

// The folder a name is in, as it is spelled.
std::string SpelledFolderOf(const std::string& name) {
  const auto slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  // "/a.wav" gives "/", where the cut alone would leave an empty name.
  return slash == 0 ? "/" : name.substr(0, slash);
}

std::optional<Refusal> Access(const std::string& name, int mode) {
  // AT_EACCESS checks the effective user, the one that opening a file goes by, not the real one.
  if (::faccessat(AT_FDCWD, name.c_str(), mode, AT_EACCESS) == 0) return std::nullopt;
  return Refusal{errno == EACCES || errno == EROFS, std::strerror(errno)};
}

}  // namespace

NameKind KindOf(const std::string& name) {
  struct stat info {};
  // stat follows links, so a link to nothing is kNone, as is any name it fails on.
  if (::stat(name.c_str(), &info) != 0) return NameKind::kNone;
  if (S_ISREG(info.st_mode)) return NameKind::kRegular;
  return S_ISDIR(info.st_mode) ? NameKind::kFolder : NameKind::kOther;
}

std::optional<Refusal> MayReplace(const std::string& file) { return Access(file, W_OK); }

std::string FolderOf(const std::string& name, bool exists) {
  if (exists) {
    if (char* real = ::realpath(name.c_str(), nullptr)) {
      std::string folder = SpelledFolderOf(real);
      std::free(real);
      return folder;
    }
  }
  return SpelledFolderOf(name);
}

// A new entry in a folder needs search permission as well as write.
std::optional<Refusal> MayCreateIn(const std::string& folder) { return Access(folder, W_OK | X_OK); }

}  // namespace beatloom
