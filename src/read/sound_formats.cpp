#include "read/sound_formats.h"

#include <sndfile.h>

#include <algorithm>

namespace beatloom {
namespace {

std::vector<std::string> Collect() {
  // Names the decoder's own list leaves out: the other spellings of its formats.
  std::vector<std::string> extensions = {"wav", "aif", "aifc", "ogg", "opus", "snd", "mp3"};
  int count = 0;
  sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof(count));
  for (int i = 0; i < count; ++i) {
    SF_FORMAT_INFO info{};
    info.format = i;
    if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof(info)) != 0 || !info.extension) continue;
    // Headerless data cannot be read without being told its layout.
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RAW) continue;
    extensions.emplace_back(info.extension);
  }
  std::sort(extensions.begin(), extensions.end());
  extensions.erase(std::unique(extensions.begin(), extensions.end()), extensions.end());
  return extensions;
}

}  // namespace

const std::vector<std::string>& SoundFileExtensions() {
  static const std::vector<std::string> extensions = Collect();
  return extensions;
}

}  // namespace beatloom
