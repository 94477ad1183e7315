#pragma once

#include <QObject>
#include <QString>

class QSoundEffect;

namespace beatloom {

// Plays one file at a time in the background. A new request stops the sound still playing; a
// file that cannot be played gives the desktop's beep.
class SoundPlayer : public QObject {
  Q_OBJECT

 public:
  explicit SoundPlayer(QObject* parent = nullptr);

  // False when there is no sound output to play on (no sound server, no device).
  bool Play(const QString& path);
  void Stop();

 private:
  QSoundEffect* effect_ = nullptr;
};

}  // namespace beatloom
