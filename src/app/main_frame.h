#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QMainWindow>

#include "io/asking_file_system.h"
#include "io/file_system.h"
#include "io/recording_file_system.h"
#include "host/host.h"
#include "program/process.h"
#include "resources/menu.h"

class QMdiArea;
class QMenu;
class QMenuBar;

namespace beatloom {

class CBeatloomApp;
class HelpWindow;
class StatusOverlay;

// The main frame: the menu bar and shortcuts of resource 128 over an area of document windows.
// Every command, from the bar, a shortcut or an active document window, goes through its one
// command table.
class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  // Makes the host the commands run with, over the frame and its status surface: the window host
  // in the program, a scripted one in tests.
  using HostFactory = std::function<std::unique_ptr<Host>(QWidget& frame, StatusOverlay& surface)>;

  static constexpr QSize kMaximizedSize{3000, 2000};

  CMainFrame(CBeatloomApp& app, const HostFactory& makeHost);
  ~CMainFrame() override;

  // Runs the handler of `command`; a command without one does nothing.
  void OnCommand(int command);

  QMdiArea& Documents() { return *documents_; }
  Host& WindowHost() { return *host_; }
  Process& State() { return process_; }
  // The disk, shared with whatever reads it after the frame is gone.
  std::shared_ptr<FileSystem> Disk() { return disk_; }
  HelpWindow& Help() { return *help_; }
  StatusOverlay& Surface() { return *surface_; }

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildCommandTable();
  void BuildMenuBar();
  void AddEntry(QMenuBar& bar, const MenuItem& item);
  void FillList(QMenu& popup, MenuList list);
  void AddShortcuts();
  void OnHelpContents();
  // A frame restored from maximized is brought inside the screen's available area, its window
  // manager's frame included, once the window manager has placed it.
  void FitRestored();

  CBeatloomApp& app_;
  std::shared_ptr<DiskFileSystem> disk_ = std::make_shared<DiskFileSystem>();
  // Nothing is replaced unasked.
  AskingFileSystem asking_{*disk_, [this](const std::string& name) { return host_->MayReplace(name); }};
  // Tells what each command wrote, to open it as a document.
  RecordingFileSystem files_{asking_};
  Process process_{files_};
  std::unique_ptr<Host> host_;
  QMdiArea* documents_;
  StatusOverlay* surface_;
  HelpWindow* help_;
  std::map<int, std::function<void()>> handlers_;
  bool wrapping_ = false;  // Left goes round the bar's end
};

}  // namespace beatloom
