// A document's count of its sound's frames, made once and shared by its overview jobs, and how
// the count and the jobs stop in the middle of a file.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

#include "io/file_system.h"
#include "overview/overview_job.h"
#include "overview/overview_reader.h"
#include "overview/overview_threads.h"
#include "overview/sound_count.h"
#include "read/sound_reader.h"
#include "support/held_files.h"

namespace beatloom {
namespace {

using namespace std::chrono_literals;
using test::HeldFiles;

constexpr std::uint64_t kFrames = 120 * 44100;

bool WaitFor(const std::function<bool()>& done) {
  for (auto deadline = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < deadline;) {
    if (done()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return done();
}

// Two minutes of stereo noise as flac writes it, made once: many more blocks of the file than a
// read takes, each decoded.
struct NoiseFlac : ::testing::Test {
  static void SetUpTestSuite() {
    std::filesystem::create_directories(Folder());
    const std::string wav = (Folder() / "noise.wav").string();
    made = std::system(("sox -n -r 44100 -c 2 -b 16 '" + wav + "' synth 120 whitenoise gain -6 2>/dev/null && " +
                        "flac -s -f -o '" + (Folder() / "noise.flac").string() + "' '" + wav + "'")
                           .c_str()) == 0;
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(Folder()); }
  static std::filesystem::path Folder() {
    return std::filesystem::temp_directory_path() / ("beatloom-" + std::to_string(::getpid()) + "-noise");
  }
  void SetUp() override {
    if (!made) GTEST_SKIP() << "sox and flac made no file";
    size = std::filesystem::file_size(name);
  }

  static inline bool made = false;
  std::string name = (Folder() / "noise.flac").string();
  std::uint64_t size = 0;
  std::shared_ptr<HeldFiles> files = std::make_shared<HeldFiles>(std::make_shared<DiskFileSystem>());
};

using SoundCountTest = NoiseFlac;

TEST_F(SoundCountTest, CountsTheFramesThatDecode) {
  SoundCount count(files, name);
  count.Run();
  ASSERT_TRUE(count.Counted()) << count.Failure();
  EXPECT_EQ(count.Sound().frames, kFrames);
  EXPECT_EQ(count.Sound().channels, 2);
  EXPECT_EQ(count.Sound().format, "FLAC, 16-bit");
  ASSERT_TRUE(count.Sound().durationSeconds);
  EXPECT_DOUBLE_EQ(*count.Sound().durationSeconds, 120.0);
}

// The count, and a job reading the whole sound, held at their third read of the file and then
// cancelled: let go, each ends at once, no failure, a small part of the file read.
TEST_F(SoundCountTest, ACancelStopsTheCountAndTheJobInTheMiddleOfTheFile) {
  OverviewThreads threads(1);
  {
    SCOPED_TRACE("the count");
    auto count = std::make_shared<SoundCount>(files, name);
    files->HoldAfter(3);
    threads.Start(count);
    ASSERT_TRUE(WaitFor([&] { return files->Holding(); }));
    count->Cancel();
    files->Release();
    ASSERT_TRUE(WaitFor([&] { return count->Finished(); }));
    EXPECT_FALSE(count->Counted());
    EXPECT_TRUE(count->Failure().empty()) << count->Failure();
    EXPECT_LT(files->bytesRead, size / 2);
  }
  {
    SCOPED_TRACE("a job of the whole sound");
    auto count = std::make_shared<SoundCount>(files, name);
    count->Run();
    ASSERT_TRUE(count->Counted()) << count->Failure();
    files->bytesRead = 0;
    auto job = std::make_shared<OverviewJob>(count, FrameSpan{0, kFrames}, 1000);
    files->HoldAfter(3);
    threads.Start(job);
    ASSERT_TRUE(WaitFor([&] { return files->Holding(); }));
    job->Cancel();
    files->Release();
    ASSERT_TRUE(WaitFor([&] { return job->Finished(); }));
    EXPECT_FALSE(job->Result().Complete());
    EXPECT_TRUE(job->Failure().empty()) << job->Failure();
    EXPECT_LT(files->bytesRead, size / 2);
  }
}

// One count for every job: a job reads the frames it shows, and no more of the file.
TEST_F(SoundCountTest, TheJobsOfACountReadOnlyTheFramesTheyShow) {
  auto count = std::make_shared<SoundCount>(files, name);
  count->Run();
  ASSERT_TRUE(count->Counted()) << count->Failure();
  EXPECT_GE(files->bytesRead, size);

  struct Case {
    const char* what;
    FrameSpan span;
    std::uint64_t most;  // bytes of the file
  };
  const std::vector<Case> cases = {
      {"the whole sound", {0, kFrames}, size + size / 8},
      {"its last tenth", {kFrames - kFrames / 10, kFrames}, size / 3},
      {"its first tenth", {0, kFrames / 10}, size / 3},
  };
  for (const Case& c : cases) {
    files->bytesRead = 0;
    OverviewJob job(count, c.span, 100);
    job.Run();
    EXPECT_TRUE(job.Result().Complete()) << c.what << ": " << job.Failure();
    EXPECT_LE(files->bytesRead, c.most) << c.what;
  }
}

// A job reads the very values the commands read, where the header tells every frame and where
// it tells only half of them.
TEST_F(SoundCountTest, AJobReadsTheValuesTheCommandsRead) {
  for (const bool halfTold : {false, true}) {
    SCOPED_TRACE(halfTold ? "half the frames told" : "every frame told");
    std::string read = name;
    if (halfTold) {
      // STREAMINFO's 36-bit count of samples ends its eighteenth to twenty-sixth bytes.
      std::ifstream in(name, std::ios::binary);
      std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
      std::uint64_t field = 0;
      for (int i = 18; i < 26; ++i) field = field << 8 | static_cast<std::uint8_t>(bytes[i]);
      field = (field & ~((std::uint64_t{1} << 36) - 1)) | kFrames / 2;
      for (int i = 25; i >= 18; --i, field >>= 8) bytes[i] = static_cast<char>(field & 0xFF);
      read = (Folder() / "half-told.flac").string();
      std::ofstream(read, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    auto count = std::make_shared<SoundCount>(files, read);
    count->Run();
    ASSERT_TRUE(count->Counted()) << count->Failure();
    ASSERT_EQ(count->Sound().frames, kFrames);

    OverviewJob job(count, FrameSpan{0, kFrames}, 1000);
    job.Run();
    ASSERT_TRUE(job.Result().Complete()) << job.Failure();
    SoundFile sound = OpenSound(*files, read);
    Overview expected(2, kFrames, 1000);
    ReadOverview(*sound.stream, 0, expected);
    for (std::size_t column = 0; column < 1000; ++column)
      for (int channel = 0; channel < 2; ++channel)
        ASSERT_EQ(job.Result().At(column, channel), expected.At(column, channel)) << column << " " << channel;
  }
}

}  // namespace
}  // namespace beatloom
