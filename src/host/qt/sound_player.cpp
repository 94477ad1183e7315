#include "host/qt/sound_player.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace beatloom {

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

void SoundPlayer::Play(const QString& path) {
  if (!QFileInfo(path).isReadable()) {
    QApplication::beep();
    return;
  }
  if (QMediaDevices::defaultAudioOutput().isNull()) return;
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
}

}  // namespace beatloom
