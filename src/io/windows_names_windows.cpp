/*
 * Converts names between UTF-8 and UTF-16, builds the path form that file calls take and puts
 * system errors into words. Wide and Utf8 each call the system twice, first to measure and then to
 * fill. SystemPath works on the result of Wide, while ErrorReason tries the POSIX words first and
 * only then asks the system, whose text goes back through Utf8.
 */
#include "io/windows_names.h"

#include <windows.h>

#include <utility>

namespace beatloom {
namespace {

// The system's errors that have a POSIX counterpart, in that counterpart's words.
const std::pair<DWORD, const char*> kReasons[] = {
    {ERROR_FILE_NOT_FOUND, "No such file or directory"},
    {ERROR_PATH_NOT_FOUND, "No such file or directory"},
    {ERROR_INVALID_DRIVE, "No such file or directory"},
    {ERROR_BAD_NETPATH, "No such file or directory"},
    {ERROR_ACCESS_DENIED, "Permission denied"},
    {ERROR_WRITE_PROTECT, "Read-only file system"},
    {ERROR_DISK_FULL, "No space left on device"},
    {ERROR_HANDLE_DISK_FULL, "No space left on device"},
    {ERROR_FILE_EXISTS, "File exists"},
    {ERROR_ALREADY_EXISTS, "File exists"},
    {ERROR_FILENAME_EXCED_RANGE, "File name too long"},
    {ERROR_DIRECTORY, "Not a directory"},
    {ERROR_NOT_ENOUGH_MEMORY, "Cannot allocate memory"},
    {ERROR_OUTOFMEMORY, "Cannot allocate memory"},
};

}  // namespace

std::wstring Wide(std::string_view text) {
  // The conversion call fails on a length of zero, so an empty text never reaches it.
  if (text.empty()) return {};
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length, nullptr,
                        nullptr);
  return utf8;
}

std::wstring SystemPath(const std::string& name) {
  const std::wstring wide = Wide(name);
  if (wide.starts_with(L"\\\\?\\") || wide.starts_with(L"\\\\.\\")) return wide;
  // Without a buffer the call returns the size with the terminating null; with one it returns the
  // length without it, so the resize below drops the spare character.
  const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring whole(size, L'\0');
  whole.resize(::GetFullPathNameW(wide.c_str(), size, whole.data(), nullptr));
  // A name such as "NUL" comes back as "\\.\NUL" and must stay without the prefix.
  if (whole.starts_with(L"\\\\.\\")) return whole;
  // A share's two leading backslashes give way to the prefix: "\\server\share\a.wav" becomes
  // "\\?\UNC\server\share\a.wav".
  if (whole.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + whole.substr(2);
  return L"\\\\?\\" + whole;
}

std::string ErrorReason(unsigned long error) {
  for (const auto& [code, reason] : kReasons)
    if (code == error) return reason;
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring reason(text, length);
  ::LocalFree(text);
  // System messages usually end in a full stop and a line break, which would break up a message
  // built around the reason.
  while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L'.' ||
                             reason.back() == L' '))
    reason.pop_back();
  return reason.empty() ? "system error " + std::to_string(error) : Utf8(reason);
}

// Call this right after the failure, as another system call may replace the thread's last error.
std::string LastErrorReason() { return ErrorReason(::GetLastError()); }

}  // namespace beatloom
