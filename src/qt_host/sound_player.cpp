#include "qt_host/sound_player.h"

#include <algorithm>
#include <span>

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFileInfo>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>

#include "io/file_system.h"
#include "qt_host/file_names.h"
#include "read/played_frames.h"

namespace beatloom {

// The frames of a sound, read as the output asks for them.
class SoundSource : public QIODevice {
 public:
  explicit SoundSource(std::unique_ptr<PlayedFrames> frames) : frames_(std::move(frames)) {
    open(QIODevice::ReadOnly);
  }

  double Seconds(std::uint64_t frames) const { return static_cast<double>(frames) / frames_->Rate(); }
  double StartSeconds() const { return Seconds(frames_->First()); }
  double EndSeconds() const { return Seconds(frames_->Frames()); }
  bool Failed() const { return failed_; }

  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override {
    return QIODevice::bytesAvailable() + static_cast<qint64>(frames_->Left() * frames_->FrameBytes());
  }
  bool atEnd() const override { return bytesAvailable() == 0; }

 protected:
  qint64 readData(char* data, qint64 most) override {
    try {
      return static_cast<qint64>(
          frames_->Read(std::span(reinterpret_cast<std::byte*>(data), static_cast<std::size_t>(most))));
    } catch (const FileError&) {
      // A file that fails part way ends there; the player beeps.
      failed_ = true;
      return 0;
    }
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::unique_ptr<PlayedFrames> frames_;
  bool failed_ = false;
};

namespace {

QAudioFormat::SampleFormat SampleFormatOf(PlayedSamples samples) {
  switch (samples) {
    case PlayedSamples::Int32: return QAudioFormat::Int32;
    case PlayedSamples::Float: return QAudioFormat::Float;
    case PlayedSamples::Int16: break;
  }
  return QAudioFormat::Int16;
}

QAudioFormat FormatOf(const PlayForm& form, int rate) {
  QAudioFormat format;
  format.setSampleFormat(SampleFormatOf(form.samples));
  format.setChannelCount(form.channels);
  format.setSampleRate(rate);
  return format;
}

// How long past the sound's end the output may still be playing what it holds.
constexpr int kTailMs = 500;

QtMessageHandler consoleHandler = nullptr;

// The sound library prints a line of its own when it finds no sound server; the user is told
// in a notice instead.
void WithoutSoundServerLines(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!message.startsWith(QStringLiteral("PulseAudioService:"))) consoleHandler(type, context, message);
}

QAudioDevice SoundOutput() {
  consoleHandler = qInstallMessageHandler(WithoutSoundServerLines);
  QAudioDevice device = QMediaDevices::defaultAudioOutput();
  qInstallMessageHandler(consoleHandler);
  return device;
}

}  // namespace

struct SoundPlayer::Playing {
  std::unique_ptr<SoundSource> source;
  // The sink reads the source on this thread, from the toolkit's event loop.
  std::unique_ptr<QAudioSink> sink;
  QString path;
  double startSeconds = 0;
  double endSeconds = 0;
};

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() { Stop(); }

bool SoundPlayer::Play(const QString& path, std::uint64_t first) {
  Stop();
  std::unique_ptr<PlayedFrames> frames;
  try {
    frames = std::make_unique<PlayedFrames>(std::make_shared<DiskFileSystem>(), CoreName(path), first);
  } catch (const FileError&) {
    QApplication::beep();
    return true;
  }
  const QAudioDevice device = SoundOutput();
  if (device.isNull()) return false;
  const int rate = frames->Rate();
  bool chosen = false;
  try {
    chosen = frames->Choose([&](const PlayForm& form) { return device.isFormatSupported(FormatOf(form, rate)); });
  } catch (const FileError&) {
    // Samples that cannot be opened in that form play as no form does: with a beep.
  }
  if (!chosen) {
    QApplication::beep();
    return true;
  }
  const QAudioFormat format = FormatOf(frames->Form(), rate);
  auto source = std::make_unique<SoundSource>(std::move(frames));
  ++plays_;
  playing_ = std::make_unique<Playing>();
  playing_->source = std::move(source);
  playing_->sink = std::make_unique<QAudioSink>(device, format);
  connect(playing_->sink.get(), &QAudioSink::stateChanged, this, &SoundPlayer::Followed);
  playing_->path = QFileInfo(path).absoluteFilePath();
  playing_->startSeconds = playing_->source->StartSeconds();
  playing_->endSeconds = playing_->source->EndSeconds();
  playing_->sink->start(playing_->source.get());
  if (playing_->sink->error() != QAudio::NoError) {
    Stop();
    QApplication::beep();
  }
  return true;
}

void SoundPlayer::Stop() {
  if (!playing_) return;
  playing_->sink->disconnect(this);
  playing_->sink->stop();
  playing_.reset();
}

// The output falls idle when the source has given its last bytes, which it still plays; a
// failure ends playback at once.
void SoundPlayer::Followed() {
  if (!playing_) return;
  const QAudio::State state = playing_->sink->state();
  // The output is let go after its own signal has returned.
  const auto end = [this, play = plays_] {
    if (plays_ == play) Stop();
  };
  if (state == QAudio::StoppedState && playing_->sink->error() != QAudio::NoError) {
    QTimer::singleShot(0, this, end);
    QApplication::beep();
    return;
  }
  if (state != QAudio::IdleState || !playing_->source->atEnd()) return;
  if (playing_->source->Failed()) QApplication::beep();
  const double left = playing_->endSeconds - PlayedSeconds(playing_->path).value_or(playing_->endSeconds);
  QTimer::singleShot(static_cast<int>(left * 1000) + kTailMs, this, end);
}

std::optional<double> SoundPlayer::PlayedSeconds(const QString& path) const {
  if (!playing_ || playing_->path != QFileInfo(path).absoluteFilePath()) return std::nullopt;
  const double at = playing_->startSeconds + static_cast<double>(playing_->sink->processedUSecs()) / 1e6;
  if (at >= playing_->endSeconds && playing_->sink->state() == QAudio::IdleState) return std::nullopt;
  return std::min(at, playing_->endSeconds);
}

}  // namespace beatloom
