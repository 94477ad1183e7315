/*
 * Joins what is known of a sound into one line of text. The text is made afresh at each call, so
 * the caller has to call again as the overview advances for the peak to replace the note that it
 * is being read.
 */
#include "app/info_line.h"

#include <algorithm>

#include <QFileInfo>

#include "app/beatloom_doc.h"
#include "overview/overview_job.h"

namespace beatloom {
namespace {

// The largest magnitude of the values, -32768 counting as 32768; none until the overview is done.
std::optional<int> PeakOf(const Overview& whole) {
  int peak = 0;
  for (int channel = 0; channel < whole.Channels(); ++channel) {
    const std::optional<Peak> all = whole.PeakOver({0, whole.Frames()}, channel);
    // One channel without a peak withholds the whole result, so a partial maximum is not shown as
    // the sound's.
    if (!all) return std::nullopt;
    // Widened to int before the sign changes, since 16 bits cannot hold 32768.
    peak = std::max({peak, int{all->max}, -int{all->min}});
  }
  return peak;
}

}  // namespace

InfoLine::InfoLine() { setTextInteractionFlags(Qt::TextSelectableByMouse); }

void InfoLine::Show(const CBeatloom2Doc& document, const OverviewJob& whole) {
  const SoundInfo& sound = document.Sound();
  QStringList parts{QFileInfo(document.PathName()).fileName(), QString::fromStdString(sound.format),
                    sound.channels == 1 ? tr("1 channel") : tr("%1 channels").arg(sound.channels),
                    tr("%1 Hz").arg(sound.sampleRate)};
  if (sound.durationSeconds) parts << tr("%1 s").arg(*sound.durationSeconds, 0, 'f', 3);
  // Failure is asked about first, so that a failed reading does not pass for one still under way.
  if (whole.Finished() && !whole.Failure().empty()) {
    parts << QString::fromStdString(whole.Failure());
  } else if (auto peak = PeakOf(whole.Result())) {
    parts << tr("peak %1").arg(*peak);
  } else {
    parts << tr("peak: reading");
  }
  setText(parts.join(QStringLiteral("  \u00b7  ")));
  setToolTip(document.PathName());
}

}  // namespace beatloom
