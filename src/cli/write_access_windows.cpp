#include "cli/write_access.h"

#include <windows.h>

#include "io/windows_names.h"

namespace beatloom {
namespace {

DWORD AttributesOf(const std::string& name) { return ::GetFileAttributesW(SystemPath(name).c_str()); }

// A whole name as it is shown: without the prefix of the long form.
std::string Shown(const std::wstring& path) {
  if (path.starts_with(L"\\\\?\\UNC\\")) return Utf8(L"\\\\" + path.substr(8));
  if (path.starts_with(L"\\\\?\\")) return Utf8(path.substr(4));
  return Utf8(path);
}

}  // namespace

NameKind KindOf(const std::string& name) {
  if (SystemPath(name).starts_with(L"\\\\.\\")) return NameKind::kOther;
  const DWORD attributes = AttributesOf(name);
  if (attributes == INVALID_FILE_ATTRIBUTES) return NameKind::kNone;
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? NameKind::kFolder : NameKind::kRegular;
}

// As the disk refuses it: the attribute holds for every user.
std::optional<Refusal> MayReplace(const std::string& file) {
  const DWORD attributes = AttributesOf(file);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return std::nullopt;
  return Refusal{true, ErrorReason(ERROR_ACCESS_DENIED)};
}

// Whole, and a drive's root with its '\\': "C:" alone is the folder the program is in on drive C.
std::string FolderOf(const std::string& name, bool) {
  const std::wstring path = SystemPath(name);
  const auto slash = path.rfind(L'\\');
  if (slash == std::wstring::npos) return Shown(path);
  return Shown(path.substr(0, slash > 0 && path[slash - 1] == L':' ? slash + 1 : slash));
}

// A folder's read-only attribute does not keep new files out of it.
std::optional<Refusal> MayCreateIn(const std::string& folder) {
  const DWORD attributes = AttributesOf(folder);
  if (attributes == INVALID_FILE_ATTRIBUTES) return Refusal{false, ErrorReason(ERROR_PATH_NOT_FOUND)};
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return Refusal{false, ErrorReason(ERROR_DIRECTORY)};
  return std::nullopt;
}

}  // namespace beatloom
