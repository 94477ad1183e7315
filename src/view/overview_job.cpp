/*
 * Computes the overview on a background thread. Run leaves the reason for a failure in a string
 * and sets the finished flag last, on success and failure alike, so a reader must see the flag
 * before it reads the reason.
 */
#include "view/overview_job.h"

#include "audio/sound_info.h"
#include "audio/sound_reader.h"
#include "view/overview_reader.h"

namespace beatloom {

// `files` is captured by reference and has to outlive the job.
OverviewJob::OverviewJob(FileSystem& files, std::string name, int channels, FrameSpan span, std::size_t columns)
    : span_(span),
      overview_(channels, span.end - span.first, columns),
      thread_([this, &files, name = std::move(name)](std::stop_token stop) { Run(files, name, stop); }) {}

void OverviewJob::Run(FileSystem& files, const std::string& name, std::stop_token stop) {
  try {
    SoundFile sound = OpenSound(files, name);
    const SoundInfo now = DescribeLayout(sound);
    // A command may have written the file again since it was opened.
    if (now.channels != overview_.Channels() || now.frames < span_.end)
      throw FileError("Cannot read", name, "it changed after its document window opened");
    ReadOverview(*sound.stream, span_.first, overview_, stop);
  } catch (const FileError& error) {
    failure_ = error.what();
  } catch (const std::exception& error) {
    failure_ = "Cannot read '" + name + "': " + error.what();
  }
  // Release, paired with the acquire in Finished, makes the writes above visible to the reader.
  finished_.store(true, std::memory_order_release);
}

}  // namespace beatloom
