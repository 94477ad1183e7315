#pragma once

#include <memory>

#include <QMdiSubWindow>

#include "app/beatloom_doc.h"

class QFileSystemWatcher;
class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace beatloom {

class Host;
class InfoLine;
class OverviewThreads;
class Playhead;
class ThreadWake;
class TimeScrollBar;
class WaveformView;

// A document window. For a sound: a line saying what it is, Play and Stop, and once the sound's
// frames are counted its waveform and a scroll bar along time; for a new document, an empty
// client area in the window colour without a caption. It owns its document and goes away with
// it when closed. A sound's window watches its file: it reads the file again when it changes,
// and says so when it is gone.
class CChildFrame : public QMdiSubWindow {
  Q_OBJECT

 public:
  // Plays through `host` and reads its waveform on `reading`; both must outlive the window.
  CChildFrame(std::unique_ptr<CBeatloom2Doc> document, Host& host, OverviewThreads& reading);
  ~CChildFrame() override;

  CBeatloom2Doc& Document() { return *document_; }
  // Null for a new document, and until the sound's frames are counted.
  WaveformView* Waveform() { return waveform_; }
  // Whether the document's file is where it was opened from; Play is disabled while it is not.
  bool FileIsThere() const { return there_; }

  // Reads the sound's file again and shows it from its start; throws FileError, after the
  // window has said why, when the file can no longer be read.
  void Reload();

  // Plays from the frame last clicked, 0 until a click.
  void OnPlay();
  void OnStop();
  // Space: plays, or stops what plays.
  void OnPlayOrStop();

 private:
  void BuildSoundView();
  void BuildWaveform();
  // The count of the frames has ended: the waveform comes, or the info line says why not.
  void CountEnded();
  void ShowInfo();
  void StartAt(std::uint64_t frame);
  // What the watcher saw, once its reports of one change have all come in.
  void FileChanged();
  void Watch();
  void ShowGone(const QString& why);

  std::unique_ptr<CBeatloom2Doc> document_;
  Host& host_;
  OverviewThreads& reading_;
  QVBoxLayout* layout_ = nullptr;
  // Where the waveform comes once the frames are counted.
  QLabel* pending_ = nullptr;
  std::unique_ptr<ThreadWake> counted_;
  WaveformView* waveform_ = nullptr;
  InfoLine* info_ = nullptr;
  TimeScrollBar* scroll_ = nullptr;
  Playhead* playhead_ = nullptr;
  QPushButton* play_ = nullptr;
  // Where the playhead is, as a clock reads it.
  QLabel* clock_ = nullptr;
  QFileSystemWatcher* watcher_ = nullptr;
  QTimer* settle_ = nullptr;
  bool there_ = true;
};

}  // namespace beatloom
