#include "app/beatloom_doc.h"

#include "audio/sound_reader.h"

namespace beatloom {

void CBeatloom2Doc::OnOpenDocument(FileSystem& files, const QString& path) {
  OpenSound(files, path.toStdString());
  path_ = path;
}

}  // namespace beatloom
