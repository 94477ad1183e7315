#include "app/beatloom_doc.h"

#include <QFileInfo>

#include "qt_host/file_names.h"
#include "read/sound_reader.h"

namespace beatloom {

void CBeatloom2Doc::OnOpenDocument(std::shared_ptr<FileSystem> files, const QString& path) {
  const std::string name = CoreName(path);
  const QFileInfo file(path);
  modified_ = file.lastModified();
  size_ = file.size();
  SoundFile sound = OpenSoundToCount(*files, name, true);
  sound_ = DescribeLayout(sound);
  path_ = path;
  name_ = name;
  files_ = std::move(files);
}

}  // namespace beatloom
