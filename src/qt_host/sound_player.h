#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>

namespace beatloom {

// Plays one file at a time in the background, streamed from the reader a block at a time, so
// that any file the commands read plays, in memory that does not grow with its length. A new
// request stops the sound still playing; a file that cannot be played gives the desktop's beep.
class SoundPlayer : public QObject {
  Q_OBJECT

 public:
  explicit SoundPlayer(QObject* parent = nullptr);
  ~SoundPlayer() override;

  // Plays from frame `first` (the end, for a frame past it). False when there is no sound
  // output to play on (no sound server, no device).
  bool Play(const QString& path, std::uint64_t first = 0);
  void Stop();
  // Where in `path` the sound output is, in seconds: the start and what the output has played
  // since; nothing once it has ended, failed or been stopped, or while another file plays.
  std::optional<double> PlayedSeconds(const QString& path) const;

 private:
  // Called as the output plays: it follows the output to the sound's end.
  void Followed();

  // The platform's output and what it plays; empty when nothing plays.
  struct Playing;
  std::unique_ptr<Playing> playing_;
  // Counts the sounds started, so that a late end of one never stops the next.
  std::uint64_t plays_ = 0;
};

}  // namespace beatloom
