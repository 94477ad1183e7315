#include "overview/sound_count.h"

#include "overview/stopping_files.h"
#include "read/sound_reader.h"

namespace beatloom {
namespace {

// The layout of `sound` and whether it holds frames [0, end) of a sound of `channels` channels.
bool Holds(SoundFile& sound, int channels, std::uint64_t end) {
  const SoundInfo now = DescribeLayout(sound);
  return now.channels == channels && now.frames >= end;
}

}  // namespace

SoundCount::SoundCount(std::shared_ptr<FileSystem> files, std::string name)
    : files_(std::move(files)), name_(std::move(name)) {}

void SoundCount::Run(std::stop_token stop) {
  const std::stop_callback stopped(stop, [this] { cancel_.request_stop(); });
  try {
    if (!Cancelled()) {
      StoppingFiles files(*files_, cancel_.get_token());
      SoundFile sound = OpenSoundToCount(files, name_, true);
      sound_ = DescribeLayout(sound);
    }
  } catch (const FileError& error) {
    failure_ = error.what();
  } catch (const std::exception& error) {
    failure_ = "Cannot read '" + name_ + "': " + error.what();
  }
  // A decode cut short by a stop is no failure of the file.
  if (Cancelled()) {
    failure_.clear();
    sound_ = {};
  }
  finished_.store(true, std::memory_order_release);
  const std::lock_guard lock(reporting_);
  if (report_) report_();
}

void SoundCount::Cancel() {
  cancel_.request_stop();
  const std::lock_guard lock(reporting_);
  report_ = nullptr;
}

void SoundCount::ReportTo(Report report) {
  const std::lock_guard lock(reporting_);
  if (!Cancelled()) report_ = std::move(report);
}

std::unique_ptr<Stream> SoundCount::OpenFrames(FrameSpan span, std::stop_token stop) const {
  StoppingFiles files(*files_, std::move(stop));
  SoundFile sound = OpenSoundToPlay(files, name_, true);
  if (!Holds(sound, sound_.channels, span.end)) {
    // The header tells fewer frames than decode, or none.
    sound = OpenSoundToCount(files, name_, true);
    // A command may have written the file again since it was opened.
    if (!Holds(sound, sound_.channels, span.end))
      throw FileError("Cannot read", name_, "it changed after its document window opened");
  }
  return std::move(sound.stream);
}

}  // namespace beatloom
