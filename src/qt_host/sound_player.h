#pragma once

#include <optional>

#include <QElapsedTimer>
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
  // Seconds since the sound of `path` began to play (0 while it loads); nothing once it has
  // ended, failed or been stopped, or while another file plays. The player tells no position
  // of its own, so this is the time since it said it plays.
  std::optional<double> PlayedSeconds(const QString& path) const;

 private:
  void FollowPlaying();

  QSoundEffect* effect_ = nullptr;
  // What Play was last asked for, until it ends; empty when nothing plays.
  QString playing_;
  bool started_ = false;
  QElapsedTimer since_;
};

}  // namespace beatloom
