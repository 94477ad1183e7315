#include "read/open_data_size.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "wav/wav_header.h"
#include "wav/wav_info.h"

namespace beatloom {
namespace {

// The source with a few bytes read as other values; everything else passes through.
class PatchedStream : public ReadOnlyStream {
 public:
  PatchedStream(std::unique_ptr<Stream> file, std::uint64_t at, std::vector<std::byte> bytes)
      : file_(std::move(file)), at_(at), bytes_(std::move(bytes)) {}

  std::size_t Read(std::span<std::byte> into) override {
    const std::uint64_t from = file_->Tell();
    const std::size_t got = file_->Read(into);
    const std::uint64_t begin = std::max(from, at_);
    const std::uint64_t end = std::min(from + got, at_ + bytes_.size());
    if (begin < end)
      std::memcpy(into.data() + (begin - from), bytes_.data() + (begin - at_), static_cast<std::size_t>(end - begin));
    return got;
  }
  void Seek(std::uint64_t offset) override { file_->Seek(offset); }
  std::uint64_t Tell() override { return file_->Tell(); }
  std::uint64_t Size() override { return file_->Size(); }
  const std::string& Name() const override { return file_->Name(); }

 private:
  std::unique_ptr<Stream> file_;
  std::uint64_t at_;
  std::vector<std::byte> bytes_;
};

std::vector<std::byte> LeBytes(std::uint64_t value, std::size_t count) {
  std::vector<std::byte> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::byte>(value >> (8 * i) & 0xFF);
  return bytes;
}

std::uint64_t Le64At(std::span<const std::byte> bytes, std::size_t at) {
  return std::uint64_t{Le32At(bytes, at)} | std::uint64_t{Le32At(bytes, at + 4)} << 32;
}

struct Patch {
  std::uint64_t at;
  std::vector<std::byte> bytes;
};

std::uint64_t Be64At(std::span<const std::byte> bytes, std::size_t at) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < 8; ++i) value = value << 8 | std::to_integer<std::uint64_t>(bytes[at + i]);
  return value;
}

std::vector<std::byte> BeBytes(std::uint64_t value) {
  std::vector<std::byte> bytes(8);
  for (std::size_t i = 0; i < 8; ++i) bytes[i] = static_cast<std::byte>(value >> (8 * (7 - i)) & 0xFF);
  return bytes;
}

// A CAF file's data chunk of size -1, CAF's own "to the end of the file", which libsndfile
// refuses: its size as the rest of the file.
std::optional<Patch> FindCafPatch(Stream& file) {
  const std::uint64_t size = file.Size();
  for (std::uint64_t at = 8; at <= size && size - at >= 12;) {
    std::array<std::byte, 12> chunk;
    file.Seek(at);
    if (file.ReadFull(chunk) < chunk.size()) return std::nullopt;
    const std::uint64_t length = Be64At(chunk, 4);
    const std::uint64_t rest = size - at - 12;
    if (TagAt(chunk, 0, "data")) {
      if (length != UINT64_MAX) return std::nullopt;
      return Patch{at + 4, BeBytes(rest)};
    }
    if (length > rest) return std::nullopt;
    at += 12 + length;
  }
  return std::nullopt;
}

// Where the data size is left open, the bytes that state the rest of the file instead.
std::optional<Patch> FindPatch(Stream& file) {
  const std::uint64_t size = file.Size();
  std::array<std::byte, 12> riff;
  file.Seek(0);
  if (file.ReadFull(riff) < riff.size()) return std::nullopt;
  if (TagAt(riff, 0, "caff")) return FindCafPatch(file);
  if (!TagAt(riff, 8, "WAVE")) return std::nullopt;
  const bool rf64 = TagAt(riff, 0, "RF64");
  if (!rf64 && !TagAt(riff, 0, "RIFF")) return std::nullopt;

  std::optional<std::uint64_t> ds64DataSizeAt;
  std::uint64_t ds64DataSize = 0;
  // Every step is checked against the real end: `at` never passes `size`, so nothing wraps.
  for (std::uint64_t at = 12; at <= size && size - at >= 8;) {
    std::array<std::byte, 8> chunk;
    file.Seek(at);
    if (file.ReadFull(chunk) < chunk.size()) return std::nullopt;
    const std::uint64_t length = Le32At(chunk, 4);
    const std::uint64_t rest = size - at - 8;
    if (TagAt(chunk, 0, "ds64") && rf64) {
      std::array<std::byte, 16> sizes;
      if (length < sizes.size() || file.ReadFull(sizes) < sizes.size()) return std::nullopt;
      ds64DataSizeAt = at + 8 + 8;
      ds64DataSize = Le64At(sizes, 8);
    } else if (TagAt(chunk, 0, "data")) {
      if (rest == 0) return std::nullopt;
      // A size of 0 that other chunks follow is an empty data chunk.
      const bool empty = ChunksToTheEnd(file, at + 8);
      if (rf64 && length == 0xFFFFFFFF && ds64DataSizeAt &&
          ((ds64DataSize == 0 && !empty) || ds64DataSize == UINT64_MAX))
        return Patch{*ds64DataSizeAt, LeBytes(rest, 8)};
      if (!rf64 && length == 0 && !empty) return Patch{at + 4, LeBytes(std::min<std::uint64_t>(rest, 0xFFFFFFFF), 4)};
      return std::nullopt;
    }
    if (length + (length & 1) > rest) return std::nullopt;
    at += 8 + length + (length & 1);
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<Stream> CloseOpenDataSize(std::unique_ptr<Stream> source) {
  std::optional<Patch> patch = FindPatch(*source);
  source->Seek(0);
  if (!patch) return source;
  return std::make_unique<PatchedStream>(std::move(source), patch->at, std::move(patch->bytes));
}

}  // namespace beatloom
