// A document of a compressed file: its frames counted once, off the window's thread, while the
// window answers, plays and closes at once.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <QPushButton>
#include <QTest>

#include "app/beatloom_doc.h"
#include "app/child_frame.h"
#include "app/info_line.h"
#include "app/waveform_view.h"
#include "app_fixture.h"
#include "overview/overview_threads.h"
#include "overview/sound_count.h"
#include "support/held_files.h"
#include "support/temp_folder.h"

namespace beatloom::test {
namespace {

// `minutes` of stereo noise as flac writes it, in a document whose file system `files` is: a
// window on it, and the threads it reads on, which outlive it. Reads held are let go before the
// threads stop.
struct FlacDocument {
  FlacDocument(int minutes, bool held) {
    TestApp();
    if (std::system(("sox -n -r 44100 -c 2 -b 16 '" + folder / "noise.wav" + "' synth " + std::to_string(60 * minutes) +
                     " whitenoise gain -6 2>/dev/null && flac -s -f -o '" + path + "' '" + folder / "noise.wav" + "'")
                        .c_str()) != 0)
      return;
    size = std::filesystem::file_size(path);
    auto document = std::make_unique<CBeatloom2Doc>();
    document->OnOpenDocument(files, QString::fromStdString(path));
    files->bytesRead = 0;
    if (held) files->HoldAfter(0);
    window = std::make_unique<CChildFrame>(std::move(document), host, threads);
    window->show();
  }
  ~FlacDocument() {
    files->Release();
    window.reset();
  }
  QString Info() const { return window->findChild<InfoLine*>()->text(); }

  TempFolder folder;
  std::string path = folder / "noise.flac";
  std::uint64_t size = 0;
  std::shared_ptr<HeldFiles> files = std::make_shared<HeldFiles>(std::make_shared<DiskFileSystem>());
  ScriptedHost host;
  OverviewThreads threads{2};
  std::unique_ptr<CChildFrame> window;
};

// The info line tells what the header tells while the count is held, Play and Space play from
// the start; once the count is in, the duration and the waveform come, then the peak.
TEST(DocumentCount, TheWindowShowsWhatTheHeaderTellsAtOnceAndTheRestOnceCounted) {
  FlacDocument flac(1, true);
  if (!flac.window) GTEST_SKIP() << "sox and flac made no file";
  ASSERT_TRUE(QTest::qWaitFor([&] { return flac.files->Holding(); }, 5000));
  QCoreApplication::processEvents();
  EXPECT_EQ(flac.Info(), "noise.flac  \u00b7  FLAC, 16-bit  \u00b7  2 channels  \u00b7  44100 Hz  \u00b7  duration: reading  "
                         "\u00b7  peak: reading");
  EXPECT_EQ(flac.window->Waveform(), nullptr);
  flac.window->OnPlayOrStop();
  EXPECT_EQ(flac.host.Played(), std::vector<std::string>{flac.path});
  EXPECT_EQ(flac.host.PlayedFrom(), std::vector<std::uint64_t>{0});
  flac.window->OnPlayOrStop();
  EXPECT_FALSE(flac.host.PlayedSeconds(flac.path));

  flac.files->Release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return flac.window->Waveform() != nullptr; }, 10000));
  EXPECT_EQ(flac.window->Document().Sound().frames, 60u * 44100);
  EXPECT_TRUE(QTest::qWaitFor([&] { return flac.window->Waveform()->Complete(); }, 10000));
  QCoreApplication::processEvents();
  EXPECT_TRUE(flac.Info().startsWith("noise.flac  \u00b7  FLAC, 16-bit  \u00b7  2 channels  \u00b7  44100 Hz  \u00b7  1:00.000  "
                                     "\u00b7  peak -"))
      << flac.Info().toStdString();
}

// The frames are counted once, for every job of the document: the count and the whole overview
// read the file twice, and a zoom to a few hundred frames at its end reads a few blocks of it.
TEST(DocumentCount, TheFramesAreCountedOnceForTheWholeOverviewAndAZoom) {
  FlacDocument flac(2, false);
  if (!flac.window) GTEST_SKIP() << "sox and flac made no file";
  ASSERT_TRUE(QTest::qWaitFor([&] { return flac.window->Waveform() && flac.window->Waveform()->Complete(); }, 10000));
  EXPECT_LT(flac.files->bytesRead, 2 * flac.size + flac.size / 8);
  flac.files->bytesRead = 0;
  WaveformView& view = *flac.window->Waveform();
  view.Zoom(1000, view.width() - 1);
  ASSERT_LT(view.Visible().end - view.Visible().first, view.Frames() / 1000 + 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.Complete(); }, 10000));
  EXPECT_LT(flac.files->bytesRead, flac.size / 2);
}

// Closed while its count is held in the middle of a read, the window goes at once; the count
// then ends, uncounted, at its next read.
TEST(DocumentCount, AWindowClosedWhileItsFramesAreCountedGoesAtOnce) {
  FlacDocument flac(1, true);
  if (!flac.window) GTEST_SKIP() << "sox and flac made no file";
  ASSERT_TRUE(QTest::qWaitFor([&] { return flac.files->Holding(); }, 5000));
  const std::shared_ptr<SoundCount> count = flac.window->Document().Count();
  flac.window.reset();
  EXPECT_TRUE(count->Cancelled());
  flac.files->Release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return count->Finished(); }, 5000));
  EXPECT_FALSE(count->Counted());
  EXPECT_LT(flac.files->bytesRead, flac.size / 2);
}

}  // namespace
}  // namespace beatloom::test
