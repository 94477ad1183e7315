#pragma once

#include <cstdint>

#include <QObject>

class QTimer;

namespace beatloom {

class CBeatloom2Doc;
class Host;
class WaveformView;

// The playhead on a sound's waveform: where the player is while the sound plays, the view
// turning a page past the frames in view; where Play starts while it does not, once a frame
// other than the first was chosen.
class Playhead : public QObject {
  Q_OBJECT

 public:
  // `document`, `host` and `waveform` must outlive it.
  Playhead(const CBeatloom2Doc& document, Host& host, WaveformView& waveform, QObject* parent);

  // Where Play starts: 0 until a frame is chosen.
  std::uint64_t Start() const { return start_; }
  void SetStart(std::uint64_t frame) { start_ = frame; }
  // Shows where Play starts, the first frame too.
  void ShowStart();
  // Follows the player until it stops.
  void Follow();
  // Stops following; the playhead marks where Play starts.
  void End();

 signals:
  // Where the playhead stands now, at every step while the sound plays and where Play starts
  // when it does not.
  void Moved(std::uint64_t frame);

 private:
  void Step();

  const CBeatloom2Doc& document_;
  Host& host_;
  WaveformView& waveform_;
  QTimer* timer_;
  std::uint64_t start_ = 0;
};

}  // namespace beatloom
