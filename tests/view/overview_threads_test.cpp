#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

#include "audio/file_system.h"
#include "audio/signal_cleanup.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"
#include "support/wav_bytes.h"
#include "view/overview_threads.h"

namespace beatloom {
namespace {

using namespace std::chrono_literals;

bool WaitFor(const std::function<bool()>& done) {
  for (auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
    if (done()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return done();
}

TEST(OverviewThreads, AJobReportsUntilItIsComplete_AndACancelledOneNeverAgain) {
  auto files = std::make_shared<MemoryFileSystem>();
  std::vector<std::int16_t> values(200000, 0);
  values[123456] = -32768;
  files->Put("long.wav", test::Wav(1, 8000, values));
  OverviewThreads threads(2);

  std::atomic<int> reports = 0;
  auto job = std::make_shared<OverviewJob>(files, "long.wav", 1, FrameSpan{0, values.size()}, 100, [&] { ++reports; });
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
      std::make_shared<OverviewJob>(files, "long.wav", 1, FrameSpan{0, values.size()}, 100, [&] { ++cancelledReports; });
  cancelled->Cancel();
  threads.Start(cancelled);
  auto after = std::make_shared<OverviewJob>(files, "long.wav", 1, FrameSpan{0, 10}, 10);
  threads.Start(after);
  ASSERT_TRUE(WaitFor([&] { return after->Finished(); }));
  EXPECT_EQ(cancelledReports, 0);
  EXPECT_FALSE(cancelled->Result().Complete());
}

// A process-directed signal goes to any thread that does not block it. While the thread that
// makes temporary files holds the signals back (between a file's creation and its entry in the
// cleanup table), a reading thread must not take one, or the file is left.
TEST(OverviewThreads, ASignalWhileTheyRunLeavesNoTemporaryFile) {
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    test::TempFolder folder;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::dup2(err[1], 2);
      std::signal(SIGTERM, SIG_DFL);
      HandleFileSignals();
      OverviewThreads threads(3);
      auto files = std::make_shared<MemoryFileSystem>();
      files->Put("long.wav", test::Wav(2, 8000, std::vector<std::int16_t>(1 << 18, 7)));
      threads.Start(std::make_shared<OverviewJob>(files, "long.wav", 2, FrameSpan{0, 1 << 17}, 1000));
      DiskFileSystem disk;
      (void)!::write(ready[1], "r", 1);
      for (;;) disk.CreateOutput(folder / "out.wav");
    }
    ::close(ready[1]);
    ::close(err[1]);
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    std::this_thread::sleep_for(std::chrono::microseconds(100 * round));
    ::kill(child, SIGTERM);
    test::ReadAll(err[0]);
    ::close(ready[0]);
    ::close(err[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    ASSERT_TRUE(folder.Names().empty()) << folder.Names().front();
  }
}

}  // namespace
}  // namespace beatloom
