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
#include "read/sound_reader.h"
#include "wav/wav_header.h"

namespace beatloom {

// The data of a sound as the reader gives it, read as the output asks for it.
class SoundSource : public QIODevice {
 public:
  SoundSource(std::unique_ptr<Stream> stream, std::uint64_t first) : stream_(std::move(stream)) {
    stream_->Seek(0);
    stream_->ReadFull(header_);
    const std::uint64_t data = stream_->Size() - WavHeader::kSize;
    frameBytes_ = 2 * std::uint64_t{ChannelByte(header_)};
    frames_ = data / frameBytes_;
    first_ = std::min(first, frames_);
    end_ = WavHeader::kSize + frames_ * frameBytes_;
    stream_->Seek(WavHeader::kSize + first_ * frameBytes_);
    open(QIODevice::ReadOnly);
  }

  int Channels() const { return ChannelByte(header_); }
  int Rate() const { return static_cast<int>(SampleRateOf(header_)); }
  double Seconds(std::uint64_t frames) const { return static_cast<double>(frames) / Rate(); }
  double StartSeconds() const { return Seconds(first_); }
  double EndSeconds() const { return Seconds(frames_); }
  bool Failed() const { return failed_; }

  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override {
    return QIODevice::bytesAvailable() + static_cast<qint64>(end_ - std::min(end_, stream_->Tell()));
  }
  bool atEnd() const override { return bytesAvailable() == 0; }

 protected:
  qint64 readData(char* data, qint64 most) override {
    const std::uint64_t left = end_ - std::min(end_, stream_->Tell());
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(left, static_cast<std::uint64_t>(most)));
    try {
      const std::size_t got = stream_->ReadFull(std::span(reinterpret_cast<std::byte*>(data), count));
      // A decoder may end before the length its header told.
      if (got < count) end_ = stream_->Tell();
      return static_cast<qint64>(got);
    } catch (const FileError&) {
      // A file that fails part way ends there; the player beeps.
      failed_ = true;
      end_ = stream_->Tell();
      return 0;
    }
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::unique_ptr<Stream> stream_;
  HeaderBlock header_{};
  std::uint64_t frameBytes_ = 2;
  std::uint64_t frames_ = 0;
  std::uint64_t first_ = 0;
  std::uint64_t end_ = 0;
  bool failed_ = false;
};

namespace {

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
  std::unique_ptr<SoundSource> source;
  try {
    DiskFileSystem disk;
    source = std::make_unique<SoundSource>(OpenSoundToPlay(disk, CoreName(path)).stream, first);
  } catch (const FileError&) {
    QApplication::beep();
    return true;
  }
  const QAudioDevice device = SoundOutput();
  if (device.isNull()) return false;
  QAudioFormat format;
  format.setSampleFormat(QAudioFormat::Int16);
  format.setChannelCount(source->Channels());
  format.setSampleRate(source->Rate());
  if (!device.isFormatSupported(format)) {
    QApplication::beep();
    return true;
  }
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
