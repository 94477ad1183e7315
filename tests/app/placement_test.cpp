// Where the windows of the program go: nothing covers the result texts or the menu bar, and a
// restored frame is on the screen.

#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>

#include "app/help_window.h"
#include "app_fixture.h"
#include "qt_host/status_overlay.h"

namespace beatloom::test {
namespace {

// A document moved as high as it goes stays below the band, which is painted opaque in the
// window colour.
TEST(Placement, ResultTextsHaveAnOpaqueBandThatNoDocumentReaches) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  CMainFrame& frame = test.Frame();
  frame.OnCommand(kCmdNewDocument);
  QMdiSubWindow* document = frame.Documents().activeSubWindow();
  ASSERT_NE(document, nullptr);
  document->move(0, -500);
  QCoreApplication::processEvents();
  const StatusOverlay& surface = frame.Surface();
  const int bandBottom = surface.ClientArea().top() + surface.BandHeight();
  EXPECT_GE(document->mapTo(&frame, QPoint(0, 0)).y() + 500, bandBottom);
  EXPECT_GE(frame.Documents().viewport()->mapTo(&frame, QPoint(0, 0)).y(), bandBottom);

  test.host->DrawText(10, 10, "a result");
  const QImage picture = frame.grab().toImage();
  const QPoint inBand = surface.ClientArea().topLeft() + QPoint(surface.ClientArea().width() - 5, surface.BandHeight() - 3);
  EXPECT_EQ(picture.pixelColor(inBand), surface.palette().color(QPalette::Window));

  // A list that grows past the band makes it taller, to below its last line.
  for (int y = 0; y <= 400; y += 20) frame.Surface().Draw(QPoint(10, y), "a line");
  const int below = surface.ClientArea().top() + 400 + QFontMetrics(surface.font()).height();
  EXPECT_GE(surface.ClientArea().top() + surface.BandHeight(), below);
  EXPECT_GE(frame.Documents().viewport()->mapTo(&frame, QPoint(0, 0)).y(), below);
}

TEST(Placement, TheHelpWindowOpensBelowTheMenuBarAndARestoredFrameIsOnTheScreen) {
  AppUnderTest test;
  ASSERT_TRUE(test.Start());
  CMainFrame& frame = test.Frame();
  frame.OnCommand(kCmdHelpTopics);
  const QPoint barBottom = frame.menuBar()->mapToGlobal(QPoint(0, frame.menuBar()->height()));
  EXPECT_GE(frame.Help().frameGeometry().top(), barBottom.y());
  frame.Help().close();

  frame.showNormal();
  QCoreApplication::processEvents();
  const QRect screen = frame.screen()->availableGeometry();
  EXPECT_GE(frame.frameGeometry().top(), screen.top());
  EXPECT_GE(frame.frameGeometry().left(), screen.left());
}

}  // namespace
}  // namespace beatloom::test
