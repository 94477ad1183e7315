// The disk on Windows: every name goes to the system in its long wide form, an output is made
// beside its target and put in its place by one replace.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <random>
#include <utility>

#include "io/file_system.h"
#include "io/signal_cleanup.h"
#include "io/unnamed_file.h"
#include "io/windows_names.h"

namespace beatloom {
namespace {

constexpr const char* kIsAFolder = "Is a directory";
constexpr const char* kNotRegular = "it is not a regular file";
// The most bytes one call reads or writes.
constexpr std::size_t kMostAtOnce = 1 << 30;

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&&) = delete;
  ~Handle() { Close(); }
  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Close() { return !Valid() || ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)); }

 private:
  HANDLE handle_;
};

class DiskStream : public Stream {
 public:
  DiskStream(Handle handle, std::string name) : handle_(std::move(handle)), name_(std::move(name)) {}

  std::size_t Read(std::span<std::byte> into) override {
    std::size_t done = 0;
    while (done < into.size()) {
      DWORD got = 0;
      const DWORD want = static_cast<DWORD>(std::min(into.size() - done, kMostAtOnce));
      if (!::ReadFile(handle_.Get(), into.data() + done, want, &got, nullptr))
        throw FileError("Cannot read", name_, LastErrorReason());
      if (got == 0) break;
      done += got;
    }
    return done;
  }

  void Write(std::span<const std::byte> bytes) override {
    while (!bytes.empty()) {
      DWORD put = 0;
      const DWORD want = static_cast<DWORD>(std::min(bytes.size(), kMostAtOnce));
      if (!::WriteFile(handle_.Get(), bytes.data(), want, &put, nullptr))
        throw FileError("Cannot write", name_, LastErrorReason());
      bytes = bytes.subspan(put);
    }
  }

  void Seek(std::uint64_t offset) override {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(handle_.Get(), to, nullptr, FILE_BEGIN))
      throw FileError("Cannot seek in", name_, LastErrorReason());
  }

  std::uint64_t Tell() override {
    LARGE_INTEGER none{}, at{};
    if (!::SetFilePointerEx(handle_.Get(), none, &at, FILE_CURRENT))
      throw FileError("Cannot seek in", name_, LastErrorReason());
    return static_cast<std::uint64_t>(at.QuadPart);
  }

  std::uint64_t Size() override {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handle_.Get(), &size)) throw FileError("Cannot read", name_, LastErrorReason());
    return static_cast<std::uint64_t>(size.QuadPart);
  }

  const std::string& Name() const override { return name_; }

  bool Close() { return handle_.Close(); }

 private:
  Handle handle_;
  std::string name_;
};

std::optional<DWORD> AttributesOf(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return attributes;
}

bool IsDevice(const std::wstring& path) { return path.starts_with(L"\\\\.\\"); }

// "FOLDER\.NAME.XXXXXX" with six random letters or digits; NAME is cut short so that the whole
// name stays within the 255 characters a folder's entry may have.
std::wstring TemporaryPath(const std::wstring& folder, const std::wstring& base) {
  static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::wstring path = folder + L"\\." + base.substr(0, 255 - 8) + L".";
  for (int i = 0; i < 6; ++i) path += kLetters[random() % (sizeof kLetters / sizeof kLetters[0] - 1)];
  return path;
}

class DiskOutput : public OutputFile {
 public:
  DiskOutput(Handle handle, std::wstring temporary, std::wstring target, std::optional<DWORD> replaced,
             std::string name)
      : stream_(std::move(handle), name),
        name_(std::move(name)),
        temporary_(std::move(temporary)),
        target_(std::move(target)),
        replaced_(replaced),
        cleanup_(-1, Utf8(temporary_), name_) {}
  ~DiskOutput() override {
    if (committed_) return;
    stream_.Close();
    ::DeleteFileW(temporary_.c_str());
  }

  std::size_t Read(std::span<std::byte> into) override { return stream_.Read(into); }
  void Write(std::span<const std::byte> bytes) override { stream_.Write(bytes); }
  void Seek(std::uint64_t offset) override { stream_.Seek(offset); }
  std::uint64_t Tell() override { return stream_.Tell(); }
  std::uint64_t Size() override { return stream_.Size(); }
  const std::string& Name() const override { return name_; }

  // A replaced file keeps its security and creation time, and its attributes, which are set
  // again where the replace has not kept them.
  void Commit() override {
    if (!stream_.Close()) throw FileError("Cannot write", name_, LastErrorReason());
    // Moved into place, the file is no longer a temporary one for Ctrl+C to remove or report:
    // the move and the end of its cleanup entry are one step for the handler.
    const SignalsHeld held;
    const bool replacedIt = replaced_ && ::ReplaceFileW(target_.c_str(), temporary_.c_str(), nullptr,
                                                        REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    // A target that went away since it was looked at is made as a new one.
    const bool moved = replacedIt || ((!replaced_ || ::GetLastError() == ERROR_FILE_NOT_FOUND) &&
                                      ::MoveFileExW(temporary_.c_str(), target_.c_str(),
                                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    if (!moved) throw FileError("Cannot write", name_, LastErrorReason());
    committed_ = true;
    cleanup_.End();
    if (replacedIt && ::GetFileAttributesW(target_.c_str()) != *replaced_)
      ::SetFileAttributesW(target_.c_str(), *replaced_);
  }

 private:
  DiskStream stream_;
  std::string name_;
  std::wstring temporary_;
  std::wstring target_;
  std::optional<DWORD> replaced_;  // the attributes of the file replaced
  SignalCleanup cleanup_;
  bool committed_ = false;
};

// The file's identity: its volume and its index there.
struct Identity {
  DWORD volume;
  DWORD high;
  DWORD low;
  bool operator==(const Identity&) const = default;
};

std::optional<Identity> IdentityOf(const std::string& name) {
  const std::wstring path = SystemPath(name);
  Handle handle(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION information{};
  if (!handle.Valid() || !::GetFileInformationByHandle(handle.Get(), &information)) return std::nullopt;
  return Identity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

}  // namespace

std::unique_ptr<Stream> DiskFileSystem::OpenRead(const std::string& name) {
  const std::wstring path = SystemPath(name);
  if (const auto attributes = AttributesOf(path); attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY))
    throw FileError("Cannot open", name, kIsAFolder);
  if (IsDevice(path)) throw FileError("Cannot open", name, kNotRegular);
  Handle handle(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!handle.Valid()) throw FileError("Cannot open", name, LastErrorReason());
  if (::GetFileType(handle.Get()) != FILE_TYPE_DISK) throw FileError("Cannot open", name, kNotRegular);
  return std::make_unique<DiskStream>(std::move(handle), name);
}

std::unique_ptr<OutputFile> DiskFileSystem::CreateOutput(const std::string& name) {
  if (name.empty()) throw FileError("Cannot create", name, ErrorReason(ERROR_FILE_NOT_FOUND));
  const std::wstring target = SystemPath(name);
  if (IsDevice(target)) throw FileError("Cannot create", name, kNotRegular);
  const auto slash = target.rfind(L'\\');
  const std::wstring folder = target.substr(0, slash), base = target.substr(slash + 1);
  const auto existing = AttributesOf(target);
  if (base.empty() || (existing && (*existing & FILE_ATTRIBUTE_DIRECTORY)))
    throw FileError("Cannot create", name, kIsAFolder);
  if (existing && (*existing & FILE_ATTRIBUTE_READONLY))
    throw FileError("Cannot create", name, ErrorReason(ERROR_ACCESS_DENIED));
  if (const auto place = AttributesOf(folder); !place || !(*place & FILE_ATTRIBUTE_DIRECTORY))
    throw FileError("Cannot create", name, ErrorReason(place ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND));
  for (int attempt = 0;; ++attempt) {
    const SignalsHeld held;  // until the new file is in the console handler's table
    std::wstring temporary = TemporaryPath(folder, base);
    // Others may delete it: the console handler does, from a thread of its own.
    Handle handle(::CreateFileW(temporary.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid() && ::GetLastError() == ERROR_FILE_EXISTS && attempt < 100) continue;
    if (!handle.Valid()) throw FileError("Cannot create", name, LastErrorReason());
    return std::make_unique<DiskOutput>(std::move(handle), std::move(temporary), target, existing, name);
  }
}

bool DiskFileSystem::Exists(const std::string& name) {
  // A folder is refused by an output, never replaced.
  const auto attributes = AttributesOf(SystemPath(name));
  return attributes && !(*attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DiskFileSystem::SameFile(const std::string& a, const std::string& b) {
  const auto first = IdentityOf(a), second = IdentityOf(b);
  if (first.has_value() != second.has_value()) return false;
  if (first) return *first == *second;
  // Two files yet to be made are one when they would get one name, in any case, in one folder.
  const std::wstring pathA = SystemPath(a), pathB = SystemPath(b);
  const auto slashA = pathA.rfind(L'\\'), slashB = pathB.rfind(L'\\');
  const std::wstring baseA = pathA.substr(slashA + 1), baseB = pathB.substr(slashB + 1);
  return !baseA.empty() &&
         ::CompareStringOrdinal(baseA.c_str(), static_cast<int>(baseA.size()), baseB.c_str(),
                                static_cast<int>(baseB.size()), TRUE) == CSTR_EQUAL &&
         SameFile(Utf8(pathA.substr(0, slashA)), Utf8(pathB.substr(0, slashB)));
}

std::unique_ptr<Stream> DiskFileSystem::CreateScratch(const std::string& forName) {
  const std::wstring path = SystemPath(forName);
  return std::make_unique<UnnamedStream>(
      std::make_shared<UnnamedFile>("Cannot create", forName, Utf8(path.substr(0, path.rfind(L'\\')))));
}

}  // namespace beatloom
