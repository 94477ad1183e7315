#include "app/beatloom_doc.h"

#include <QFile>

#include "audio/sound_reader.h"

namespace beatloom {

void CBeatloom2Doc::OnOpenDocument(FileSystem& files, const QString& path) {
  const std::string name = QFile::encodeName(path).toStdString();
  SoundFile sound = OpenSound(files, name);
  sound_ = DescribeLayout(sound);
  path_ = path;
  name_ = name;
  files_ = &files;
}

}  // namespace beatloom
