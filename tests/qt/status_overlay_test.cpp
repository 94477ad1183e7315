#include <QHelpEvent>
#include <QMainWindow>
#include <QPainter>
#include <QToolTip>
#include <QMessageBox>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QTemporaryDir>

#include "qt_host/qt_host.h"
#include "qt_host/status_overlay.h"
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
    frame.menuBar()->addMenu("Menu");
    frame.setGeometry(120, 80, 640, 400);
    frame.show();
  }
  // Where a text drawn at `client` lands in a picture of the frame.
  QPoint InFrame(QPoint client) const { return frame.centralWidget()->mapTo(&frame, client); }

  QMainWindow frame;
  StatusOverlay* overlay = new StatusOverlay(&frame);
  QtHost host{&frame, *overlay};
};

TEST_F(StatusSurface, TextsLandAtClientPositionsOverEverything) {
  // The central area arrives after the overlay, as the main frame sets it up.
  auto* central = new QWidget;
  central->setAutoFillBackground(true);
  central->setPalette(QPalette(Qt::red));
  frame.setCentralWidget(central);
  QCoreApplication::processEvents();

  host.DrawText(30, 50, "Max Tempo = 120");
  host.DrawText(30, 150, "ABCDEFGHIJKLMNOP");
  host.DrawText(30, 150, "AB              ");
  const QImage image = frame.grab().toImage();

  // White behind black text, its top-left corner exactly at the position given, counted from
  // the client area below the menu bar.
  const QPoint first = InFrame(QPoint(30, 50));
  ASSERT_GT(first.y(), 50);
  const QRect white = Bounds(image, QRect(QPoint(0, 0), QPoint(639, first.y() + 40)), IsWhite);
  EXPECT_EQ(white.topLeft(), first);
  EXPECT_TRUE(Bounds(image, white, IsDark).isValid());

  // The later text's blanks painted over the middle of the earlier, longer one.
  const QFontMetrics metrics(overlay->font());
  const int ink = metrics.horizontalAdvance("AB");
  const int blanks = metrics.horizontalAdvance("AB              ");
  const QPoint second = InFrame(QPoint(30, 150));
  const QRect covered(second + QPoint(ink + 1, 0), QSize(blanks - ink - 2, metrics.height()));
  EXPECT_FALSE(Bounds(image, covered, IsDark).isValid());
  EXPECT_TRUE(Bounds(image, QRect(second, QSize(ink, metrics.height())), IsDark).isValid());
  EXPECT_EQ(overlay->Texts().size(), 3u);
}

// A command's texts replace those of the command before; the file list stays until the command
// that ends it has emptied it.
TEST_F(StatusSurface, EachCommandReplacesTheTextsOfTheOneBefore) {
  using Start = StatusOverlay::Start;
  auto shown = [&] {
    QStringList texts;
    for (const auto& text : overlay->Texts()) texts << text.text;
    return texts;
  };
  const struct {
    Start start;
    QStringList drawn, after;
    bool endList = false;
  } steps[] = {
      {Start::Own, {"File created.l.", "File created."}, {"File created.l.", "File created."}},
      {Start::AddsToList, {"a.wav"}, {"a.wav"}},
      {Start::Own, {"Process finished."}, {"a.wav", "Process finished."}},
      {Start::AddsToList, {"b.wav"}, {"a.wav", "b.wav"}},
      {Start::Own, {}, {"a.wav", "b.wav"}},
      // Cancelled in its save dialog: the list stays for another try.
      {Start::EndsList, {}, {"a.wav", "b.wav"}},
      {Start::EndsList, {"Process complete."}, {"Process complete."}, true},
      {Start::Own, {}, {}},
  };
  for (const auto& step : steps) {
    overlay->BeginCommand(step.start);
    for (const QString& text : step.drawn) host.DrawText(5, 65, text.toStdString());
    if (step.endList) overlay->EndList();
    EXPECT_EQ(shown(), step.after) << step.after.join(", ").toStdString();
  }
}

// While the file list stands, another command's texts go below it, never over its names.
TEST_F(StatusSurface, ACommandsTextsGoBelowTheStandingList) {
  using Start = StatusOverlay::Start;
  const QFontMetrics metrics(overlay->font());
  auto place = [&](const StatusOverlay::Text& text) {
    return QRect(text.client, QSize(metrics.horizontalAdvance(text.text), metrics.height()));
  };
  for (int y : {65, 85, 105}) {
    overlay->BeginCommand(Start::AddsToList);
    host.DrawText(10, y, "/music/take" + std::to_string(y) + ".wav");
  }
  overlay->BeginCommand(Start::Own);
  host.DrawText(50, 50, "Processing. Please wait...");
  host.DrawText(50, 70, "12 transitions occurred.");
  const auto& texts = overlay->Texts();
  ASSERT_EQ(texts.size(), 5u);
  for (std::size_t own = 3; own < texts.size(); ++own)
    for (std::size_t listed = 0; listed < 3; ++listed) {
      EXPECT_FALSE(place(texts[own]).intersects(place(texts[listed])));
      EXPECT_GT(texts[own].client.y(), texts[listed].client.y());
    }
  // As far apart as they were asked to be, and read in that order.
  EXPECT_EQ(texts[4].client.y() - texts[3].client.y(), 20);
  EXPECT_EQ(overlay->Lines(), (QStringList{"/music/take65.wav", "/music/take85.wav", "/music/take105.wav",
                                           "Processing. Please wait...", "12 transitions occurred."}));
  // Once the list is gone, texts land where they ask again.
  overlay->EndList();
  overlay->BeginCommand(Start::Own);
  host.DrawText(50, 50, "Process finished.");
  EXPECT_EQ(overlay->Texts().back().client, QPoint(50, 50));
}

// A name wider than the band is shortened in its middle, its file name kept whole, inside the
// band; the whole name is its tooltip and what assistive technology reads.
TEST_F(StatusSurface, ALongNameIsShortenedInTheMiddleWithTheWholeNameInItsTooltip) {
  auto* central = new QWidget;
  frame.setCentralWidget(central);
  QCoreApplication::processEvents();
  const std::string folder(400, 'f');
  const std::string whole = "/" + folder + "/final-take.wav";
  host.DrawText(10, 65, whole);
  QCoreApplication::processEvents();
  const QImage image = frame.grab().toImage();
  const QFontMetrics metrics(overlay->font());
  const QPoint at = InFrame(QPoint(10, 65));
  const QRect row(QPoint(0, at.y()), QSize(image.width(), metrics.height()));
  const QRect ink = Bounds(image, row, IsDark);
  ASSERT_TRUE(ink.isValid());
  EXPECT_LT(ink.right(), image.width() - 1);
  // The file name's own width of ink at the end: the end is not cut.
  const QRect end(QPoint(ink.right() - metrics.horizontalAdvance("final-take.wav") + 1, at.y()),
                  QSize(metrics.horizontalAdvance("final-take.wav"), metrics.height()));
  QImage expected(end.size(), QImage::Format_RGB32);
  expected.fill(Qt::white);
  {
    QPainter painter(&expected);
    painter.setFont(overlay->font());
    painter.setPen(Qt::black);
    painter.drawText(0, metrics.ascent(), "final-take.wav");
  }
  EXPECT_EQ(Bounds(image, end, IsDark).width(), Bounds(expected, expected.rect(), IsDark).width());

  QHelpEvent help(QEvent::ToolTip, at + QPoint(20, metrics.height() / 2), frame.mapToGlobal(at + QPoint(20, 5)));
  QCoreApplication::sendEvent(&frame, &help);
  EXPECT_EQ(QToolTip::text().toStdString(), whole);
  EXPECT_EQ(overlay->Lines(), QStringList{QString::fromStdString(whole)});
  QToolTip::hideText();
}

// Trailing blanks cover what lies under them in the band's colour: no white box of their own.
TEST_F(StatusSurface, TrailingBlanksAreNoBox) {
  auto* central = new QWidget;
  frame.setCentralWidget(central);
  QCoreApplication::processEvents();
  host.DrawText(30, 50, "Process Cancelled.          ");
  QCoreApplication::processEvents();
  const QImage image = frame.grab().toImage();
  const QFontMetrics metrics(overlay->font());
  const QPoint at = InFrame(QPoint(30, 50));
  const QRect white = Bounds(image, QRect(at, QSize(image.width() - at.x(), metrics.height())), IsWhite);
  EXPECT_LE(white.width(), metrics.horizontalAdvance("Process Cancelled.") + 1);
  EXPECT_EQ(overlay->Lines(), QStringList{"Process Cancelled."});
}

// The texts stay painted inside the client area, above document windows, whatever happens to
// the frame.
TEST_F(StatusSurface, TextsStayInTheClientAreaThroughMoveResizeRestoreAndMaximize) {
  auto* documents = new QMdiArea;
  frame.setCentralWidget(documents);
  auto* document = documents->addSubWindow(new QWidget);
  document->setGeometry(0, 0, 400, 300);
  document->show();
  QCoreApplication::processEvents();
  host.DrawText(20, 70, "120.0 is maximum BPM without truncation.");
  host.DrawText(20, 120, "File created.");

  const QFontMetrics metrics(overlay->font());
  auto painted = [&](const char* after) {
    QCoreApplication::processEvents();
    const QImage image = frame.grab().toImage();
    for (const auto& text : overlay->Texts()) {
      const QRect place(InFrame(text.client), QSize(metrics.horizontalAdvance(text.text), metrics.height()));
      ASSERT_TRUE(image.rect().contains(place)) << after;
      EXPECT_TRUE(Bounds(image, place, IsDark).isValid()) << text.text.toStdString() << " after " << after;
      EXPECT_TRUE(IsWhite(image.pixel(place.topLeft()))) << text.text.toStdString() << " after " << after;
    }
  };
  painted("drawing");
  frame.move(300, 200);
  painted("a move");
  frame.resize(500, 300);
  painted("a resize");
  frame.showMaximized();
  painted("maximizing");
  frame.showMinimized();
  frame.showNormal();
  painted("restoring");
  frame.showMaximized();
  painted("maximizing again");
}

// With no sound server (its address names nothing), playing a missing file, a file that is no
// sound and the same beat twice never blocks or throws; the user is told once that no sound
// can be played. The sound library reads the address at its first use in this test's process.
TEST_F(StatusSurface, WithoutSoundOutputPlaybackSaysSoOnceAndReturns) {
  QTemporaryDir folder;
  qputenv("PULSE_SERVER", ("unix:" + folder.filePath("no-server")).toLocal8Bit());
  QFile notSound(folder.filePath("notes.wav"));
  ASSERT_TRUE(notSound.open(QIODevice::WriteOnly));
  notSound.write("not a riff file");
  notSound.close();

  QStringList notices;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      notices << box->windowTitle() + ": " + box->text();
      box->accept();
    }
  });
  answer.start(10);
  const std::string beat = BEATLOOM_EXAMPLES_DIR "/beat.wav";
  for (const std::string& path : {folder.filePath("missing.wav").toStdString(),
                                  notSound.fileName().toStdString(), beat, beat})
    host.Play(path);
  EXPECT_EQ(notices, QStringList{"Beatloom: No sound output is available; the file was written."});
}

}  // namespace
}  // namespace beatloom
