#include "app/main_frame.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWhatsThis>

#include "app/beatloom_app.h"
#include "app/document_area.h"
#include "app/file_drop.h"
#include "app/help_window.h"
#include "app/right_end_menu_style.h"
#include "qt_host/file_names.h"
#include "qt_host/qt_text.h"
#include "qt_host/status_overlay.h"
#include "program/command_table.h"
#include "resources/strings.h"

namespace beatloom {
namespace {

// "Add File" adds a line to the file list and "Create File" ends it; the other commands' texts
// are their own.
StatusOverlay::Start TextsOf(int command) {
  if (command == kCmdAddFile) return StatusOverlay::Start::AddsToList;
  if (command == kCmdCreateFile) return StatusOverlay::Start::EndsList;
  return StatusOverlay::Start::Own;
}

// An entry with the keys that do the same shown beside it. The keys are the frame's own
// shortcut; the entry's act only inside its open popup, so its name stays its text alone.
QAction* AddPopupEntry(QMenu& popup, const MenuItem& entry) {
  QAction* action = popup.addAction(ToQString(entry.text));
  if (!entry.keys.empty()) {
    action->setShortcut(QKeySequence(ToQString(entry.keys), QKeySequence::PortableText));
    action->setShortcutContext(Qt::WidgetShortcut);
  }
  return action;
}

QAction* FirstEntry(const QMenuBar& bar) {
  for (QAction* action : bar.actions())
    if (!action->isSeparator() && action->isEnabled() && action->isVisible()) return action;
  return nullptr;
}

// An entry after the bar's separator, at its right end.
bool AtRightEnd(const QMenuBar& bar, const QAction* entry) {
  const auto actions = bar.actions();
  const auto separator = std::find_if(actions.begin(), actions.end(), [](QAction* a) { return a->isSeparator(); });
  return std::find(separator, actions.end(), entry) != actions.end();
}

}  // namespace

CMainFrame::CMainFrame(CBeatloomApp& app, const HostFactory& makeHost) : app_(app) {
  // The commands' constants exist before any command can run.
  process_.shared.SetConstants();

  setWindowTitle(ToQString(kAppTitle));
  setWindowIcon(QApplication::windowIcon());
  setMaximumSize(kMaximizedSize);
  auto* documents = new DocumentArea(this);
  documents_ = documents;
  documents_->setWhatsThis(ToQString(kDocumentAreaHelp));
  setCentralWidget(documents_);
  surface_ = new StatusOverlay(this);
  documents->SetBand(surface_->BandHeight());
  connect(surface_, &StatusOverlay::BandChanged, documents, &DocumentArea::SetBand);
  help_ = new HelpWindow(*this);
  host_ = makeHost(*this, *surface_);

  BuildCommandTable();
  BuildMenuBar();
  AddShortcuts();
  new FileDrop(*this, [this](const QString& path) { app_.OpenDocumentFile(path); });
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::BuildCommandTable() {
  for (const Command& command : CoreCommands())
    handlers_[command.number] = [this, &command] {
      static_cast<DocumentArea*>(documents_)->DropHint();
      surface_->BeginCommand(TextsOf(command.number));
      command.run(*host_, process_);
      // The list is on view until the command that ends it has emptied it.
      if (TextsOf(command.number) == StatusOverlay::Start::EndsList && process_.shared.sequenceCount == 0)
        surface_->EndList();
      for (const std::string& written : files_.TakeCommitted()) app_.OpenDocumentFile(ToolkitName(written));
    };
  handlers_[kCmdQuit] = [this] { app_.OnQuit(); };
  handlers_[kCmdAbout] = [this] { app_.OnAbout(); };
  handlers_[kCmdNewDocument] = [this] { app_.OnFileNew(); };
  handlers_[kCmdOpenDocument] = [this] { app_.OnFileOpen(); };
  handlers_[kCmdHelpTopics] = [this] { OnHelpContents(); };
  // Help for the active window has no context of its own, so it is the contents too.
  handlers_[kCmdHelp] = [this] { OnHelpContents(); };
  handlers_[kCmdContextHelp] = [] { QWhatsThis::enterWhatsThisMode(); };
  handlers_[kCmdCascadeDocuments] = [this] { documents_->cascadeSubWindows(); };
  handlers_[kCmdTileDocuments] = [this] { documents_->tileSubWindows(); };
  handlers_[kCmdCloseAllDocuments] = [this] { documents_->closeAllSubWindows(); };
}

void CMainFrame::OnCommand(int command) {
  auto handler = handlers_.find(command);
  if (handler != handlers_.end()) handler->second();
}

void CMainFrame::BuildMenuBar() {
  // One bar, so that the arrows reach every entry and one Alt highlights one entry: the entries
  // for the right end follow a separator, which the bar's style puts them behind. The corner
  // stays free for a maximized document's buttons.
  QMenuBar& bar = *menuBar();
  bar.setStyle(new RightEndMenuStyle(&bar));
  bar.installEventFilter(this);
  bool separated = false;
  for (const MenuItem& item : MainMenuBar()) {
    if (item.rightEnd && !separated) separated = bar.addSeparator() != nullptr;
    AddEntry(bar, item);
  }
}

void CMainFrame::AddEntry(QMenuBar& bar, const MenuItem& item) {
  auto bind = [this](QAction* action, const MenuItem& entry) {
    action->setData(entry.command);
    action->setEnabled(!entry.grayed);
    action->setWhatsThis(ToQString(entry.whatsThis));
    QObject::connect(action, &QAction::triggered, this, [this, action, command = entry.command] {
      // In the help mode an entry tells what it does instead of doing it.
      if (QWhatsThis::inWhatsThisMode()) {
        QWhatsThis::leaveWhatsThisMode();
        QWhatsThis::showText(QCursor::pos(), action->whatsThis(), this);
        return;
      }
      OnCommand(command);
    });
  };
  if (!item.IsPopup()) {
    bind(bar.addAction(ToQString(item.text)), item);
    return;
  }
  QMenu* popup = bar.addMenu(ToQString(item.text));
  popup->menuAction()->setData(item.command);
  popup->menuAction()->setEnabled(!item.grayed);
  for (const MenuItem& entry : item.popup) {
    if (entry.IsSeparator())
      popup->addSeparator();
    else
      bind(AddPopupEntry(*popup, entry), entry);
  }
  if (item.list != MenuList::None)
    connect(popup, &QMenu::aboutToShow, this, [this, popup, list = item.list] { FillList(*popup, list); });
}

// A list's entries follow the popup's own, numbered for the keyboard, made afresh each time it
// opens: the open documents (the active one checked) or the recent files, newest first.
void CMainFrame::FillList(QMenu& popup, MenuList list) {
  for (QAction* action : popup.actions())
    if (action->property("listed").toBool()) delete action;
  auto add = [&popup](const QString& text) {
    QAction* action = popup.addAction(text);
    action->setProperty("listed", true);
    return action;
  };
  int number = 0;
  // An '&' of a title or a path is shown as itself, not as a mnemonic.
  auto numbered = [&number](QString text) {
    ++number;
    return (number < 10 ? QStringLiteral("&%1 ").arg(number) : QStringLiteral("%1 ").arg(number)) +
           text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  };
  if (list == MenuList::Documents) {
    for (QMdiSubWindow* window : documents_->subWindowList()) {
      const QString title = window->windowTitle().isEmpty() ? QStringLiteral("Untitled") : window->windowTitle();
      QAction* action = add(numbered(title));
      action->setCheckable(true);
      action->setChecked(window == documents_->activeSubWindow());
      connect(action, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(window)] {
        if (window) documents_->setActiveSubWindow(window);
      });
    }
  } else {
    for (const QString& path : app_.RecentFiles()) {
      QAction* action = add(numbered(path));
      connect(action, &QAction::triggered, this, [this, path] { app_.OpenRecentFile(path); });
    }
    // A list with entries ends with the one that empties it.
    if (number > 0) {
      popup.addSeparator()->setProperty("listed", true);
      QAction* clear = add(ToQString(kClearListText));
      clear->setWhatsThis(ToQString(kClearListWhatsThis));
      connect(clear, &QAction::triggered, this, [this] { app_.ClearRecentFiles(); });
    }
  }
  if (number == 0) add(ToQString(kEmptyListText))->setEnabled(false);
}

void CMainFrame::AddShortcuts() {
  for (const Shortcut& shortcut : MainShortcuts()) {
    auto* keys = new QShortcut(QKeySequence(ToQString(shortcut.keys), QKeySequence::PortableText), this);
    connect(keys, &QShortcut::activated, this, [this, command = shortcut.command] { OnCommand(command); });
  }
}

void CMainFrame::OnHelpContents() { help_->ShowContents(); }

// Left on the bar's first entry, or from its open popup, goes round past the entries at the
// right end, so that it never lands on Quit unasked: Quit is reached by moving Right onto it.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  auto* bar = qobject_cast<QMenuBar*>(watched);
  if (!wrapping_ && bar && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Left && bar->activeAction() &&
      bar->activeAction() == FirstEntry(*bar)) {
    wrapping_ = true;
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    do {
      QCoreApplication::sendEvent(bar, &left);
    } while (bar->activeAction() && bar->activeAction() != FirstEntry(*bar) && AtRightEnd(*bar, bar->activeAction()));
    wrapping_ = false;
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// The window manager places a restored frame some time after it says so, and tells its frame's
// size later still: the frame is checked a few times over the next half second.
void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  constexpr Qt::WindowStates kLarge = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
  if (!(change->oldState() & Qt::WindowMaximized) || (windowState() & kLarge)) return;
  for (const int ms : {0, 100, 250, 500}) QTimer::singleShot(ms, this, &CMainFrame::FitRestored);
}

void CMainFrame::FitRestored() {
  constexpr Qt::WindowStates kLarge = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
  if (!screen() || (windowState() & kLarge)) return;
  const QRect room = screen()->availableGeometry();
  const QRect frame = frameGeometry();
  if (room.contains(frame)) return;
  const QSize decoration = frame.size() - size();
  resize((room.size() - decoration).boundedTo(kMaximizedSize));
  // A move places the frame's corner.
  move(room.topLeft());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Documents are never modified, so nothing asks before they close.
  documents_->closeAllSubWindows();
  help_->close();
  event->accept();
  emit Closed();
}

}  // namespace beatloom
