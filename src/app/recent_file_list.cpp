/*
 * Keeps the recent paths in memory in order and copies them to and from numbered entries of one
 * settings group, File1 being the newest.
 */
#include "app/recent_file_list.h"

#include <QSettings>

namespace beatloom {
namespace {

constexpr auto kSection = "Recent File List";

QString EntryName(int number) { return QStringLiteral("File%1").arg(number); }

}  // namespace

void RecentFileList::Load(QSettings& settings) {
  entries_.clear();
  settings.beginGroup(kSection);
  for (int number = 1; number <= kSize; ++number) {
    // Gaps, empty values and repeats in the store are skipped, so the list in memory closes up.
    QString path = settings.value(EntryName(number)).toString();
    if (!path.isEmpty() && !entries_.contains(path)) entries_.append(path);
  }
  settings.endGroup();
}

void RecentFileList::Save(QSettings& settings) const {
  // Removed first, or a shorter list would leave old higher-numbered entries behind.
  settings.remove(kSection);
  settings.beginGroup(kSection);
  for (int i = 0; i < entries_.size(); ++i) settings.setValue(EntryName(i + 1), entries_[i]);
  settings.endGroup();
}

void RecentFileList::Add(const QString& path) {
  entries_.removeAll(path);
  entries_.prepend(path);
  while (entries_.size() > kSize) entries_.removeLast();
}

}  // namespace beatloom
