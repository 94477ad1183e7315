#pragma once

#include <QString>

namespace beatloom {

class FileSystem;

// The document of a document window. It holds nothing and is never modified: opening a file
// only proves that the file can be read.
class CBeatloom2Doc {
 public:
  // Opens `path` for reading and closes it again; throws FileError when it cannot be opened.
  void OnOpenDocument(FileSystem& files, const QString& path);

  const QString& PathName() const { return path_; }

 private:
  QString path_;
};

}  // namespace beatloom
