#pragma once

#include <memory>

#include <QStringList>

#include "app/main_frame.h"
#include "app/recent_file_list.h"
#include "overview/overview_threads.h"

class QSettings;

namespace beatloom {

class CBeatloom2Doc;
class CChildFrame;

// The application: start-up, the message loop and the normal end, the recent-file list, and
// the commands that belong to the application rather than to the frame.
class CBeatloomApp {
 public:
  explicit CBeatloomApp(CMainFrame::HostFactory makeHost);
  ~CBeatloomApp();

  // The whole run for the program's arguments (without the program's name): the exit status.
  int Main(const QStringList& arguments);
  // Start-up; false when a step failed, after the user was told why.
  bool InitInstance(const QStringList& arguments);
  // The message loop, then the normal end's work unless Quit ended the loop.
  int Run();

  // Opens the sound file at `path` in a new document window, or reads it again in its window and
  // brings that to the front when it has one; false, after a notice naming the file and the
  // reason, when it cannot be read.
  bool OpenDocument(const QString& path);
  // The same for a file the user named (the command line, a drop, the recent files) or a command
  // wrote, which becomes the newest of the recent files.
  bool OpenDocumentFile(const QString& path);
  const QStringList& RecentFiles() const { return recent_.Entries(); }
  // An entry of Recent Files: opened as a file the user named, or, when it no longer opens,
  // taken off the list after the notice of why.
  void OpenRecentFile(const QString& path);
  void ClearRecentFiles() { recent_.Clear(); }
  void OnFileNew();
  // "Open Sound...": the files chosen, each in a document window, in the order chosen.
  void OnFileOpen();
  void OnAbout();
  void OnQuit();

  CMainFrame& MainFrame() { return *frame_; }

 private:
  void AddDocumentWindow(std::unique_ptr<CBeatloom2Doc> document);
  // The window of the sound file at `path`, if one is open.
  CChildFrame* DocumentOf(const QString& path);
  void Cascade(CChildFrame& window);
  void ExitInstance();

  CMainFrame::HostFactory makeHost_;
  // Made before the frame and stopped after it, so after every document window.
  OverviewThreads reading_;
  std::unique_ptr<QSettings> settings_;
  RecentFileList recent_;
  std::unique_ptr<CMainFrame> frame_;
  int cascaded_ = 0;  // sound documents placed since the steps last started at the top
};

}  // namespace beatloom
