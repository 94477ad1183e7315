#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace beatloom {

// The files opened or written last, newest first, kept in the settings store between runs.
class RecentFileList {
 public:
  static constexpr int kSize = 8;

  void Load(QSettings& settings);
  // Replaces the stored list with this one.
  void Save(QSettings& settings) const;
  // Puts `path` first; an entry already listed moves up instead of appearing twice.
  void Add(const QString& path);
  void Remove(const QString& path) { entries_.removeAll(path); }
  void Clear() { entries_.clear(); }
  const QStringList& Entries() const { return entries_; }

 private:
  QStringList entries_;
};

}  // namespace beatloom
