#include "rhythm/beat_timing.h"

#include <algorithm>

#include "rhythm/truncate.h"

namespace beatloom {

// At 44100 Hz and a tempo of 120 a beat lasts 22050 frames. The tempo is a divisor and must not be
// 0.
std::int64_t FramesPerBeat(std::int32_t sampleRate, double tempo) {
  return Trunc64(static_cast<double>(sampleRate) * 60 / tempo);
}

std::vector<double> BeatTempos(const TempoCurve& curve) {
  std::vector<double> tempos;
  double tempo = curve.StartTempo();
  for (int k = 1; k <= curve.Beats(); ++k) {
    tempos.push_back(tempo);
    tempo = curve.NextTempo(tempo, k);
  }
  return tempos;
}

std::vector<std::int64_t> BeatIntervals(const TempoCurve& curve, std::int32_t sampleRate) {
  std::vector<std::int64_t> intervals;
  for (const double tempo : BeatTempos(curve)) intervals.push_back(FramesPerBeat(sampleRate, tempo));
  return intervals;
}

std::int64_t SilenceLength(std::int32_t sampleRate, double minTempo, std::int64_t beatFrames) {
  return Trunc64(static_cast<double>(sampleRate) * 60 / minTempo - static_cast<double>(beatFrames));
}

std::uint64_t PlannedValues(const std::vector<std::int64_t>& intervals, std::int64_t beatFrames,
                            int valuesPerFrame, bool silences) {
  // Far beyond what a WAV file can hold; keeps the sum from overflowing.
  constexpr std::int64_t kHuge = std::int64_t{1} << 40;
  std::uint64_t values = 0;
  for (std::int64_t interval : intervals) {
    values += static_cast<std::uint64_t>(beatFrames) * valuesPerFrame;
    const std::int64_t gap = interval - beatFrames;
    // A beat longer than its interval has a negative gap, which would become huge as an unsigned
    // number. For a beat of 21000 frames, 2 values per frame and intervals of 22050 and 20000, the
    // sum is 44100 + 42000 = 86100.
    if (silences && gap > 0) values += static_cast<std::uint64_t>(std::min(gap, kHuge)) * valuesPerFrame;
  }
  return values;
}

std::int64_t FadeStart(std::int64_t beatInterval) {
  return beatInterval >= kFadeLength ? beatInterval - kFadeLength : 0;
}

// With an interval of 22050 the fade starts at 21950: frame 22000 gets 0.5, and 22050 and later
// get 0. The divisor 100 here and in FadeIn has to match kFadeLength.
double FadeOut(std::int64_t i, std::int64_t fadeStart) {
  if (i <= fadeStart) return 1.0;
  if (i - fadeStart >= kFadeLength) return 0.0;
  return static_cast<double>(kFadeLength - (i - fadeStart)) / 100;
}

double FadeIn(std::int64_t i) { return i < kFadeLength ? static_cast<double>(i) / 100 : 1.0; }

}  // namespace beatloom
