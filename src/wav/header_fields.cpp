#include "wav/header_fields.h"

namespace beatloom {

HeaderFields::HeaderFields(std::uint64_t dataSize, std::optional<ChannelLayout> layout, std::uint64_t dataStart)
    : dataSize_(dataSize), layout_(layout), dataStart_(dataStart) {}

void HeaderFields::Check(const std::string& name) const {
  CheckRiffSize(name, RiffSize());
  if (layout_ && layout_->ByteRate() > kMaxRiffSize)
    throw FileError("Cannot write", name,
                    "its byte rate field cannot hold " + std::to_string(layout_->ByteRate()) + " (" +
                        std::to_string(layout_->sampleRate) + " Hz x " + std::to_string(layout_->FrameBytes()) +
                        " bytes a frame)");
}

void HeaderFields::Write(Stream& file) const {
  Check(file.Name());
  WriteSize32(file, dataStart_ - 4, dataSize_);
  WriteSize32(file, WavHeader::kRiffSize, RiffSize());
  if (!layout_) return;
  // The channel count and block alignment are written as their low bytes, as the fields were
  // always patched: their high bytes stay as copied.
  WriteLowByte(file, WavHeader::kChannels, layout_->channels);
  WriteSize32(file, WavHeader::kByteRate, layout_->ByteRate());
  WriteLowByte(file, WavHeader::kBlockAlign, static_cast<std::int64_t>(layout_->FrameBytes()));
}

}  // namespace beatloom
