// Document windows of sound files: what they draw, what opens them, and playing them.

#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <system_error>

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "app/beatloom_doc.h"
#include "app/child_frame.h"
#include "app/info_line.h"
#include "app/time_axis.h"
#include "app/waveform_view.h"
#include "app_fixture.h"
#include "context/file_names_dlg.h"
#include "gate/gate_forms.h"
#include "overview/overview_threads.h"
#include "qt_host/status_overlay.h"
#include "program/command_table.h"
#include "rhythm/rhythm_forms.h"
#include "support/sound_values.h"
#include "support/temp_folder.h"
#include "support/wav_bytes.h"

namespace beatloom::test {
namespace {

// The macro has to expand to a string literal, because it is joined to the file's name by literal
// concatenation.
const std::string kBeat = BEATLOOM_EXAMPLES_DIR "/beat.wav";

// The list follows the order of creation, which is the default of subWindowList, so at(0) is the
// document opened first. Where no document has opened, at(0) throws and the test fails instead of
// reading past the end.
std::vector<CChildFrame*> Documents(CMainFrame& frame) {
  std::vector<CChildFrame*> documents;
  for (QMdiSubWindow* window : frame.Documents().subWindowList())
    documents.push_back(qobject_cast<CChildFrame*>(window));
  return documents;
}

// The document's view, once the frames are counted and it has drawn its final columns.
WaveformView& Drawn(CChildFrame& document) {
  EXPECT_TRUE(QTest::qWaitFor([&] { return document.Waveform() != nullptr; }, 10000));
  WaveformView* view = document.Waveform();
  EXPECT_TRUE(QTest::qWaitFor([view] { return view->Complete(); }, 10000));
  QCoreApplication::processEvents();
  return *view;
}

// The sign changes every 20 frames, starting with the negative half: frames 0 to 19 are -height,
// frames 20 to 39 are +height. At 8000 Hz that is a tone of 200 Hz. No frame is zero, so each
// column over these frames has something to draw.
std::vector<std::int16_t> Square(std::size_t frames, std::int16_t height) {
  std::vector<std::int16_t> values(frames);
  for (std::size_t i = 0; i < frames; ++i) values[i] = (i / 20) % 2 ? height : static_cast<std::int16_t>(-height);
  return values;
}

// Columns of one lane that have something drawn well away from its middle line.
std::vector<bool> LoudColumns(const QImage& image, int laneTop, int laneHeight) {
  // The background is taken from the last column, two rows below the lane's top. This needs a wave
  // that stays clear of that row: in the right lane of the first test below the last column itself
  // is loud.
  const QRgb background = image.pixel(image.width() - 1, laneTop + 2);
  std::vector<bool> loud(image.width(), false);
  const int middle = laneTop + laneHeight / 2;
  // Three rows at the top and bottom and the five around the middle are left out, so neither a
  // lane's edge nor the flat line of silence counts as loud. With laneTop 0 and laneHeight 100,
  // rows 3 to 47 and 53 to 96 are looked at.
  for (int x = 0; x < image.width(); ++x)
    for (int y = laneTop + 3; y < laneTop + laneHeight - 3; ++y)
      if (std::abs(y - middle) > 2 && image.pixel(x, y) != background) loud[x] = true;
  return loud;
}

// Assistive technology finds the waveform, its scroll bar and the two buttons by name.
TEST(SoundDocument, ItsControlsAreNamed) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  ASSERT_TRUE(test.app.OpenDocumentFile(QString::fromStdString(kBeat)));
  CChildFrame& document = *Documents(test.Frame()).at(0);
  std::set<std::pair<QAccessible::Role, QString>> named;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    if (!node) return;
    named.insert({node->role(), node->text(QAccessible::Name)});
    for (int i = 0; i < node->childCount(); ++i) walk(node->child(i));
  };
  walk(QAccessible::queryAccessibleInterface(&document));
  EXPECT_TRUE(named.contains({QAccessible::PushButton, "Play"}));
  EXPECT_TRUE(named.contains({QAccessible::PushButton, "Stop"}));
  EXPECT_TRUE(named.contains({QAccessible::ScrollBar, "Time"}));
  QAccessibleInterface* waveform = QAccessible::queryAccessibleInterface(document.Waveform());
  ASSERT_NE(waveform, nullptr);
  EXPECT_EQ(waveform->text(QAccessible::Name), "Waveform");
  EXPECT_EQ(waveform->text(QAccessible::Description), "beat.wav");
}

// A sound that is loud in opposite halves of its two channels shows swapped lanes, a shifted time
// scale and drawing over silence all in one picture.
TEST(SoundDocument, TheLanesAreDrawnWhereTheSoundIsAndFlatWhereItIsSilent) {
  TempFolder folder;
  // One second at 8000 Hz: the left channel sounds in the first half, the right one in the second.
  const std::size_t half = 4000;
  const auto loud = Square(half, 24000);
  std::vector<std::int16_t> values;
  // Samples are interleaved, left before right, so 8000 frames become 16000 values. The right
  // channel starts its square wave anew at i - half.
  for (std::size_t i = 0; i < 2 * half; ++i) {
    values.push_back(i < half ? loud[i] : 0);
    values.push_back(i < half ? 0 : loud[i - half]);
  }
  folder.Put("halves.wav", Wav(2, 8000, values));
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  ASSERT_TRUE(test.app.OpenDocument(QString::fromStdString(folder / "halves.wav")));
  CChildFrame& document = *Documents(test.Frame()).at(0);
  WaveformView& view = Drawn(document);

  const QImage image = view.grab().toImage();
  // The lowest 22 rows belong to no lane; the two channels share the rest equally, and the right
  // lane starts where the left one ends.
  const int laneHeight = (image.height() - 22) / 2;
  const std::vector<bool> left = LoudColumns(image, 0, laneHeight);
  const std::vector<bool> right = LoudColumns(image, laneHeight, laneHeight);
  const int middle = image.width() / 2;
  for (int x = 0; x < image.width(); ++x) {
    if (std::abs(x - middle) <= 1) continue;  // the column over both halves
    if (x < 16) continue;                      // where each lane's name, L or R, is written
    EXPECT_EQ(left[x], x < middle) << "left lane, column " << x << " of " << image.width();
    EXPECT_EQ(right[x], x > middle) << "right lane, column " << x << " of " << image.width();
  }
  EXPECT_EQ(document.windowTitle(), "halves.wav");
  EXPECT_TRUE(test.host->Notices().empty());
}

// A file of any channel count, whichever writer made it, is a document of a lane a channel:
// each lane's overview holds that channel's values alone and is drawn where that channel sounds.
TEST(SoundDocument, EveryChannelIsALaneOfItsOwn) {
  if (std::system("command -v sox >/dev/null && command -v ffmpeg >/dev/null") != 0)
    GTEST_SKIP() << "sox and ffmpeg write the files";
  TempFolder folder;
  struct Case {
    int channels;
    std::string name;
    std::string make;  // from plain.wav, in the folder
  };
  const Case cases[] = {
      {1, "one.flac", "sox plain.wav one.flac"},
      {2, "two.caf", "sox plain.wav two.caf"},
      {3, "three.wav", "sox plain.wav three.wav"},
      {6, "six.flac", "sox plain.wav -b 24 six.flac"},
      {6, "six.caf", "ffmpeg -v error -i plain.wav -c:a pcm_s24be six.caf"},
      {8, "eight.wav", "ffmpeg -v error -i plain.wav -c:a pcm_s24le eight.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each channel sounds in its own part of the time, one after another, and is silent elsewhere.
    constexpr std::size_t kPart = 2000;
    const auto channels = static_cast<std::size_t>(c.channels);
    const auto loud = Square(kPart, 20000);
    std::vector<std::int16_t> values(channels * channels * kPart, 0);
    for (std::size_t channel = 0; channel < channels; ++channel)
      for (std::size_t i = 0; i < kPart; ++i) values[(channel * kPart + i) * channels + channel] = loud[i];
    folder.Put("plain.wav", Wav(c.channels, 8000, values));
    ASSERT_EQ(std::system(("cd '" + folder.path.string() + "' && " + c.make).c_str()), 0) << c.make;
    const SoundValues written = ReadSoundValues(folder / c.name);
    ASSERT_EQ(written.channels, c.channels);

    AppUnderTest test;
    ASSERT_TRUE(test.Start());
    ASSERT_TRUE(test.app.OpenDocument(QString::fromStdString(folder / c.name)));
    CChildFrame& document = *Documents(test.Frame()).at(0);
    EXPECT_EQ(document.Document().Sound().channels, c.channels);
    const QString channelsWord = c.channels == 1 ? "  1 channel  " : QString("  %1 channels  ").arg(c.channels);
    EXPECT_TRUE(document.findChild<InfoLine*>()->text().contains(channelsWord)) << document.findChild<InfoLine*>()->text().toStdString();
    WaveformView& view = Drawn(document);
    ASSERT_TRUE(view.WholeJob().Failure().empty()) << view.WholeJob().Failure();

    // A column a frame: each holds its frame's value in each channel, as libsndfile reads it.
    const Overview& whole = view.WholeJob().Result();
    ASSERT_EQ(whole.Channels(), c.channels);
    ASSERT_EQ(whole.Columns(), written.Frames());
    for (std::size_t frame = 0; frame < written.Frames(); ++frame)
      for (int channel = 0; channel < c.channels; ++channel) {
        const auto value = static_cast<std::int16_t>(std::lround(written.values[frame * channels + channel] * 32768));
        ASSERT_EQ(whole.At(frame, channel), (Peak{value, value})) << "frame " << frame << ", channel " << channel;
      }

    // The lanes, top to bottom, each loud where its channel sounds.
    const QImage image = view.grab().toImage();
    const int laneHeight = (image.height() - 22) / c.channels;
    for (int channel = 0; channel < c.channels; ++channel) {
      const std::vector<bool> lane = LoudColumns(image, channel * laneHeight, laneHeight);
      const double from = static_cast<double>(channel) * image.width() / c.channels;
      const double to = static_cast<double>(channel + 1) * image.width() / c.channels;
      for (int x = 16; x < image.width(); ++x) {  // left of 16, the lane's name
        if (std::abs(x - from) <= 1.5 || std::abs(x - to) <= 1.5) continue;  // columns over two parts
        EXPECT_EQ(lane[x], x > from && x < to) << "lane " << channel << ", column " << x << " of " << image.width();
      }
    }

    // Play takes it as it takes any document.
    document.OnPlay();
    EXPECT_EQ(test.host->Played(), std::vector<std::string>{folder / c.name});
    EXPECT_TRUE(test.host->Notices().empty());
  }
}

TEST(SoundDocument, AZoomFinerThanTheWholeOverviewIsReadAgainForTheFramesInView) {
  TempFolder folder;
  // Silence with one loud frame in the middle, in more frames than the whole overview has columns.
  const std::size_t frames = 3 * WaveformView::kWholeColumns;
  std::vector<std::int16_t> values(frames, 0);
  values[frames / 2] = 30000;
  folder.Put("click.wav", Wav(1, 44100, values));
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  ASSERT_TRUE(test.app.OpenDocument(QString::fromStdString(folder / "click.wav")));
  WaveformView& view = Drawn(*Documents(test.Frame()).at(0));

  // Zoomed in around the middle until a frame is many columns wide.
  for (int i = 0; i < 20; ++i) QTest::keyClick(&view, Qt::Key_Plus);
  // With fewer frames in view than pixels across, a frame is wider than a column. Only then does
  // the width of the loud part tell one frame from three.
  const std::uint64_t span = view.Visible().end - view.Visible().first;
  ASSERT_LT(span, static_cast<std::uint64_t>(view.width()));
  // Called for its waiting alone: the zoomed view needs its finer columns before the picture is
  // taken.
  Drawn(*Documents(test.Frame()).at(0));
  const QImage image = view.grab().toImage();
  const std::vector<bool> loud = LoudColumns(image, 0, image.height() - 22);
  const auto count = std::count(loud.begin(), loud.end(), true);
  // One frame: as many columns as a frame covers, not the three frames of a whole-overview column.
  const double columnsAFrame = static_cast<double>(image.width()) / span;
  EXPECT_GE(count, static_cast<long>(columnsAFrame) - 1);
  EXPECT_LE(count, static_cast<long>(columnsAFrame) + 2);
  const auto at = std::find(loud.begin(), loud.end(), true) - loud.begin();
  // The first loud column is the frame's distance from the start of the view, in columns: the
  // seventh of 12 frames over 1000 columns begins at column 500.
  EXPECT_NEAR(static_cast<double>(at), (frames / 2 - view.Visible().first) * columnsAFrame, 2);

  QTest::keyClick(&view, Qt::Key_Minus);
  // One step out doubles the number of frames in view, which holds here because the doubled span
  // still fits in the sound.
  EXPECT_EQ(view.Visible().end - view.Visible().first, 2 * span);
}

TEST(SoundDocument, EveryFileACommandWritesOpensInADocumentWindow) {
  TempFolder folder;
  // Each case queues its answers through `answer` and lists in `written` the files that have to
  // open. That list must be in sorted order, as the opened names are sorted before the two are
  // compared: "out.wav" comes before "out2.wav", since '.' sorts before '2'.
  struct Case {
    const char* what;
    int command;
    std::function<void(ScriptedHost&)> answer;
    std::vector<std::string> written;
  };
  // All cases write to this one path. The lambdas hold it and the folder by reference, so both
  // have to outlive the loop.
  const std::string out = folder / "out.wav";
  const std::vector<Case> cases = {
      {"a rhythm", kCmdGenerateRhythm,
       [&](ScriptedHost& host) {
         host.Script<CFileNamesDlg>({FormAction::Type(CFileNamesDlg::kInputEdit, kBeat),
                                     FormAction::Type(CFileNamesDlg::kOutputEdit, out)});
       },
       {out}},
      {"a rhythm as two mono files", kCmdGenerateRhythm,
       [&](ScriptedHost& host) {
         host.Script<CFileNamesDlg>({FormAction::Type(CFileNamesDlg::kInputEdit, kBeat),
                                     FormAction::Type(CFileNamesDlg::kOutputEdit, out)});
         host.Script<CStereoOrMonoDlg>({FormAction::Check(CStereoOrMonoDlg::kKindButtons[2])});
       },
       {out, folder / "out2.wav"}},
      {"a gate", kCmdGate,
       [&](ScriptedHost& host) {
         host.Script<CGateParamsDlg>({FormAction::Type(CGateParamsDlg::kIndependentEdit, kBeat),
                                      FormAction::Type(CGateParamsDlg::kDependentEdit, kBeat),
                                      FormAction::Type(CGateParamsDlg::kOutputEdit, out)});
       },
       {out}},
      {"a conversion", kCmdConversion,
       [&](ScriptedHost& host) {
         // The browse answer is queued ahead of the form's script, because pressing the input
         // button is what asks the host for a file.
         host.AnswerBrowse(kBeat);
         host.Script<CFileNamesDlg>({FormAction::Press(CFileNamesDlg::kInputFileButton),
                                     FormAction::Type(CFileNamesDlg::kOutputEdit, out)});
       },
       {out}},
      {"a joined file", kCmdCreateFile, [&](ScriptedHost& host) { host.AnswerBrowse(out); }, {out}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new program for each case, so that no document, notice or scripted answer of one case is
    // seen by the next.
    AppUnderTest test;
    ASSERT_TRUE(test.Start());
    // Joining works on files added beforehand, so two go in first, each with a browse answer of
    // its own. The answer queued by the case itself then names the output.
    if (c.command == kCmdCreateFile)
      for (int i = 0; i < 2; ++i) {
        test.host->AnswerBrowse(kBeat);
        test.Frame().OnCommand(kCmdAddFile);
      }
    // "Add File" writes nothing, so it opens nothing.
    EXPECT_TRUE(Documents(test.Frame()).empty());
    // The answers have to be in place before the command runs, because it shows its forms within
    // OnCommand.
    c.answer(*test.host);
    test.Frame().OnCommand(c.command);

    std::vector<std::string> opened;
    // The insert reports false for a position already taken, so two windows exactly on top of each
    // other fail.
    std::set<std::pair<int, int>> places;
    for (CChildFrame* document : Documents(test.Frame())) {
      opened.push_back(document->Document().Name());
      // Below the band of the result texts, each in a place of its own.
      const StatusOverlay& surface = test.Frame().Surface();
      // The window's position is mapped to the main frame first, so that it can be compared with
      // the surface's client area.
      EXPECT_GE(document->mapTo(&test.Frame(), QPoint(0, 0)).y(), surface.ClientArea().top() + surface.BandHeight());
      EXPECT_TRUE(places.insert({document->x(), document->y()}).second);
      EXPECT_TRUE(Drawn(*document).WholeJob().Failure().empty());
      EXPECT_GT(document->Document().Sound().frames, 0u);
    }
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, c.written);
    EXPECT_TRUE(test.host->Notices().empty());
  }
}

TEST(SoundDocument, PlayAndStopGoThroughTheHostAndThePlayheadMovesBetweenThem) {
  TempFolder folder;
  // 16000 frames at 8000 Hz last two seconds, long enough to see the playhead move twice before
  // the sound ends.
  folder.Put("tone.wav", Wav(1, 8000, Square(16000, 8000)));
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  ASSERT_TRUE(test.app.OpenDocument(QString::fromStdString(folder / "tone.wav")));
  CChildFrame& document = *Documents(test.Frame()).at(0);
  WaveformView& view = Drawn(document);

  document.OnPlay();
  EXPECT_EQ(test.host->Played(), std::vector<std::string>{folder / "tone.wav"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.Playhead() && *view.Playhead() > 0; }, 5000));
  const std::uint64_t early = *view.Playhead();
  // An empty playhead compares as less than any number, so this wait cannot pass merely because
  // the playhead has gone.
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.Playhead() > early; }, 5000));
  EXPECT_LT(*view.Playhead(), 16000u);

  document.OnStop();
  EXPECT_EQ(test.host->Stops(), 1);
  // Stopping takes the playhead away altogether; it does not stay where it was or return to frame
  // 0.
  EXPECT_EQ(view.Playhead(), std::nullopt);
}

TEST(SoundDocument, ThePlayheadGoesWhenThePlayerEnds_AndStaysGone) {
  TempFolder folder;
  folder.Put("tone.wav", Wav(1, 8000, Square(16000, 8000)));
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  ASSERT_TRUE(test.app.OpenDocument(QString::fromStdString(folder / "tone.wav")));
  CChildFrame& document = *Documents(test.Frame()).at(0);
  WaveformView& view = Drawn(document);

  document.OnPlay();
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.Playhead().has_value(); }, 5000));
  test.host->FinishPlaying();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view.Playhead(); }, 5000));
  // A late update could bring the playhead back after it has gone; this pause gives one the time
  // to run before the second look.
  QTest::qWait(100);
  EXPECT_EQ(view.Playhead(), std::nullopt);
  // The player ended by itself, so the document must not have asked the host to stop as well.
  EXPECT_EQ(test.host->Stops(), 0);
}

TEST(SoundDocument, SpacePlaysAndStops_AndAClickSetsWherePlayStarts) {
  TempFolder folder;
  folder.Put("tone.wav", Wav(1, 8000, Square(16000, 8000)));
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  ASSERT_TRUE(test.app.OpenDocument(QString::fromStdString(folder / "tone.wav")));
  CChildFrame& document = *Documents(test.Frame()).at(0);
  WaveformView& view = Drawn(document);

  // The same key starts and stops: with nothing playing it plays from the mark, or from frame 0 if
  // there is none, and during play it stops.
  QTest::keyClick(&view, Qt::Key_Space);
  EXPECT_EQ(test.host->PlayedFrom(), std::vector<std::uint64_t>{0});
  QTest::keyClick(&view, Qt::Key_Space);
  EXPECT_EQ(test.host->Stops(), 1);
  EXPECT_EQ(view.Playhead(), std::nullopt);

  // The click marks its frame, and Play starts there.
  QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(view.width() / 2, view.height() / 2));
  ASSERT_TRUE(view.Playhead());
  const std::uint64_t mark = *view.Playhead();
  // A click is only as exact as a column. At a width of 800 a column covers 20 frames, so the mark
  // may be up to 21 frames from 8000.
  EXPECT_NEAR(static_cast<double>(mark), 8000, 16000.0 / view.width() + 1);
  QTest::keyClick(&view, Qt::Key_Space);
  EXPECT_EQ(test.host->PlayedFrom(), (std::vector<std::uint64_t>{0, mark}));
  // A click while it plays plays on from there.
  QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(view.width() / 4, view.height() / 2));
  // The click during play adds a third start by itself, with no key pressed. A quarter of the way
  // in is about frame 4000, which is before the mark.
  ASSERT_EQ(test.host->PlayedFrom().size(), 3u);
  EXPECT_LT(test.host->PlayedFrom().back(), mark);
  EXPECT_EQ(test.host->Played().size(), 3u);
}

TEST(SoundDocument, TheDocumentACommandOpensWhileItPlaysItsOutputShowsThePlayhead) {
  TempFolder folder;
  const std::string out = folder / "out.wav";
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  // Both inputs are the same file; what matters here is the checked box, which makes the command
  // play what it wrote.
  test.host->Script<CGateParamsDlg>({FormAction::Type(CGateParamsDlg::kIndependentEdit, kBeat),
                                     FormAction::Type(CGateParamsDlg::kDependentEdit, kBeat),
                                     FormAction::Type(CGateParamsDlg::kOutputEdit, out),
                                     FormAction::Check(CGateParamsDlg::kPlayBackCheck)});
  test.Frame().OnCommand(kCmdGate);
  EXPECT_EQ(test.host->Played(), std::vector<std::string>{out});
  ASSERT_EQ(Documents(test.Frame()).size(), 1u);
  WaveformView& view = Drawn(*Documents(test.Frame()).at(0));
  // Nothing here calls OnPlay on the document, so a moving playhead shows that the view took up
  // the playing the command had started.
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.Playhead() && *view.Playhead() > 0; }, 5000));
}

// Steps far beyond any wheel's, and factors that are no zoom at all: the view stays a part of
// the sound, of one frame or more.
TEST(SoundDocument, AnExtremeZoomKeepsTheViewWithinTheSound) {
  TempFolder folder;
  const std::size_t frames = 3 * WaveformView::kWholeColumns;
  folder.Put("click.wav", Wav(1, 44100, std::vector<std::int16_t>(frames, 100)));
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  ASSERT_TRUE(test.app.OpenDocument(QString::fromStdString(folder / "click.wav")));
  WaveformView& view = Drawn(*Documents(test.Frame()).at(0));
  // The span is half open: `first` is in view and `end` is not. So first < end means at least one
  // frame, and end may equal the frame count.
  auto inside = [&] {
    const FrameSpan visible = view.Visible();
    return visible.first < visible.end && visible.end <= frames;
  };

  // An ordinary wheel notch is 120, so 32767 is about 273 notches in one event. The two plain
  // notches at the end show that the view still takes normal steps after the extremes.
  for (int notches : {32767, -32768, 32767, 120, -120}) {
    QWheelEvent wheel(QPointF(view.width() / 2.0, 10), view.mapToGlobal(QPointF(view.width() / 2.0, 10)), QPoint(),
                      QPoint(0, notches), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    EXPECT_TRUE(inside()) << notches;
  }
  // Each factor starts from the view that the one before it left, so a bad span would carry over
  // to the next check.
  for (double factor : {1e300, 1e-300, 0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()}) {
    view.Zoom(factor, view.width());
    EXPECT_TRUE(inside()) << factor;
  }
  view.Zoom(1e-300, 0);
  // Factors below one zoom out, and the furthest they get is exactly the whole sound.
  EXPECT_EQ(view.Visible(), (FrameSpan{0, frames}));
}

// A view that could not make the descriptor its reading jobs signal on would never repaint: it
// fails at once instead.
TEST(SoundDocument, AViewThatCannotBeToldOfItsProgressFailsAsItIsMade) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  CBeatloom2Doc document;
  // The document is opened and the reading threads are made before the limit drops, so the view is
  // the only thing that can run out of descriptors.
  document.OnOpenDocument(test.Frame().Disk(), QString::fromStdString(kBeat));
  OverviewThreads reading(1);
  rlimit open{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &open), 0);
  // No descriptor can be made with a limit of one.
  const rlimit none{1, open.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
  // This is an EXPECT so that a failure does not leave the test here: the next line must run, or
  // the tests after this one would have no descriptors.
  EXPECT_THROW(WaveformView(document, reading), std::system_error);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &open), 0);
}

TEST(SoundDocument, AnyFileTheReaderOpensIsADocument_AndOneItCannotIsNamedWithTheReason) {
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
  TempFolder folder;
  ASSERT_EQ(std::system(("sox -n -r 22050 -c 2 -b 24 '" + folder / "tone.flac" + "' synth 0.2 sine 440").c_str()), 0);
  folder.Put("text.wav", Bytes{'n', 'o', 't', ' ', 's', 'o', 'u', 'n', 'd'});
  AppUnderTest test;
  ASSERT_TRUE(test.Start());

  ASSERT_TRUE(test.app.OpenDocument(QString::fromStdString(folder / "tone.flac")));
  CChildFrame& document = *Documents(test.Frame()).at(0);
  EXPECT_EQ(document.Document().Sound().format, "FLAC, 24-bit");
  EXPECT_TRUE(Drawn(document).WholeJob().Failure().empty());
  EXPECT_EQ(document.Document().Sound().frames, 4410u);

  EXPECT_FALSE(test.app.OpenDocument(QString::fromStdString(folder / "text.wav")));
  EXPECT_EQ(test.host->Notices(),
            std::vector<std::string>{"Beatloom: Cannot read '" + folder / "text.wav" + "': Format not recognised"});
  EXPECT_EQ(Documents(test.Frame()).size(), 1u);
}

}  // namespace
}  // namespace beatloom::test

namespace beatloom::test {
namespace {

// Labels of the time axis: seconds for a short view, minutes and hours for a long one.
TEST(TimeAxis, StepsAndLabelsReadAsTimes) {
  // In each row the step is wide enough for the 90 pixels asked for: 0.1 s at 900 pixels a second
  // is exactly 90, and 10800 s at 0.01 is 108.
  const struct {
    double pixelsPerSecond;
    double step;
  } steps[] = {{900, 0.1}, {90, 1}, {30, 5}, {5, 30}, {1, 120}, {0.2, 600}, {0.01, 10800}};
  for (const auto& c : steps) EXPECT_DOUBLE_EQ(TickStep(c.pixelsPerSecond, 90), c.step) << c.pixelsPerSecond;

  // The step decides whether tenths are written, and the end decides the form: 3000 s reads
  // "0:50:00" because the sound lasts an hour. The time is rounded to the step before it is split,
  // so 59.99 gives "1:00" and not "0:60".
  const struct {
    double seconds, step, end;
    const char* label;
  } labels[] = {{2.5, 0.5, 10, "2.5 s"},   {40, 10, 50, "40 s"},        {65, 5, 120, "1:05"},
                {59.99, 1, 120, "1:00"},   {90.5, 0.5, 120, "1:30.5"}, {3600, 600, 3600, "1:00:00"},
                {3000, 600, 3600, "0:50:00"}};
  for (const auto& c : labels) EXPECT_EQ(TimeLabel(c.seconds, c.step, c.end), c.label) << c.seconds;
}

TEST(TimeAxis, ClockTimesReadToTheMillisecond) {
  const struct {
    double seconds;
    const char* clock;
  } clocks[] = {{0, "0:00.000"},          {0.3, "0:00.300"},        {1.2345, "0:01.235"},   {59.9996, "1:00.000"},
                {725, "12:05.000"},        {3599.9994, "59:59.999"}, {3723.004, "1:02:03.004"}};
  for (const auto& c : clocks) EXPECT_EQ(ClockTime(c.seconds), c.clock) << c.seconds;
}

// The info line in a sound maker's units, and the clock of the playhead: where Play starts, then
// where the player is.
TEST(SoundDocument, TheInfoLineAndThePlayheadReadInDecibelsAndClockTime) {
  TempFolder folder;
  struct Case {
    std::int16_t peak;
    const char* text;
  };
  for (const Case c : {Case{26121, "peak -1.9 dBFS (26121)"}, Case{-32768, "peak 0.0 dBFS (32768)"},
                       Case{16384, "peak -6.0 dBFS (16384)"}, Case{0, "peak -inf dBFS (0)"}}) {
    SCOPED_TRACE(c.peak);
    std::vector<std::int16_t> values(12000, 0);
    values[100] = c.peak;
    folder.Put("tone.wav", Wav(1, 8000, values));
    AppUnderTest test;
    ASSERT_TRUE(test.Start());
    ASSERT_TRUE(test.app.OpenDocument(QString::fromStdString(folder / "tone.wav")));
    CChildFrame& document = *Documents(test.Frame()).at(0);
    WaveformView& view = Drawn(document);
    EXPECT_EQ(document.findChild<InfoLine*>()->text(),
              QString("tone.wav  \u00b7  WAV, 16-bit PCM  \u00b7  1 channel  \u00b7  8000 Hz  \u00b7  0:01.500  \u00b7  ") + c.text);
    if (c.peak != 26121) continue;

    QLabel* clock = nullptr;
    for (auto* label : document.findChildren<QLabel*>())
      if (label->accessibleName() == "Playhead time") clock = label;
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->text(), "0:00.000");
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(view.width() / 2, view.height() / 2));
    const double start = static_cast<double>(*view.Playhead()) / 8000;
    EXPECT_EQ(clock->text(), ClockTime(start));
    EXPECT_NEAR(start, 0.75, 1.5 / view.width() + 0.001);
    document.OnPlay();
    EXPECT_TRUE(QTest::qWaitFor([&] { return clock->text() != ClockTime(start); }, 3000));
    document.OnStop();
    EXPECT_EQ(clock->text(), ClockTime(start));
  }
}

}  // namespace
}  // namespace beatloom::test
