#include "qt_host/sound_player.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace beatloom {
namespace {

QtMessageHandler consoleHandler = nullptr;

// The sound library prints a line of its own when it finds no sound server; the user is told
// in a notice instead.
void WithoutSoundServerLines(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!message.startsWith(QStringLiteral("PulseAudioService:"))) consoleHandler(type, context, message);
}

bool HaveSoundOutput() {
  consoleHandler = qInstallMessageHandler(WithoutSoundServerLines);
  const bool found = !QMediaDevices::defaultAudioOutput().isNull();
  qInstallMessageHandler(consoleHandler);
  return found;
}

}  // namespace

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

bool SoundPlayer::Play(const QString& path) {
  if (!QFileInfo(path).isReadable()) {
    QApplication::beep();
    return true;
  }
  if (!HaveSoundOutput()) return false;
  if (!effect_) {
    effect_ = new QSoundEffect(this);
    connect(effect_, &QSoundEffect::statusChanged, this, [this] {
      if (effect_->status() != QSoundEffect::Error) return;
      playing_.clear();
      QApplication::beep();
    });
    connect(effect_, &QSoundEffect::playingChanged, this, &SoundPlayer::FollowPlaying);
  }
  effect_->stop();
  playing_ = QFileInfo(path).absoluteFilePath();
  started_ = false;
  // A command often writes the same name again: clear the source so that the new file is read,
  // not the sound loaded from the old one.
  effect_->setSource(QUrl());
  effect_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
  effect_->play();
  return true;
}

void SoundPlayer::Stop() {
  playing_.clear();
  if (effect_) effect_->stop();
}

void SoundPlayer::FollowPlaying() {
  if (playing_.isEmpty()) return;
  if (effect_->isPlaying()) {
    started_ = true;
    since_.start();
  } else if (started_) {
    playing_.clear();
  }
}

std::optional<double> SoundPlayer::PlayedSeconds(const QString& path) const {
  if (playing_.isEmpty() || playing_ != QFileInfo(path).absoluteFilePath()) return std::nullopt;
  if (!started_) return 0.0;
  return static_cast<double>(since_.elapsed()) / 1000;
}

}  // namespace beatloom
