#include "app/child_frame.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "app/info_line.h"
#include "app/time_scroll_bar.h"
#include "app/waveform_view.h"
#include "host/host.h"

namespace beatloom {
namespace {

constexpr int kPlayheadMs = 30;

}  // namespace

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
  scroll_ = new TimeScrollBar(*waveform_);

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

  playing_ = new QTimer(this);
  connect(playing_, &QTimer::timeout, this, &CChildFrame::FollowPlayhead);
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
  if (host_.PlayedSeconds(document_->Name())) playing_->start(kPlayheadMs);
}

void CChildFrame::ShowInfo() { info_->Show(*document_, waveform_->WholeJob()); }

void CChildFrame::OnPlay() {
  // The host plays one sound at a time, so another document's playhead stops.
  if (QMdiArea* area = mdiArea())
    for (QMdiSubWindow* window : area->subWindowList())
      if (auto* other = qobject_cast<CChildFrame*>(window); other && other != this && other->waveform_)
        other->EndPlayhead();
  host_.PlayFrom(document_->Name(), start_);
  if (document_->Sound().sampleRate > 0) playing_->start(kPlayheadMs);
}

void CChildFrame::OnPlayOrStop() {
  if (host_.PlayedSeconds(document_->Name()))
    OnStop();
  else
    OnPlay();
}

// While the sound plays it plays on from there; otherwise the playhead marks where Play starts.
void CChildFrame::StartAt(std::uint64_t frame) {
  start_ = frame;
  if (host_.PlayedSeconds(document_->Name())) {
    OnPlay();
    return;
  }
  waveform_->SetPlayhead(start_);
}

void CChildFrame::OnStop() {
  host_.Stop();
  EndPlayhead();
}

// The playhead is where the player is, and goes when it stops; past the frames in view, the
// view turns a page.
void CChildFrame::FollowPlayhead() {
  const std::optional<double> seconds = host_.PlayedSeconds(document_->Name());
  const double frames = seconds.value_or(0) * document_->Sound().sampleRate;
  if (!seconds || !(frames < static_cast<double>(waveform_->Frames()))) {
    EndPlayhead();
    return;
  }
  const auto frame = static_cast<std::uint64_t>(frames);
  const FrameSpan visible = waveform_->Visible();
  if (frame < visible.first || frame >= visible.end) waveform_->ScrollTo(frame);
  waveform_->SetPlayhead(frame);
}

void CChildFrame::EndPlayhead() {
  playing_->stop();
  waveform_->SetPlayhead(start_ > 0 ? std::optional(start_) : std::nullopt);
}

}  // namespace beatloom
