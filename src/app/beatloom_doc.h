#pragma once

#include <memory>
#include <string>

#include <QDateTime>
#include <QString>

#include "read/sound_info.h"

namespace beatloom {

class FileSystem;
class SoundCount;

// The document of a document window: a sound file as the commands' reader sees it, or nothing
// for a new document. It is never modified; its window streams the frames when it draws them.
class CBeatloom2Doc {
 public:
  // Opens the sound at `path` and reads what it is from its header; throws FileError when the
  // reader cannot open it. A file read as it stands is counted at once; any other one's frames
  // are counted once its window starts Count() on a reading thread. The document shares
  // `files`, to read the sound again.
  void OnOpenDocument(std::shared_ptr<FileSystem> files, const QString& path);

  const QString& PathName() const { return path_; }
  bool HasSound() const { return files_ != nullptr; }
  // Only for a document with a sound: where and by what name to read it again, and what it is:
  // its format, channels and rate from the header, its frames and duration once counted.
  const std::shared_ptr<FileSystem>& Files() const { return files_; }
  const std::string& Name() const { return name_; }
  const SoundInfo& Sound() const;
  // The count of the sound's frames, shared with every overview job of the document.
  const std::shared_ptr<SoundCount>& Count() const { return count_; }
  bool Counted() const;
  // The file's time and size when it was read, to tell when it has changed since.
  const QDateTime& Modified() const { return modified_; }
  qint64 Size() const { return size_; }

 private:
  QString path_;
  std::string name_;
  std::shared_ptr<FileSystem> files_;
  SoundInfo header_;  // what the header tells, its frames left out
  std::shared_ptr<SoundCount> count_;
  QDateTime modified_;
  qint64 size_ = 0;
};

}  // namespace beatloom
