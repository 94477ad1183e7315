#pragma once

#include <optional>
#include <string>

namespace beatloom {

// What the system says of an output's name before the output is made.

enum class NameKind { kNone, kRegular, kFolder, kOther };
NameKind KindOf(const std::string& name);

// Why a file may not be written there. `denied` when it is this user's permission or a read-only
// medium, not a folder that is missing or is not one, which making the file names in its words.
struct Refusal {
  bool denied;
  std::string reason;
};

// An existing regular file that this user may not replace: on Linux as cp decides, root writing
// any; on Windows one with the read-only attribute.
std::optional<Refusal> MayReplace(const std::string& file);
// The folder a new file of that name is made in, to name it in a message: for an existing file,
// the folder of the file its links lead to.
std::string FolderOf(const std::string& name, bool exists);
std::optional<Refusal> MayCreateIn(const std::string& folder);

}  // namespace beatloom
