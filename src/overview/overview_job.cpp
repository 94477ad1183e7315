#include "overview/overview_job.h"

#include "read/sound_info.h"
#include "read/sound_reader.h"
#include "overview/overview_reader.h"

namespace beatloom {

OverviewJob::OverviewJob(std::shared_ptr<FileSystem> files, std::string name, int channels, FrameSpan span,
                         std::size_t columns, Report report)
    : files_(std::move(files)),
      name_(std::move(name)),
      span_(span),
      overview_(channels, span.end - span.first, columns),
      report_(std::move(report)) {}

void OverviewJob::Run(std::stop_token stop) {
  const std::stop_callback stopped(stop, [this] { cancel_.request_stop(); });
  try {
    if (!Cancelled()) {
      SoundFile sound = OpenSoundToDescribe(*files_, name_);
      const SoundInfo now = DescribeLayout(sound);
      // A command may have written the file again since it was opened.
      if (now.channels != overview_.Channels() || now.frames < span_.end)
        throw FileError("Cannot read", name_, "it changed after its document window opened");
      ReadOverview(*sound.stream, span_.first, overview_, cancel_.get_token(), [this] { Tell(); });
    }
  } catch (const FileError& error) {
    failure_ = error.what();
  } catch (const std::exception& error) {
    failure_ = "Cannot read '" + name_ + "': " + error.what();
  }
  finished_.store(true, std::memory_order_release);
  Tell();
}

void OverviewJob::Cancel() {
  cancel_.request_stop();
  const std::lock_guard lock(reporting_);
  report_ = nullptr;
}

void OverviewJob::Tell() {
  // The owner clears the flag before it looks at the result, so a change made while a report
  // waits is seen by that report.
  if (reportPending_.exchange(true)) return;
  const std::lock_guard lock(reporting_);
  if (report_) report_();
}

}  // namespace beatloom
