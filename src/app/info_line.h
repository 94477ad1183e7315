#pragma once

#include <QLabel>

namespace beatloom {

class CBeatloom2Doc;
class OverviewJob;

// The line over a sound's waveform that says what the sound is, its whole path as its tip.
class InfoLine : public QLabel {
  Q_OBJECT

 public:
  InfoLine();

  // "beat.wav · WAV, 16-bit PCM · 1 channel · 44100 Hz · 0.300 s · peak 26468"; the peak once
  // `whole` has read every frame, or why it could not.
  void Show(const CBeatloom2Doc& document, const OverviewJob& whole);
};

}  // namespace beatloom
