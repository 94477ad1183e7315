#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "io/file_system.h"
#include "support/signal_rounds.h"
#include "support/wav_bytes.h"
#include "overview/overview_job.h"
#include "overview/overview_threads.h"
#include "overview/sound_count.h"

namespace beatloom {
namespace {

using namespace std::chrono_literals;

// Polls every millisecond for up to ten seconds and returns as soon as the condition holds. The
// last call after the deadline catches a condition that came true during the final sleep.
bool WaitFor(const std::function<bool()>& done) {
  for (auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
    if (done()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return done();
}

// The count of a sound's frames, made on this thread.
std::shared_ptr<SoundCount> Counted(std::shared_ptr<FileSystem> files, const std::string& name) {
  auto count = std::make_shared<SoundCount>(std::move(files), name);
  count->Run();
  EXPECT_TRUE(count->Counted()) << count->Failure();
  return count;
}

TEST(OverviewThreads, AJobReportsUntilItIsComplete_AndACancelledOneNeverAgain) {
  auto files = std::make_shared<MemoryFileSystem>();
  std::vector<std::int16_t> values(200000, 0);
  values[123456] = -32768;
  files->Put("long.wav", test::Wav(1, 8000, values));
  OverviewThreads threads(2);

  std::atomic<int> reports = 0;
  auto count = Counted(files, "long.wav");
  auto job = std::make_shared<OverviewJob>(count, FrameSpan{0, values.size()}, 100, [&] { ++reports; });
  threads.Start(job);
  // Reports wait for the owner: once it has taken them all, the last one says it is finished.
  ASSERT_TRUE(WaitFor([&] {
    if (reports == 0) return false;
    job->TakeReport();
    return job->Finished();
  }));
  EXPECT_TRUE(job->Failure().empty());
  ASSERT_TRUE(job->Result().Complete());
  EXPECT_EQ(job->Result().At(61, 0), (Peak{-32768, 0}));

  std::atomic<int> cancelledReports = 0;
  auto cancelled =
      std::make_shared<OverviewJob>(count, FrameSpan{0, values.size()}, 100, [&] { ++cancelledReports; });
  cancelled->Cancel();
  threads.Start(cancelled);
  auto after = std::make_shared<OverviewJob>(count, FrameSpan{0, 10}, 10);
  threads.Start(after);
  ASSERT_TRUE(WaitFor([&] { return after->Finished(); }));
  EXPECT_EQ(cancelledReports, 0);
  EXPECT_FALSE(cancelled->Result().Complete());
}

// Reading threads never take a cleanup signal from the thread that makes the output files.
TEST(OverviewThreads, ASignalWhileTheyRunLeavesNoTemporaryFile) {
  test::ExpectNoTemporaryFileAfterSignals([] {
    static OverviewThreads threads(3);
    auto files = std::make_shared<MemoryFileSystem>();
    files->Put("long.wav", test::Wav(2, 8000, std::vector<std::int16_t>(1 << 18, 7)));
    threads.Start(std::make_shared<OverviewJob>(Counted(files, "long.wav"), FrameSpan{0, 1 << 17}, 1000));
  });
}

}  // namespace
}  // namespace beatloom
