#include "app/child_frame.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/info_line.h"
#include "app/playhead.h"
#include "app/thread_wake.h"
#include "app/time_axis.h"
#include "app/time_scroll_bar.h"
#include "app/waveform_view.h"
#include "host/host.h"
#include "io/stream.h"
#include "overview/overview_threads.h"
#include "overview/sound_count.h"

namespace beatloom {

CChildFrame::CChildFrame(std::unique_ptr<CBeatloom2Doc> document, Host& host, OverviewThreads& reading)
    : document_(std::move(document)), host_(host), reading_(reading) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowIcon(QApplication::windowIcon());
  if (document_->HasSound()) {
    setWindowTitle(QFileInfo(document_->PathName()).fileName());
    BuildSoundView();
    // A write of the file comes as several reports (a replace, then its rename); they are
    // taken together once they have settled.
    watcher_ = new QFileSystemWatcher(this);
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(150);
    connect(settle_, &QTimer::timeout, this, &CChildFrame::FileChanged);
    connect(watcher_, &QFileSystemWatcher::fileChanged, settle_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
    Watch();
    return;
  }
  setWindowTitle(QString());
  auto* client = new QWidget;
  client->setBackgroundRole(QPalette::Base);
  client->setAutoFillBackground(true);
  setWidget(client);
  resize(600, 400);
}

CChildFrame::~CChildFrame() {
  // A count under way goes on to its next block, and reports to no one.
  if (document_->HasSound()) document_->Count()->Cancel();
}

// The file itself, and its folder to see it come back once it is gone.
void CChildFrame::Watch() {
  const QFileInfo file(document_->PathName());
  if (!watcher_->files().contains(file.absoluteFilePath()) && file.exists()) watcher_->addPath(file.absoluteFilePath());
  if (!watcher_->directories().contains(file.absolutePath())) watcher_->addPath(file.absolutePath());
}

void CChildFrame::FileChanged() {
  const QFileInfo file(document_->PathName());
  if (!file.exists()) {
    if (there_) ShowGone(tr("the file is gone"));
  } else if (!there_ || file.lastModified() != document_->Modified() || file.size() != document_->Size()) {
    try {
      Reload();
    } catch (const FileError&) {
      // The window says why; the file is read again at its next change.
    }
  }
  Watch();
}

void CChildFrame::ShowGone(const QString& why) {
  there_ = false;
  if (host_.PlayedSeconds(document_->Name())) OnStop();
  play_->setEnabled(false);
  info_->ShowGone(*document_, why);
}

void CChildFrame::Reload() {
  auto reread = std::make_unique<CBeatloom2Doc>();
  try {
    reread->OnOpenDocument(document_->Files(), document_->PathName());
  } catch (const FileError& error) {
    ShowGone(QString::fromStdString(error.reason()));
    throw;
  }
  if (host_.PlayedSeconds(document_->Name())) OnStop();
  document_->Count()->Cancel();
  // The view reads the document it was made for, so it goes before the document does.
  QWidget* old = widget();
  setWidget(nullptr);
  delete old;
  delete playhead_;
  playhead_ = nullptr;
  waveform_ = nullptr;
  scroll_ = nullptr;
  pending_ = nullptr;
  document_ = std::move(reread);
  there_ = true;
  BuildSoundView();
}

void CChildFrame::BuildSoundView() {
  auto* client = new QWidget;
  client->setBackgroundRole(QPalette::Base);
  client->setAutoFillBackground(true);
  info_ = new InfoLine;
  auto* play = play_ = new QPushButton(tr("Play"));
  auto* stop = new QPushButton(tr("Stop"));
  for (QPushButton* button : {play, stop}) button->setFocusPolicy(Qt::NoFocus);
  clock_ = new QLabel(ClockTime(0));
  clock_->setAccessibleName(tr("Playhead time"));
  clock_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* hint = new QLabel(tr("Zoom: Ctrl+wheel, + and -"));
  hint->setEnabled(false);
  play->setAccessibleName(tr("Play"));
  stop->setAccessibleName(tr("Stop"));
  info_->setWhatsThis(tr("The file's name, format, channels, rate, duration and peak."));
  play->setWhatsThis(tr("Plays the file from where the playhead was set (Space)."));
  stop->setWhatsThis(tr("Stops playing (Space)."));
  clock_->setWhatsThis(tr("Where the playhead is, in minutes, seconds and milliseconds."));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(play);
  buttons->addWidget(stop);
  buttons->addSpacing(12);
  buttons->addWidget(clock_);
  buttons->addStretch();
  buttons->addWidget(hint);
  layout_ = new QVBoxLayout(client);
  layout_->setContentsMargins(6, 4, 6, 4);
  layout_->setSpacing(4);
  layout_->addWidget(info_);
  layout_->addLayout(buttons);
  setWidget(client);

  connect(play, &QPushButton::clicked, this, &CChildFrame::OnPlay);
  connect(stop, &QPushButton::clicked, this, &CChildFrame::OnStop);
  auto* space = new QShortcut(QKeySequence(Qt::Key_Space), client);
  space->setContext(Qt::WidgetWithChildrenShortcut);
  connect(space, &QShortcut::activated, this, &CChildFrame::OnPlayOrStop);
  if (document_->Counted()) {
    BuildWaveform();
  } else {
    // The frames are counted off this thread; the window answers and plays meanwhile.
    pending_ = new QLabel(tr("Reading the sound..."));
    pending_->setAlignment(Qt::AlignCenter);
    pending_->setEnabled(false);
    pending_->setFocusPolicy(Qt::StrongFocus);
    layout_->addWidget(pending_, 1);
    client->setFocusProxy(pending_);
    counted_ = std::make_unique<ThreadWake>(*this, [this] { CountEnded(); });
    const std::shared_ptr<SoundCount>& count = document_->Count();
    count->ReportTo(counted_->Waker());
    if (count->Finished())
      CountEnded();
    else
      reading_.Start(count);
  }
  ShowInfo();
}

void CChildFrame::CountEnded() {
  if (!pending_ || !document_->Count()->Finished()) return;
  if (document_->Counted()) {
    const bool focused = pending_->hasFocus();
    delete pending_;
    pending_ = nullptr;
    BuildWaveform();
    if (focused) waveform_->setFocus();
  } else {
    // The info line says why.
    pending_->clear();
    play_->setEnabled(false);
  }
  ShowInfo();
}

void CChildFrame::BuildWaveform() {
  waveform_ = new WaveformView(*document_, reading_);
  waveform_->setAccessibleName(tr("Waveform"));
  waveform_->setAccessibleDescription(QFileInfo(document_->PathName()).fileName());
  scroll_ = new TimeScrollBar(*waveform_);
  scroll_->setAccessibleName(tr("Time"));
  waveform_->setWhatsThis(tr("The waveform, a lane a channel: a click sets where Play starts; Ctrl+wheel, + and - "
                             "zoom, the wheel and the arrow keys move along time."));
  layout_->addWidget(waveform_, 1);
  layout_->addWidget(scroll_);
  widget()->setFocusProxy(waveform_);

  playhead_ = new Playhead(*document_, host_, *waveform_, this);
  connect(playhead_, &Playhead::Moved, clock_, [this](std::uint64_t frame) {
    const double rate = document_->Sound().sampleRate;
    clock_->setText(ClockTime(rate > 0 ? static_cast<double>(frame) / rate : 0.0));
  });
  connect(waveform_, &WaveformView::Clicked, this, &CChildFrame::StartAt);
  connect(waveform_, &WaveformView::WholeFinished, this, &CChildFrame::ShowInfo);
  connect(waveform_, &WaveformView::VisibleChanged, scroll_, &TimeScrollBar::Sync);
  scroll_->Sync();
  // A command that plays what it wrote opens its document while the sound plays; a sound played
  // while its frames were counted plays on.
  if (host_.PlayedSeconds(document_->Name())) playhead_->Follow();
}

void CChildFrame::ShowInfo() { info_->Show(*document_, waveform_ ? &waveform_->WholeJob() : nullptr); }

void CChildFrame::OnPlay() {
  if (!there_ || !play_->isEnabled()) return;
  // The host plays one sound at a time, so another document's playhead stops.
  if (QMdiArea* area = mdiArea())
    for (QMdiSubWindow* window : area->subWindowList())
      if (auto* other = qobject_cast<CChildFrame*>(window); other && other != this && other->waveform_)
        other->playhead_->End();
  // Until the frames are counted the sound plays from its start, the playhead still to come.
  host_.PlayFrom(document_->Name(), playhead_ ? playhead_->Start() : 0);
  if (playhead_ && document_->Sound().sampleRate > 0) playhead_->Follow();
}

// Asking the host also covers a sound that a command started rather than this window.
void CChildFrame::OnPlayOrStop() {
  if (host_.PlayedSeconds(document_->Name()))
    OnStop();
  else
    OnPlay();
}

// While the sound plays it plays on from there; otherwise the playhead marks where Play starts.
void CChildFrame::StartAt(std::uint64_t frame) {
  // Must come before OnPlay, which reads the start frame back from the playhead.
  playhead_->SetStart(frame);
  if (host_.PlayedSeconds(document_->Name())) {
    OnPlay();
    return;
  }
  playhead_->ShowStart();
}

void CChildFrame::OnStop() {
  host_.Stop();
  if (playhead_) playhead_->End();
}

}  // namespace beatloom
