#include "host/qt/sound_player.h"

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
      if (effect_->status() == QSoundEffect::Error) QApplication::beep();
    });
  }
  effect_->stop();
  // A command often writes the same name again: clear the source so that the new file is read,
  // not the sound loaded from the old one.
  effect_->setSource(QUrl());
  effect_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
  effect_->play();
  return true;
}

void SoundPlayer::Stop() {
  if (effect_) effect_->stop();
}

}  // namespace beatloom
