#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <iostream>

#include "app_fixture.h"

namespace beatloom::test {
namespace {

// Reads the true-colour window dumps that xwd writes (ZPixmap, 24 or 32 bits per pixel).
QImage ReadXwd(const QByteArray& bytes) {
  auto field = [&](int index) {
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData()) + 4 * index);
  };
  if (bytes.size() < 100 || field(1) != 7 || field(2) != 2) return {};
  const quint32 headerSize = field(0), width = field(4), height = field(5), lsbFirst = field(7) == 0;
  const quint32 bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
  const qsizetype pixels = qsizetype(headerSize) + qsizetype(colours) * 12;
  if ((bitsPerPixel != 32 && bitsPerPixel != 24) || bytes.size() < pixels + qsizetype(bytesPerLine) * height) return {};
  QImage image(int(width), int(height), QImage::Format_RGB32);
  const int step = int(bitsPerPixel / 8);
  for (quint32 y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uchar*>(bytes.constData()) + pixels + y * bytesPerLine;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
    for (quint32 x = 0; x < width; ++x) {
      const uchar* p = row + x * step;
      quint32 value = 0;
      for (int k = 0; k < step; ++k) value |= quint32(p[lsbFirst ? k : step - 1 - k]) << (8 * k);
      out[x] = value | 0xFF000000u;
    }
  }
  return image;
}

QImage ReadXwdFile(const QString& path) {
  QFile dump(path);
  return dump.open(QIODevice::ReadOnly) ? ReadXwd(dump.readAll()) : QImage();
}

bool HaveDisplayTools(std::initializer_list<const char*> tools) {
  for (const char* tool : tools)
    if (QStandardPaths::findExecutable(tool).isEmpty()) return false;
  return true;
}

// Runs `script` under a virtual display of 1280 x 800 pixels with the program started in the
// background as $app (its settings in `folder`) and its window titled "Beatloom" up and painted;
// the script's own arguments follow as $1, $2 and so on. Waits at most ten seconds for the window.
// With `windowManager`, openbox manages the display from before the program starts.
void RunWithTheProgram(const QTemporaryDir& folder, const QString& script, const QStringList& arguments,
                       bool windowManager = false) {
  const QString whole = QString(windowManager ? "openbox >/dev/null 2>&1 & wm=$!; trap 'kill $wm' EXIT; sleep 1\n" : "") +
                        QStringLiteral(
                            "XDG_CONFIG_HOME=\"$0/config\" \"" BEATLOOM_APP "\" & app=$!\n"
                            "for i in $(seq 100); do xwd -silent -name Beatloom >/dev/null 2>&1 && break; sleep 0.1; done\n"
                            "sleep 1\n") +
                        script + QStringLiteral("\nstatus=$?; kill $app; wait $app; exit $status\n");
  QProcess run;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("QT_QPA_PLATFORM");
  run.setProcessEnvironment(environment);
  run.start("xvfb-run", QStringList{"-a", "-s", "-screen 0 1280x800x24", "sh", "-c", whole, folder.path()} + arguments);
  ASSERT_TRUE(run.waitForFinished(60000)) << "the program's window did not appear";
  ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
}

QString KeepPicture(const QImage& image, const QString& name) {
  const QString keep = QCoreApplication::applicationDirPath() + "/" + name;
  EXPECT_TRUE(image.save(keep));
  std::cout << "screenshot: " << keep.toStdString() << '\n';
  return keep;
}

// Starts the real program on a virtual display, waits for its window, and keeps a picture of it.
TEST(Smoke, TheProgramShowsItsMaximizedWindowUnderXvfb) {
  if (!HaveDisplayTools({"xvfb-run", "xwd"}))
    GTEST_SKIP() << "xvfb-run or xwd is missing (Debian packages xvfb and x11-apps): no smoke test on a display";
  TestApp();
  QTemporaryDir folder;
  const QString shot = folder.filePath("beatloom.xwd");
  RunWithTheProgram(folder, "xwd -silent -name Beatloom -out \"$1\"", {shot});

  const QImage image = ReadXwdFile(shot);
  ASSERT_FALSE(image.isNull());
  // The frame covers the whole display: nothing manages windows here, so nothing else maximizes it.
  EXPECT_EQ(image.size(), QSize(1280, 800));
  // A menu bar in light colours above the dark area of document windows.
  EXPECT_GT(qGray(image.pixel(640, 10)), qGray(image.pixel(640, 400)));
  KeepPicture(image, "beatloom-window.png");
}

// A user's keys and clicks on the real program: Ctrl+N right after the start (no window manager
// gives the focus here), then "Generate Rhythm" clicked on the bar opens its first form.
TEST(Smoke, CtrlNAndGenerateRhythmFromTheBarWorkUnderXvfb) {
  if (!HaveDisplayTools({"xvfb-run", "xwd", "xdotool"}))
    GTEST_SKIP() << "xvfb-run, xwd or xdotool is missing (Debian packages xvfb, x11-apps, xdotool): no clicks on a display";
  TestApp();
  QTemporaryDir folder;
  const QString frame = folder.filePath("frame.xwd"), form = folder.filePath("form.xwd");
  RunWithTheProgram(folder,
                    "xdotool key ctrl+n && sleep 0.5 && xwd -silent -name Beatloom -out \"$1\" &&\n"
                    "xdotool mousemove 30 8 click 1 &&\n"
                    "for i in $(seq 50); do xwd -silent -name 'Enter File Names' -out \"$2\" 2>/dev/null && exit 0; sleep 0.1; done\n"
                    "exit 1",
                    {frame, form});

  // The document window's empty client area, white over the grey area of document windows,
  // below the band of the result texts.
  const QImage window = ReadXwdFile(frame);
  ASSERT_FALSE(window.isNull());
  EXPECT_EQ(qGray(window.pixel(300, 400)), 255);
  EXPECT_EQ(window.pixel(300, 200), window.pixel(900, 100));
  EXPECT_LT(qGray(window.pixel(640, 600)), 255);
  const QImage names = ReadXwdFile(form);
  ASSERT_FALSE(names.isNull()) << "no \"Enter File Names\" form after a click on \"Generate Rhythm\"";
  EXPECT_GT(names.width(), 272);
  KeepPicture(names, "beatloom-rhythm-form103.png");
}

// The columns of the menu bar's rows (the top `rows` of the window) drawn in the highlight's
// blue, as first and last; {-1, -1} where there are none.
std::pair<int, int> HighlightedColumns(const QImage& window, int rows) {
  int first = -1, last = -1;
  for (int x = 0; x < window.width(); ++x) {
    int blue = 0;
    for (int y = 0; y < rows; ++y) {
      const QColor c = window.pixelColor(x, y);
      blue += c.blue() > c.red() + 60 && c.blue() > 120;
    }
    if (blue < rows / 3) continue;
    if (first < 0) first = x;
    last = x;
  }
  return {first, last};
}

// After Alt the first entry of the bar is drawn highlighted, and Right moves the highlight to
// the next one, on the program's own display with its own style.
TEST(Smoke, AltHighlightsTheFirstEntryAndRightMovesItUnderXvfb) {
  if (!HaveDisplayTools({"xvfb-run", "xwd", "xdotool"}))
    GTEST_SKIP() << "xvfb-run, xwd or xdotool is missing (Debian packages xvfb, x11-apps, xdotool): no keys on a display";
  TestApp();
  QTemporaryDir folder;
  const QString before = folder.filePath("before.xwd"), alt = folder.filePath("alt.xwd"),
                right = folder.filePath("right.xwd");
  RunWithTheProgram(folder,
                    "xwd -silent -name Beatloom -out \"$1\" &&\n"
                    "xdotool key alt && sleep 0.5 && xwd -silent -name Beatloom -out \"$2\" &&\n"
                    "xdotool key Right && sleep 0.5 && xwd -silent -name Beatloom -out \"$3\"",
                    {before, alt, right});
  const QImage plain = ReadXwdFile(before), first = ReadXwdFile(alt), second = ReadXwdFile(right);
  ASSERT_FALSE(plain.isNull() || first.isNull() || second.isNull());
  constexpr int kBarRows = 20;
  EXPECT_EQ(HighlightedColumns(plain, kBarRows), std::make_pair(-1, -1));
  const auto [firstStart, firstEnd] = HighlightedColumns(first, kBarRows);
  const auto [secondStart, secondEnd] = HighlightedColumns(second, kBarRows);
  EXPECT_GE(firstStart, 0);
  EXPECT_LT(firstStart, 20);
  EXPECT_GT(firstEnd, firstStart + 40);
  EXPECT_GE(secondStart, firstEnd - 2);
  EXPECT_GT(secondEnd, secondStart + 20);
  KeepPicture(first, "beatloom-menu-after-alt.png");
  KeepPicture(second, "beatloom-menu-after-alt-right.png");
}

// Restored from maximized under a window manager, the frame, its title bar and borders included,
// lies inside the screen.
TEST(Smoke, ARestoredFrameFitsTheScreenWithItsWindowManagersFrame) {
  if (!HaveDisplayTools({"xvfb-run", "xwd", "xdotool", "xwininfo", "openbox"}))
    GTEST_SKIP() << "xvfb-run, xwd, xdotool, xwininfo or openbox is missing (Debian packages xvfb, x11-apps, "
                    "xdotool, x11-utils, openbox): no window manager on a display";
  TestApp();
  QTemporaryDir folder;
  const QString shot = folder.filePath("restored.xwd"), frame = folder.filePath("frame.txt");
  // A double click on the title bar restores the maximized frame.
  RunWithTheProgram(folder,
                    "id=$(xdotool search --onlyvisible --name '^Beatloom$' | head -1) &&\n"
                    "y=$(xwininfo -id $id | sed -n 's/.*Absolute upper-left Y: *//p') &&\n"
                    "xdotool mousemove 640 $((y - 8)) click --repeat 2 --delay 80 1 && sleep 1.5 &&\n"
                    "xwininfo -id $id > \"$2\" && xprop -id $id _NET_FRAME_EXTENTS >> \"$2\" &&\n"
                    "xwd -silent -root -out \"$1\"",
                    {shot, frame}, true);
  QFile info(frame);
  ASSERT_TRUE(info.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(info.readAll());
  auto values = [&](const QString& field) {
    QList<int> found;
    for (const QString& line : text.split('\n'))
      if (line.trimmed().startsWith(field)) found << line.section(':', 1).trimmed().toInt();
    return found;
  };
  // The window's corner and size, and the frame's borders: left, right, top, bottom.
  const auto x = values("Absolute upper-left X"), y = values("Absolute upper-left Y");
  const auto width = values("Width"), height = values("Height");
  ASSERT_EQ(x.size(), 1);
  ASSERT_EQ(width.size(), 1);
  QList<int> border;
  for (const QString& value : text.section("_NET_FRAME_EXTENTS(CARDINAL) =", 1).section('\n', 0, 0).split(','))
    border << value.trimmed().toInt();
  ASSERT_EQ(border.size(), 4) << text.toStdString();
  // Restored: the window manager's frame is around the window now, its title bar at the top.
  ASSERT_GT(border[2], 0) << text.toStdString();
  // Inside the screen, whose whole area is available here.
  EXPECT_GE(x[0] - border[0], 0) << text.toStdString();
  EXPECT_GE(y[0] - border[2], 0) << text.toStdString();
  EXPECT_LE(x[0] + width[0] + border[1], 1280) << text.toStdString();
  EXPECT_LE(y[0] + height[0] + border[3], 800) << text.toStdString();
  const QImage image = ReadXwdFile(shot);
  ASSERT_FALSE(image.isNull());
  KeepPicture(image, "beatloom-restored.png");
}

}  // namespace
}  // namespace beatloom::test
