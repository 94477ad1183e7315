#include "io/unnamed_file.h"

#include <windows.h>

#include <algorithm>
#include <random>

#include "io/stream.h"
#include "io/windows_names.h"

namespace beatloom {
namespace {

// The most bytes one call reads or writes.
constexpr std::size_t kMostAtOnce = 1 << 30;

HANDLE HandleOf(std::intptr_t system) { return reinterpret_cast<HANDLE>(system); }

// Windows takes the offset in two 32-bit halves: 5 GiB, 0x140000000, becomes Offset 0x40000000 and
// OffsetHigh 1.
OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

// The user's temporary folder, without the '\' it ends with.
std::wstring TemporaryFolder() {
  // The first call returns the size needed with the closing null, the second the length without
  // it, so the resize also trims the null.
  std::wstring folder(::GetTempPathW(0, nullptr), L'\0');
  folder.resize(::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()));
  while (folder.size() > 1 && folder.back() == L'\\') folder.pop_back();
  return folder;
}

// "beatloom-XXXXXX" with six random letters or digits, made new: the system deletes it when its
// one handle closes, also when the process is ended. The handle is not inherited.
std::intptr_t Made(const std::string& action, const std::string& forName, const std::string& folder) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int attempt = 0;; ++attempt) {
    std::string name = folder + "\\beatloom-";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    const HANDLE handle =
        ::CreateFileW(SystemPath(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return reinterpret_cast<std::intptr_t>(handle);
    if (::GetLastError() == ERROR_FILE_EXISTS && attempt < 100) continue;
    throw FileError(action, forName, "no temporary file can be made in " + folder + ": " + LastErrorReason());
  }
}

}  // namespace

UnnamedFile::UnnamedFile(const std::string& action, const std::string& name, const std::string& folder)
    : folder_(folder.empty() ? Utf8(TemporaryFolder()) : folder), system_(Made(action, name, folder_)), name_(name) {}

UnnamedFile::~UnnamedFile() { ::CloseHandle(HandleOf(system_)); }

std::size_t UnnamedFile::ReadAt(std::span<std::byte> into, std::uint64_t at) const {
  std::size_t done = 0;
  while (done < into.size()) {
    OVERLAPPED from = At(at + done);
    DWORD got = 0;
    // A call's length is a 32-bit DWORD, so larger requests are split: 2.5 GiB is read as 1, 1 and
    // 0.5 GiB.
    const DWORD want = static_cast<DWORD>(std::min(into.size() - done, kMostAtOnce));
    if (!::ReadFile(HandleOf(system_), into.data() + done, want, &got, &from)) {
      // With an explicit offset, reading at or past the end fails with this error; it means the
      // end, and what was read so far is returned.
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      throw FileError("Cannot read", name_, LastErrorReason());
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

void UnnamedFile::WriteAt(std::span<const std::byte> bytes, std::uint64_t at) const {
  while (!bytes.empty()) {
    OVERLAPPED to = At(at);
    DWORD put = 0;
    const DWORD want = static_cast<DWORD>(std::min(bytes.size(), kMostAtOnce));
    if (!::WriteFile(HandleOf(system_), bytes.data(), want, &put, &to))
      throw FileError("Cannot write", name_, LastErrorReason());
    // Moves on by what was really written, so a short write continues at the right offset.
    bytes = bytes.subspan(put);
    at += put;
  }
}

std::uint64_t UnnamedFile::Size() const {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(HandleOf(system_), &size)) throw FileError("Cannot read", name_, LastErrorReason());
  return static_cast<std::uint64_t>(size.QuadPart);
}

}  // namespace beatloom
