#pragma once

#include <memory>
#include <string>

#include <QDateTime>
#include <QString>

#include "read/sound_info.h"

namespace beatloom {

class FileSystem;

// The document of a document window: a sound file as the commands' reader sees it, or nothing
// for a new document. It is never modified; its window streams the frames when it draws them.
class CBeatloom2Doc {
 public:
  // Opens the sound at `path` and reads what it is from its header; throws FileError when the
  // reader cannot open it. The document shares `files`, to read the sound again.
  void OnOpenDocument(std::shared_ptr<FileSystem> files, const QString& path);

  const QString& PathName() const { return path_; }
  bool HasSound() const { return files_ != nullptr; }
  // Only for a document with a sound: where and by what name to read it again, and what it is.
  const std::shared_ptr<FileSystem>& Files() const { return files_; }
  const std::string& Name() const { return name_; }
  const SoundInfo& Sound() const { return sound_; }
  // The file's time and size when it was read, to tell when it has changed since.
  const QDateTime& Modified() const { return modified_; }
  qint64 Size() const { return size_; }

 private:
  QString path_;
  std::string name_;
  std::shared_ptr<FileSystem> files_;
  SoundInfo sound_;
  QDateTime modified_;
  qint64 size_ = 0;
};

}  // namespace beatloom
