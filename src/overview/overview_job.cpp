#include "overview/overview_job.h"

#include "overview/overview_reader.h"

namespace beatloom {

OverviewJob::OverviewJob(std::shared_ptr<const SoundCount> count, FrameSpan span, std::size_t columns, Report report)
    : count_(std::move(count)),
      span_(span),
      overview_(count_->Sound().channels, span.end - span.first, columns),
      report_(std::move(report)) {}

void OverviewJob::Run(std::stop_token stop) {
  const std::stop_callback stopped(stop, [this] { cancel_.request_stop(); });
  try {
    if (!Cancelled()) {
      const std::unique_ptr<Stream> sound = count_->OpenFrames(span_, cancel_.get_token());
      ReadOverview(*sound, span_.first, overview_, cancel_.get_token(), [this] { Tell(); });
    }
  } catch (const FileError& error) {
    failure_ = error.what();
  } catch (const std::exception& error) {
    failure_ = "Cannot read '" + count_->Name() + "': " + error.what();
  }
  // A reading cut short by a stop is no failure of the file.
  if (Cancelled()) failure_.clear();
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
