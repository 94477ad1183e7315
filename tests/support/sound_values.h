#pragma once

// A sound file's samples as libsndfile reads them: doubles, full scale 1.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <vector>

namespace beatloom::test {

struct SoundValues {
  int format = 0;
  int channels = 0;
  int rate = 0;
  std::vector<double> values;
  std::size_t Frames() const { return channels ? values.size() / static_cast<std::size_t>(channels) : 0; }
};

// Fails the test where libsndfile cannot open `path`, and gives nothing then.
inline SoundValues ReadSoundValues(const std::filesystem::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
  if (!file) return {};
  SoundValues sound{info.format, info.channels, info.samplerate, {}};
  std::vector<double> block(4096 * static_cast<std::size_t>(info.channels));
  for (sf_count_t got; (got = sf_readf_double(file, block.data(), 4096)) > 0;)
    sound.values.insert(sound.values.end(), block.begin(), block.begin() + got * info.channels);
  sf_close(file);
  return sound;
}

}  // namespace beatloom::test
