#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

#include "io/file_system.h"
#include "overview/overview.h"
#include "overview/reading_task.h"
#include "read/sound_info.h"

namespace beatloom {

// The frames of one document's sound, counted once and shared by every overview job of the
// document. A file read as it stands tells its frames in its header, and counts at once; any
// other is decoded to its end, seconds for hours of compressed sound, so it is counted on a
// reading thread, and the decode ends within a block once the count is cancelled. It shares the
// file system it reads, so it may outlive whoever made it.
class SoundCount : public ReadingTask {
 public:
  // Called on the counting thread once the count has ended, however it ended.
  using Report = std::function<void()>;

  SoundCount(std::shared_ptr<FileSystem> files, std::string name);
  SoundCount(const SoundCount&) = delete;
  SoundCount& operator=(const SoundCount&) = delete;

  void Run(std::stop_token stop = {}) override;
  // No report comes once this returns, and the decode stops at its next block. It waits only for
  // a report under way, never for the count.
  void Cancel();
  bool Cancelled() const override { return cancel_.stop_requested(); }
  // Where to report the end of a count not yet ended.
  void ReportTo(Report report);

  const std::string& Name() const { return name_; }
  // The count has ended: it is in, or it failed, or it was stopped.
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // Finished with the frames counted.
  bool Counted() const { return Finished() && failure_.empty() && sound_.channels > 0; }
  // Once counted, what the sound is, its frames those that decode.
  const SoundInfo& Sound() const { return sound_; }
  // Once finished, why the frames are not counted, naming the file ("Cannot read 'a.flac': ...");
  // empty when they are, or when the count was stopped.
  const std::string& Failure() const { return failure_; }

  // Once counted, the sound as OpenSoundToCount gives it (of any channel count, with no decoded copy), through
  // which frames [0, span.end) read: opened to start at once (seeking, no count) where its header
  // tells at least as many frames as the job needs, otherwise decoded as the count was. Its
  // reads end once `stop` asks.
  // Throws FileError when the file no longer holds those frames.
  std::unique_ptr<Stream> OpenFrames(FrameSpan span, std::stop_token stop) const;

 private:
  std::shared_ptr<FileSystem> files_;
  std::string name_;
  SoundInfo sound_;
  std::string failure_;
  std::atomic<bool> finished_{false};
  std::stop_source cancel_;
  std::mutex reporting_;  // held while `report_` is called or changed
  Report report_;
};

}  // namespace beatloom
