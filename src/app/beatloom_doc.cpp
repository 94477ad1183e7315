#include "app/beatloom_doc.h"

#include "audio/file_system.h"

namespace beatloom {

void CBeatloom2Doc::OnOpenDocument(FileSystem& files, const QString& path) {
  files.OpenRead(path.toStdString());
  path_ = path;
}

}  // namespace beatloom
