#include "app/beatloom_app.h"

#include <algorithm>

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMdiArea>
#include <QScreen>
#include <QSettings>

#include "app/about_dlg.h"
#include "app/beatloom_doc.h"
#include "app/child_frame.h"
#include "app/settings_format.h"
#include "io/stream.h"
#include "qt_host/qt_text.h"
#include "qt_host/wav_file_dialog.h"
#include "resources/strings.h"

namespace beatloom {
CBeatloomApp::CBeatloomApp(CMainFrame::HostFactory makeHost) : makeHost_(std::move(makeHost)) {
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/beatloom/beatloom.png")));
}

CBeatloomApp::~CBeatloomApp() = default;

int CBeatloomApp::Main(const QStringList& arguments) {
  if (!InitInstance(arguments)) return 1;
  return Run();
}

bool CBeatloomApp::InitInstance(const QStringList& arguments) {
  // The settings store and the recent-file list kept there. The store's other values
  // ("Settings"/"PreviewPages" among them) stay as they are: nothing here uses them.
  settings_ = std::make_unique<QSettings>(SettingsFormat(), QSettings::UserScope,
                                          ToQString(kSettingsKey), ToQString(kAppTitle));
  recent_.Load(*settings_);

  // The main frame, whose construction sets the commands' constants.
  frame_ = std::make_unique<CMainFrame>(*this, makeHost_);
  QObject::connect(frame_.get(), &CMainFrame::Closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

  // Maximized whatever the start asked for. Where nothing maximizes windows (no window
  // manager), the frame still covers the screen; restored, its title bar is on the screen (a
  // move places the frame's corner, where a geometry would place the client area's).
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    frame_->move(screen->availableGeometry().topLeft());
    frame_->resize(screen->availableGeometry().size().boundedTo(CMainFrame::kMaximizedSize));
  }
  frame_->showMaximized();
  // Takes the keys at once, also where no window manager hands out the focus.
  frame_->activateWindow();
  frame_->repaint();
  // Every file named, each as a document in the order named. A file that cannot be read is named
  // with the reason, and the program goes on without it.
  for (const QString& path : arguments) OpenDocumentFile(path);
  return true;
}

int CBeatloomApp::Run() {
  const int status = QApplication::exec();
  ExitInstance();
  return status;
}

void CBeatloomApp::ExitInstance() {
  recent_.Save(*settings_);
  settings_->sync();
  if (settings_->status() != QSettings::NoError)
    frame_->WindowHost().Notice(std::string(kAppTitle),
                                "Cannot write the settings to '" + settings_->fileName().toStdString() + "'.");
}

bool CBeatloomApp::OpenDocumentFile(const QString& path) {
  if (!OpenDocument(path)) return false;
  recent_.Add(QFileInfo(path).absoluteFilePath());
  return true;
}

bool CBeatloomApp::OpenDocument(const QString& path) {
  // A file that has a window already is shown there, read again.
  if (CChildFrame* open = DocumentOf(path)) {
    frame_->Documents().setActiveSubWindow(open);
    try {
      open->Reload();
    } catch (const FileError& error) {
      frame_->WindowHost().Notice(std::string(kAppTitle), error.what());
      return false;
    }
    return true;
  }
  auto document = std::make_unique<CBeatloom2Doc>();
  try {
    document->OnOpenDocument(frame_->Disk(), path);
  } catch (const FileError& error) {
    frame_->WindowHost().Notice(std::string(kAppTitle), error.what());
    return false;
  }
  AddDocumentWindow(std::move(document));
  return true;
}

void CBeatloomApp::OpenRecentFile(const QString& path) {
  if (!OpenDocumentFile(path)) recent_.Remove(path);
}

void CBeatloomApp::OnFileOpen() {
  // The dialog starts in the folder of the file opened last.
  const QString folder = recent_.Entries().isEmpty() ? QString() : QFileInfo(recent_.Entries().front()).absolutePath();
  for (const QString& path : RunOpenSoundsDialog(frame_.get(), folder, QStringLiteral("Open Sound")))
    OpenDocumentFile(path);
}

CChildFrame* CBeatloomApp::DocumentOf(const QString& path) {
  // One file by every name it has: a link, a relative name, a name with "..".
  const QFileInfo wanted(path);
  const QString canonical = wanted.canonicalFilePath();
  for (QMdiSubWindow* window : frame_->Documents().subWindowList()) {
    auto* child = qobject_cast<CChildFrame*>(window);
    if (!child || !child->Document().HasSound()) continue;
    const QFileInfo open(child->Document().PathName());
    if (open.absoluteFilePath() == wanted.absoluteFilePath() ||
        (!canonical.isEmpty() && open.canonicalFilePath() == canonical))
      return child;
  }
  return nullptr;
}

void CBeatloomApp::OnFileNew() { AddDocumentWindow(std::make_unique<CBeatloom2Doc>()); }

void CBeatloomApp::AddDocumentWindow(std::unique_ptr<CBeatloom2Doc> document) {
  const bool sound = document->HasSound();
  auto* window = new CChildFrame(std::move(document), frame_->WindowHost(), reading_);
  frame_->Documents().addSubWindow(window);
  if (sound) Cascade(*window);
  window->show();
  frame_->Documents().setActiveSubWindow(window);
}

// Sound documents open one below the other, each a step down and right, in the area below the
// result texts; at the bottom the steps start again.
void CBeatloomApp::Cascade(CChildFrame& window) {
  constexpr QPoint kFirst(8, 8);
  constexpr int kStep = 28;
  constexpr QSize kLargest(760, 340);
  // Before the frame is shown (a file named at the start) its area has no size yet.
  const QSize area = frame_->isVisible() ? frame_->Documents().viewport()->size() : kLargest + QSize(1, 1) * 1000;
  const QSize size(std::clamp(area.width() - kFirst.x() - 4 * kStep, 360, kLargest.width()),
                   std::clamp(area.height() - kFirst.y() - 4 * kStep, 200, kLargest.height()));
  QPoint at = kFirst + QPoint(kStep, kStep) * cascaded_++;
  if (at.y() + size.height() > area.height() || at.x() + size.width() > area.width()) {
    cascaded_ = 1;
    at = kFirst;
  }
  window.setGeometry(QRect(at, size));
}

void CBeatloomApp::OnAbout() {
  CAboutDlg about;
  frame_->WindowHost().ShowModal(about);
}

// Ends the program as the frame's close box does, so that the same settings are written.
void CBeatloomApp::OnQuit() { frame_->close(); }

}  // namespace beatloom
