#include "app/child_frame.h"

#include <algorithm>
#include <climits>

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/waveform_view.h"
#include "host/host.h"

namespace beatloom {
namespace {

constexpr int kPlayheadMs = 30;

// The largest magnitude of the values, -32768 counting as 32768; none until the overview is done.
std::optional<int> PeakOf(const Overview& whole) {
  int peak = 0;
  for (int channel = 0; channel < whole.Channels(); ++channel) {
    const std::optional<Peak> all = whole.PeakOver({0, whole.Frames()}, channel);
    if (!all) return std::nullopt;
    peak = std::max({peak, int{all->max}, -int{all->min}});
  }
  return peak;
}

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
  info_ = new QLabel;
  info_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* play = new QPushButton(tr("Play"));
  auto* stop = new QPushButton(tr("Stop"));
  for (QPushButton* button : {play, stop}) button->setFocusPolicy(Qt::NoFocus);
  auto* hint = new QLabel(tr("Zoom: Ctrl+wheel, + and -"));
  hint->setEnabled(false);
  waveform_ = new WaveformView(*document_, reading);
  scroll_ = new QScrollBar(Qt::Horizontal);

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
  connect(waveform_, &WaveformView::WholeFinished, this, &CChildFrame::ShowInfo);
  connect(waveform_, &WaveformView::VisibleChanged, this, &CChildFrame::SyncScrollBar);
  framesPerStep_ = waveform_->Frames() / INT_MAX + 1;
  connect(scroll_, &QScrollBar::valueChanged, this,
          [this](int value) { waveform_->ScrollTo(static_cast<std::uint64_t>(value) * framesPerStep_); });
  SyncScrollBar();
  ShowInfo();
}

// "beat.wav · WAV, 16-bit PCM · 1 channel · 44100 Hz · 0.300 s · peak 26468"; the peak once the
// overview has read every frame, or why it could not.
void CChildFrame::ShowInfo() {
  const SoundInfo& sound = document_->Sound();
  QStringList parts{QFileInfo(document_->PathName()).fileName(), QString::fromStdString(sound.format),
                    sound.channels == 1 ? tr("1 channel") : tr("%1 channels").arg(sound.channels),
                    tr("%1 Hz").arg(sound.sampleRate)};
  if (sound.durationSeconds) parts << tr("%1 s").arg(*sound.durationSeconds, 0, 'f', 3);
  const OverviewJob& whole = waveform_->WholeJob();
  if (whole.Finished() && !whole.Failure().empty()) {
    parts << QString::fromStdString(whole.Failure());
  } else if (auto peak = PeakOf(whole.Result())) {
    parts << tr("peak %1").arg(*peak);
  } else {
    parts << tr("peak: reading");
  }
  info_->setText(parts.join(QStringLiteral("  \u00b7  ")));
  info_->setToolTip(document_->PathName());
}

void CChildFrame::SyncScrollBar() {
  const FrameSpan visible = waveform_->Visible();
  const QSignalBlocker quiet(scroll_);
  const auto steps = [this](std::uint64_t frames) { return static_cast<int>(frames / framesPerStep_); };
  const std::uint64_t span = visible.end - visible.first;
  scroll_->setRange(0, steps(waveform_->Frames() - span));
  scroll_->setPageStep(std::max(steps(span), 1));
  scroll_->setSingleStep(std::max(steps(span) / 10, 1));
  scroll_->setValue(steps(visible.first));
  scroll_->setVisible(scroll_->maximum() > 0);
}

void CChildFrame::OnPlay() {
  // The host plays one sound at a time, so another document's playhead stops.
  if (QMdiArea* area = mdiArea())
    for (QMdiSubWindow* window : area->subWindowList())
      if (auto* other = qobject_cast<CChildFrame*>(window); other && other != this && other->waveform_)
        other->EndPlayhead();
  host_.Play(document_->Name());
  if (document_->Sound().sampleRate > 0) playing_->start(kPlayheadMs);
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
  waveform_->SetPlayhead(std::nullopt);
}

}  // namespace beatloom
