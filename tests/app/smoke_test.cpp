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

// Reads the true-colour window dumps that xwd writes (ZPixmap, 24 or 32 bits a pixel).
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

// Starts the real program on a virtual display, waits for its window, and keeps a picture of it.
TEST(Smoke, TheProgramShowsItsMaximizedWindowUnderXvfb) {
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty() || QStandardPaths::findExecutable("xwd").isEmpty())
    GTEST_SKIP() << "xvfb-run or xwd is missing (Debian packages xvfb and x11-apps): no smoke test on a display";
  TestApp();
  QTemporaryDir folder;
  const QString shot = folder.filePath("beatloom.xwd");
  // Waits up to ten seconds for the window titled "Beatloom", lets it paint, then takes it.
  const QString script = QStringLiteral(
      "XDG_CONFIG_HOME=\"$1/config\" \"$2\" & app=$!\n"
      "for i in $(seq 100); do xwd -silent -name Beatloom -out \"$3\" 2>/dev/null && break; sleep 0.1; done\n"
      "sleep 1; xwd -silent -name Beatloom -out \"$3\"; status=$?\n"
      "kill $app; wait $app; exit $status\n");
  QProcess run;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("QT_QPA_PLATFORM");
  run.setProcessEnvironment(environment);
  run.start("xvfb-run", {"-a", "-s", "-screen 0 1280x800x24", "sh", "-c", script, "sh", folder.path(),
                         BEATLOOM_APP, shot});
  ASSERT_TRUE(run.waitForFinished(60000)) << "the program's window did not appear";
  ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

  QFile dump(shot);
  ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
  const QImage image = ReadXwd(dump.readAll());
  ASSERT_FALSE(image.isNull());
  // The frame covers the whole display: nothing manages windows here, so nothing else maximizes it.
  EXPECT_EQ(image.size(), QSize(1280, 800));
  // A menu bar in light colours above the dark area of document windows.
  EXPECT_GT(qGray(image.pixel(640, 10)), qGray(image.pixel(640, 400)));
  const QString keep = QCoreApplication::applicationDirPath() + "/beatloom-window.png";
  EXPECT_TRUE(image.save(keep));
  std::cout << "screenshot: " << keep.toStdString() << '\n';
}

}  // namespace
}  // namespace beatloom::test
