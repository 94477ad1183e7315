#include "app/info_line.h"

#include <algorithm>
#include <cmath>

#include <QFileInfo>

#include "app/beatloom_doc.h"
#include "app/time_axis.h"
#include "overview/overview_job.h"
#include "overview/sound_count.h"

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

// The peak in decibels below full scale, cut to a tenth toward zero so that a peak just under
// full scale never reads as full, and the value itself: "peak -1.9 dBFS (26121)".
QString PeakText(int peak) {
  if (peak == 0) return InfoLine::tr("peak -inf dBFS (0)");
  const double dbfs = std::trunc(20 * std::log10(peak / 32768.0) * 10) / 10;
  return InfoLine::tr("peak %1 dBFS (%2)").arg(dbfs, 0, 'f', 1).arg(peak);
}

}  // namespace

InfoLine::InfoLine() { setTextInteractionFlags(Qt::TextSelectableByMouse); }

void InfoLine::Show(const CBeatloom2Doc& document, const OverviewJob* whole) {
  const SoundInfo& sound = document.Sound();
  QStringList parts{QFileInfo(document.PathName()).fileName(), QString::fromStdString(sound.format),
                    sound.channels == 1 ? tr("1 channel") : tr("%1 channels").arg(sound.channels),
                    tr("%1 Hz").arg(sound.sampleRate)};
  const SoundCount& count = *document.Count();
  if (count.Finished() && !count.Failure().empty()) {
    parts << QString::fromStdString(count.Failure());
  } else if (!document.Counted() || !whole) {
    parts << tr("duration: reading") << tr("peak: reading");
  } else {
    if (sound.durationSeconds) parts << ClockTime(*sound.durationSeconds);
    if (whole->Finished() && !whole->Failure().empty()) {
      parts << QString::fromStdString(whole->Failure());
    } else if (auto peak = PeakOf(whole->Result())) {
      parts << PeakText(*peak);
    } else {
      parts << tr("peak: reading");
    }
  }
  setText(parts.join(QStringLiteral("  \u00b7  ")));
  setToolTip(document.PathName());
}

void InfoLine::ShowGone(const CBeatloom2Doc& document, const QString& why) {
  setText(QFileInfo(document.PathName()).fileName() + QStringLiteral("  \u00b7  ") + why);
  setToolTip(document.PathName());
}

}  // namespace beatloom
