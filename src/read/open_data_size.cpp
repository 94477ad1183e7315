#include "read/open_data_size.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "io/ogg_pages.h"
#include "wav/wav_header.h"
#include "wav/wav_info.h"

namespace beatloom {
namespace {

// The source with a few bytes read as other values; everything else passes through.
class PatchedStream : public ReadOnlyStream {
 public:
  PatchedStream(std::unique_ptr<Stream> file, std::uint64_t at, std::vector<std::byte> bytes,
                std::uint64_t end = UINT64_MAX)
      : file_(std::move(file)), at_(at), bytes_(std::move(bytes)), end_(end) {}

  std::size_t Read(std::span<std::byte> into) override {
    const std::uint64_t from = file_->Tell();
    if (from >= end_) return 0;
    const std::size_t got = file_->Read(into.first(static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), end_ - from))));
    const std::uint64_t begin = std::max(from, at_);
    const std::uint64_t end = std::min(from + got, at_ + bytes_.size());
    if (begin < end)
      std::memcpy(into.data() + (begin - from), bytes_.data() + (begin - at_), static_cast<std::size_t>(end - begin));
    return got;
  }
  void Seek(std::uint64_t offset) override { file_->Seek(offset); }
  std::uint64_t Tell() override { return file_->Tell(); }
  std::uint64_t Size() override { return std::min(file_->Size(), end_); }
  const std::string& Name() const override { return file_->Name(); }

 private:
  std::unique_ptr<Stream> file_;
  std::uint64_t at_;
  std::vector<std::byte> bytes_;
  std::uint64_t end_;  // where the source ends for its reader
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
  std::uint64_t end = UINT64_MAX;
};

// Wave64's chunks: a 16-byte GUID whose first four bytes name it, then a 64-bit size that counts
// the 24 bytes of its header, each chunk padded to 8 bytes. libsndfile reads its data to the end
// of the file: the source ends with the data chunk.
std::optional<Patch> FindW64Patch(Stream& file) {
  const std::uint64_t size = file.Size();
  for (std::uint64_t at = 40; at <= size && size - at >= 24;) {
    std::array<std::byte, 24> chunk;
    file.Seek(at);
    if (file.ReadFull(chunk) < chunk.size()) return std::nullopt;
    const std::uint64_t length = Le64At(chunk, 16);
    if (length < 24 || length > size - at) return std::nullopt;
    if (TagAt(chunk, 0, "data")) {
      if (at + length == size) return std::nullopt;
      return Patch{0, {}, at + length};
    }
    at += (length + 7) / 8 * 8;
  }
  return std::nullopt;
}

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
  if (TagAt(riff, 0, "riff")) return FindW64Patch(file);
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
  return std::make_unique<PatchedStream>(std::move(source), patch->at, std::move(patch->bytes), patch->end);
}

namespace {

// The whole page with a good CRC that starts at `at` of `bytes`, if one does.
std::optional<std::vector<std::byte>> OggPageAt(std::span<const std::byte> bytes, std::size_t at) {
  if (at + 27 > bytes.size() || !TagAt(bytes, at, "OggS")) return std::nullopt;
  const std::size_t segments = std::to_integer<std::size_t>(bytes[at + 26]);
  if (at + 27 + segments > bytes.size()) return std::nullopt;
  std::size_t length = 27 + segments;
  for (std::size_t i = 0; i < segments; ++i) length += std::to_integer<std::size_t>(bytes[at + 27 + i]);
  if (at + length > bytes.size()) return std::nullopt;
  std::vector<std::byte> page(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                              bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
  if (OggPageCrc(page) != Le32At(page, 22)) return std::nullopt;
  return page;
}

// Whether a page ends packets of sound: the header pages' granule is 0, and -1 tells that no
// packet ends on the page.
bool EndsSound(std::span<const std::byte> page) {
  const std::uint64_t granule = Le64At(page, 6);
  return granule != 0 && granule != UINT64_MAX;
}

}  // namespace

std::unique_ptr<Stream> RaiseLastGranule(std::unique_ptr<Stream> source) {
  // The last whole page with a good CRC, within the longest an Ogg page can be of the end (a tag
  // may follow it).
  constexpr std::uint64_t kLongestPage = 27 + 255 + 255 * 255;
  const std::uint64_t size = source->Size();
  const std::uint64_t from = size - std::min(size, 2 * kLongestPage);
  std::vector<std::byte> tail(static_cast<std::size_t>(size - from));
  source->Seek(from);
  tail.resize(source->ReadFull(tail));
  source->Seek(0);
  for (std::size_t at = tail.size() < 27 ? 0 : tail.size() - 27 + 1; at-- > 0;) {
    std::optional<std::vector<std::byte>> page = OggPageAt(tail, at);
    if (!page) continue;
    if (!EndsSound(*page)) return source;
    // The decoder takes the start of the sound from the first page of sound (Opus's pre-skip):
    // that page is left as it is, and a stream of one such page with it.
    bool earlier = false;
    for (std::size_t before = at; before-- > 0 && !earlier;) {
      const std::optional<std::vector<std::byte>> previous = OggPageAt(tail, before);
      earlier = previous && EndsSound(*previous) && Le32At(*previous, 14) == Le32At(*page, 14);
    }
    if (!earlier) return source;
    const std::vector<std::byte> granule = LeBytes(std::uint64_t{1} << 62, 8);
    std::copy(granule.begin(), granule.end(), page->begin() + 6);
    const std::vector<std::byte> sum = LeBytes(OggPageCrc(*page), 4);
    std::copy(sum.begin(), sum.end(), page->begin() + 22);
    std::vector<std::byte> patch(page->begin() + 6, page->begin() + 26);
    return std::make_unique<PatchedStream>(std::move(source), from + at + 6, std::move(patch));
  }
  return source;
}

std::unique_ptr<Stream> UnstateLength(std::unique_ptr<Stream> source, std::optional<std::uint64_t>& stated) {
  // STREAMINFO, the first metadata block, holds the 36-bit sample count in bytes 21 (its low four
  // bits) to 25 of the file.
  std::array<std::byte, 26> head;
  source->Seek(0);
  const bool flac = source->ReadFull(head) == head.size() && TagAt(head, 0, "fLaC") &&
                    (std::to_integer<unsigned>(head[4]) & 0x7F) == 0;
  source->Seek(0);
  if (!flac) return source;
  std::uint64_t count = std::to_integer<std::uint64_t>(head[21]) & 0x0F;
  for (std::size_t i = 22; i < 26; ++i) count = count << 8 | std::to_integer<std::uint64_t>(head[i]);
  if (count == 0) return source;
  stated = count;
  std::vector<std::byte> unknown(head.begin() + 21, head.end());
  unknown[0] &= std::byte{0xF0};
  std::fill(unknown.begin() + 1, unknown.end(), std::byte{0});
  return std::make_unique<PatchedStream>(std::move(source), 21, std::move(unknown));
}

}  // namespace beatloom
