#pragma once

#include <memory>

#include <QMdiSubWindow>

#include "app/beatloom_doc.h"

class QLabel;
class QScrollBar;
class QTimer;

namespace beatloom {

class Host;
class OverviewThreads;
class WaveformView;

// A document window. For a sound: a line saying what it is, Play and Stop, its waveform and a
// scroll bar along time; for a new document, an empty client area in the window colour without
// a caption. It owns its document and goes away with it when closed.
class CChildFrame : public QMdiSubWindow {
  Q_OBJECT

 public:
  // Plays through `host` and reads its waveform on `reading`; both must outlive the window.
  CChildFrame(std::unique_ptr<CBeatloom2Doc> document, Host& host, OverviewThreads& reading);
  ~CChildFrame() override;

  CBeatloom2Doc& Document() { return *document_; }
  // Null for a new document.
  WaveformView* Waveform() { return waveform_; }

  // Plays from the frame last clicked, 0 until a click.
  void OnPlay();
  void OnStop();
  // Space: plays, or stops what plays.
  void OnPlayOrStop();

 private:
  void BuildSoundView(OverviewThreads& reading);
  void ShowInfo();
  void FollowPlayhead();
  void EndPlayhead();
  void StartAt(std::uint64_t frame);
  void SyncScrollBar();

  std::unique_ptr<CBeatloom2Doc> document_;
  Host& host_;
  WaveformView* waveform_ = nullptr;
  QLabel* info_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  // Scroll bar steps are this many frames, so that any length fits its range.
  std::uint64_t framesPerStep_ = 1;
  QTimer* playing_ = nullptr;
  std::uint64_t start_ = 0;
};

}  // namespace beatloom
