#include <QMainWindow>
#include <QTest>
#include <QTemporaryDir>

#include "host/qt/qt_host.h"
#include "host/qt/status_overlay.h"
#include "qt/qt_test_app.h"

namespace beatloom {
namespace {

bool IsWhite(QRgb pixel) { return qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255; }
bool IsDark(QRgb pixel) { return qGray(pixel) < 100; }

// The smallest rectangle holding every pixel of `image` inside `area` that `test` accepts.
template <typename Test>
QRect Bounds(const QImage& image, const QRect& area, Test test) {
  QRect bounds;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (test(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

struct StatusSurface : ::testing::Test {
  StatusSurface() {
    frame.setGeometry(120, 80, 640, 400);
    frame.show();
  }
  QMainWindow frame;
  StatusOverlay* overlay = new StatusOverlay(&frame);
  QtHost host{&frame, *overlay};
};

TEST_F(StatusSurface, TextsLandAtScreenPositionsOverEverythingAndStay) {
  // The central area arrives after the overlay, as the main frame sets it up.
  auto* central = new QWidget;
  central->setAutoFillBackground(true);
  central->setPalette(QPalette(Qt::red));
  frame.setCentralWidget(central);

  const QPoint origin = frame.mapToGlobal(QPoint(0, 0));
  host.DrawText(origin.x() + 30, origin.y() + 50, "Max Tempo = 120");
  host.DrawText(origin.x() + 30, origin.y() + 150, "ABCDEFGHIJKLMNOP");
  host.DrawText(origin.x() + 30, origin.y() + 150, "AB              ");
  frame.update();
  QCoreApplication::processEvents();
  const QImage image = frame.grab().toImage();

  // White behind black text, its top-left corner exactly at the position given.
  const QRect first = Bounds(image, QRect(0, 0, 640, 120), IsWhite);
  EXPECT_EQ(first.topLeft(), QPoint(30, 50));
  EXPECT_TRUE(Bounds(image, first, IsDark).isValid());

  // The later text's blanks painted over the middle of the earlier, longer one.
  const QFontMetrics metrics(overlay->font());
  const int ink = metrics.horizontalAdvance("AB");
  const int blanks = metrics.horizontalAdvance("AB              ");
  const QRect covered(30 + ink + 1, 150, blanks - ink - 2, metrics.height());
  EXPECT_FALSE(Bounds(image, covered, IsDark).isValid());
  EXPECT_TRUE(Bounds(image, QRect(30, 150, ink, metrics.height()), IsDark).isValid());
  EXPECT_EQ(overlay->Texts().size(), 3u);
}

TEST_F(StatusSurface, PlaybackReturnsAtOnceWhateverTheFile) {
  // A missing file, a file that is no sound, and the same beat twice (the second stops the
  // first). Without a sound device all of this is quiet; it never blocks or throws.
  QTemporaryDir folder;
  QFile notSound(folder.filePath("notes.wav"));
  ASSERT_TRUE(notSound.open(QIODevice::WriteOnly));
  notSound.write("not a riff file");
  notSound.close();
  const std::string beat = BEATLOOM_EXAMPLES_DIR "/beat.wav";
  for (const std::string& path : {folder.filePath("missing.wav").toStdString(),
                                  notSound.fileName().toStdString(), beat, beat})
    host.Play(path);
  QTest::qWait(200);
}

}  // namespace
}  // namespace beatloom
