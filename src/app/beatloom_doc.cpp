#include "app/beatloom_doc.h"

#include <QFileInfo>

#include "overview/sound_count.h"
#include "qt_host/file_names.h"
#include "read/sound_reader.h"

namespace beatloom {

void CBeatloom2Doc::OnOpenDocument(std::shared_ptr<FileSystem> files, const QString& path) {
  const std::string name = CoreName(path);
  const QFileInfo file(path);
  modified_ = file.lastModified();
  size_ = file.size();
  // Opened to start at once, of any channel count, it is not decoded to count its frames.
  SoundFile sound = OpenSoundToPlay(*files, name, true);
  header_ = DescribeLayout(sound);
  header_.frames = 0;
  header_.durationSeconds.reset();
  count_ = std::make_shared<SoundCount>(files, name);
  if (sound.reading == SoundReading::Exact) count_->Run();
  path_ = path;
  name_ = name;
  files_ = std::move(files);
}

const SoundInfo& CBeatloom2Doc::Sound() const { return Counted() ? count_->Sound() : header_; }

bool CBeatloom2Doc::Counted() const { return count_ && count_->Counted(); }

}  // namespace beatloom
