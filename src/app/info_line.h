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

  // "beat.wav · WAV, 16-bit PCM · 1 channel · 44100 Hz · 0:00.300 · peak -1.8 dBFS (26468)": what
  // the header tells at once; the duration once the frames are counted, or why they could not
  // be; the peak once `whole`, the overview of every frame, has read them, or why it could not.
  void Show(const CBeatloom2Doc& document, const OverviewJob* whole);
  // "beat.wav · the file is gone", or the reason it can no longer be read.
  void ShowGone(const CBeatloom2Doc& document, const QString& why);
};

}  // namespace beatloom
