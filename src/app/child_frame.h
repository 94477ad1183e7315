#pragma once

#include <memory>

#include <QMdiSubWindow>

#include "app/beatloom_doc.h"


namespace beatloom {

class Host;
class InfoLine;
class OverviewThreads;
class Playhead;
class TimeScrollBar;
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
  void StartAt(std::uint64_t frame);

  std::unique_ptr<CBeatloom2Doc> document_;
  Host& host_;
  WaveformView* waveform_ = nullptr;
  InfoLine* info_ = nullptr;
  TimeScrollBar* scroll_ = nullptr;
  Playhead* playhead_ = nullptr;
};

}  // namespace beatloom
