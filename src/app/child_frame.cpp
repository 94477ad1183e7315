#include "app/child_frame.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/info_line.h"
#include "app/playhead.h"
#include "app/time_scroll_bar.h"
#include "app/waveform_view.h"
#include "host/host.h"

namespace beatloom {

CChildFrame::CChildFrame(std::unique_ptr<CBeatloom2Doc> document, Host& host, OverviewThreads& reading)
    : document_(std::move(document)), host_(host) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowIcon(QApplication::windowIcon());
  if (document_->HasSound()) {
    setWindowTitle(QFileInfo(document_->PathName()).fileName());
    BuildSoundView(reading);
    return;
  }
  setWindowTitle(QString());
  auto* client = new QWidget;
  client->setBackgroundRole(QPalette::Base);
  client->setAutoFillBackground(true);
  setWidget(client);
  resize(600, 400);
}

CChildFrame::~CChildFrame() = default;

void CChildFrame::BuildSoundView(OverviewThreads& reading) {
  auto* client = new QWidget;
  client->setBackgroundRole(QPalette::Base);
  client->setAutoFillBackground(true);
  info_ = new InfoLine;
  auto* play = new QPushButton(tr("Play"));
  auto* stop = new QPushButton(tr("Stop"));
  for (QPushButton* button : {play, stop}) button->setFocusPolicy(Qt::NoFocus);
  auto* hint = new QLabel(tr("Zoom: Ctrl+wheel, + and -"));
  hint->setEnabled(false);
  waveform_ = new WaveformView(*document_, reading);
  waveform_->setAccessibleName(tr("Waveform"));
  waveform_->setAccessibleDescription(QFileInfo(document_->PathName()).fileName());
  scroll_ = new TimeScrollBar(*waveform_);
  scroll_->setAccessibleName(tr("Time"));
  play->setAccessibleName(tr("Play"));
  stop->setAccessibleName(tr("Stop"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(play);
  buttons->addWidget(stop);
  buttons->addStretch();
  buttons->addWidget(hint);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(4);
  layout->addWidget(info_);
  layout->addLayout(buttons);
  layout->addWidget(waveform_, 1);
  layout->addWidget(scroll_);
  client->setFocusProxy(waveform_);
  setWidget(client);

  playhead_ = new Playhead(*document_, host_, *waveform_, this);
  connect(play, &QPushButton::clicked, this, &CChildFrame::OnPlay);
  connect(stop, &QPushButton::clicked, this, &CChildFrame::OnStop);
  auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this);
  space->setContext(Qt::WidgetWithChildrenShortcut);
  connect(space, &QShortcut::activated, this, &CChildFrame::OnPlayOrStop);
  connect(waveform_, &WaveformView::Clicked, this, &CChildFrame::StartAt);
  connect(waveform_, &WaveformView::WholeFinished, this, &CChildFrame::ShowInfo);
  connect(waveform_, &WaveformView::VisibleChanged, scroll_, &TimeScrollBar::Sync);
  scroll_->Sync();
  ShowInfo();
  // A command that plays what it wrote opens its document while the sound plays.
  if (host_.PlayedSeconds(document_->Name())) playhead_->Follow();
}

void CChildFrame::ShowInfo() { info_->Show(*document_, waveform_->WholeJob()); }

void CChildFrame::OnPlay() {
  // The host plays one sound at a time, so another document's playhead stops.
  if (QMdiArea* area = mdiArea())
    for (QMdiSubWindow* window : area->subWindowList())
      if (auto* other = qobject_cast<CChildFrame*>(window); other && other != this && other->waveform_)
        other->playhead_->End();
  host_.PlayFrom(document_->Name(), playhead_->Start());
  if (document_->Sound().sampleRate > 0) playhead_->Follow();
}

void CChildFrame::OnPlayOrStop() {
  if (host_.PlayedSeconds(document_->Name()))
    OnStop();
  else
    OnPlay();
}

// While the sound plays it plays on from there; otherwise the playhead marks where Play starts.
void CChildFrame::StartAt(std::uint64_t frame) {
  playhead_->SetStart(frame);
  if (host_.PlayedSeconds(document_->Name())) {
    OnPlay();
    return;
  }
  playhead_->ShowStart();
}

void CChildFrame::OnStop() {
  host_.Stop();
  playhead_->End();
}

}  // namespace beatloom
