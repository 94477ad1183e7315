#pragma once

// Windows only. Names are UTF-8 inside the program, and UTF-16 at every call to the system.

#include <string>
#include <string_view>

namespace beatloom {

std::wstring Wide(std::string_view text);
std::string Utf8(std::wstring_view text);

// `name` as every file call takes it: whole, with '\' between folders and the "\\?\" prefix that
// lifts the 260-character limit. A device ("NUL", "CON", "\\.\...") keeps its own form.
std::wstring SystemPath(const std::string& name);

// The reason for a system error, in the words the POSIX build prints for the same failure where
// it has such words, otherwise in the system's.
std::string ErrorReason(unsigned long error);
std::string LastErrorReason();

}  // namespace beatloom
