#include "app/help_window.h"

#include <QFileInfo>
#include <QShortcut>
#include <QUrl>

#include "host/qt/qt_text.h"
#include "resources/menu.h"

namespace beatloom {

HelpWindow::HelpWindow(QWidget& frame) : QTextBrowser(&frame) {
  setWindowFlags(Qt::Window);
  setWindowTitle(QStringLiteral("Beatloom Help"));
  setOpenExternalLinks(true);
  resize(720, 640);
  for (std::string_view keys : HelpWindowCloseKeys()) {
    auto* shortcut = new QShortcut(QKeySequence(ToQString(keys), QKeySequence::PortableText), this);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
  }
}

QString HelpWindow::DocumentPath() { return QStringLiteral(":/beatloom/beatloom.html"); }

bool HelpWindow::ShowContents() {
  const QString path = DocumentPath();
  if (!QFileInfo(path).isReadable() || !QFileInfo(path).isFile()) return false;
  setSource(QUrl(QStringLiteral("qrc") + path));
  show();
  raise();
  activateWindow();
  return true;
}

}  // namespace beatloom
