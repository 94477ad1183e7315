// What a sound output is offered and fed: each file at its own resolution where the output takes
// it, else its 16-bit values, and every channel where the output takes them, else the first two.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "io/samples.h"
#include "read/played_frames.h"
#include "support/sound_values.h"
#include "support/temp_folder.h"
#include "wav/wav_header.h"

namespace beatloom::test {
namespace {

using S = PlayedSamples;

bool Made(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Every frame from `first` on, fed in the form chosen, as doubles at full scale 1.
std::vector<double> Fed(PlayedFrames& frames) {
  std::vector<std::byte> block(1000 * frames.FrameBytes() + 3);  // not a whole number of frames
  std::vector<double> values;
  for (std::size_t got; (got = frames.Read(block)) > 0;) {
    EXPECT_EQ(got % frames.FrameBytes(), 0u);
    for (std::size_t at = 0; at < got;) {
      switch (frames.Form().samples) {
        case S::Int16: {
          std::int16_t v;
          std::memcpy(&v, &block[at], 2), at += 2;
          values.push_back(v / 32768.0);
          break;
        }
        case S::Int32: {
          std::int32_t v;
          std::memcpy(&v, &block[at], 4), at += 4;
          values.push_back(v / 2147483648.0);
          break;
        }
        case S::Float: {
          float v;
          std::memcpy(&v, &block[at], 4), at += 4;
          values.push_back(v);
          break;
        }
      }
    }
  }
  return values;
}

// The values every command reads of a file: its canonical 16-bit values.
std::vector<double> Canonical(const std::string& name, int channels, std::uint64_t first) {
  DiskFileSystem disk;
  SoundFile sound = OpenSoundToDescribe(disk, name);
  sound.stream->Seek(WavHeader::kSize + first * 2 * static_cast<std::uint64_t>(channels));
  std::vector<std::int16_t> block(1 << 14);
  std::vector<double> values;
  for (std::size_t got; (got = ReadSamples(*sound.stream, block)) > 0;)
    for (std::size_t i = 0; i < got; ++i) values.push_back(block[i] / 32768.0);
  return values;
}

// libsndfile's values from `first` on, of the first `channels` channels of each frame.
std::vector<double> Own(const SoundValues& sound, std::uint64_t first, int channels) {
  std::vector<double> values;
  const auto in = static_cast<std::size_t>(sound.channels);
  for (std::size_t frame = first; frame < sound.Frames(); ++frame)
    for (std::size_t channel = 0; channel < static_cast<std::size_t>(channels); ++channel)
      values.push_back(sound.values[frame * in + channel]);
  return values;
}

struct Case {
  std::string name;
  std::string make;  // the command that writes it, in the folder
  int channels;
  std::vector<PlayForm> forms;
};

TEST(PlayedFrames, EachFileIsFedAtItsOwnResolutionWhereTheOutputTakesIt_ElseAt16Bits) {
  if (!Made("command -v sox") || !Made("command -v ffmpeg")) GTEST_SKIP() << "sox and ffmpeg make the files";
  TempFolder folder;
  const std::string sox = "sox -n -r 8000 ";
  const std::string synth = " synth 0.5 sine 300 sine 500 sine 700 sine 900 sine 1100 sine 1300 sine 1500 sine 1700 gain -2";
  const std::string ffmpeg = "ffmpeg -v error -f lavfi -i 'sine=f=440:r=8000:d=0.5' -af 'volume=0.9' ";
  const Case cases[] = {
      {"mono16.wav", sox + "-c 1 -b 16 mono16.wav" + synth, 1, {{S::Int16, 1}}},
      {"stereo24.wav", sox + "-c 2 -b 24 stereo24.wav" + synth, 2, {{S::Int32, 2}, {S::Int16, 2}}},
      {"stereo24.flac", sox + "-c 2 -b 24 stereo24.flac" + synth, 2, {{S::Int32, 2}, {S::Int16, 2}}},
      {"stereo32.wav", sox + "-c 2 -b 32 -e signed-integer stereo32.wav" + synth, 2, {{S::Int32, 2}, {S::Int16, 2}}},
      {"float.wav", sox + "-c 2 -b 32 -e floating-point float.wav" + synth, 2, {{S::Float, 2}, {S::Int16, 2}}},
      {"float-be.caf", ffmpeg + "-ac 1 -c:a pcm_f32be float-be.caf", 1, {{S::Float, 1}, {S::Int16, 1}}},
      {"eight.wav", sox + "-c 1 -b 8 eight.wav" + synth, 1, {{S::Int16, 1}}},
      {"three16.flac", sox + "-c 3 -b 16 three16.flac" + synth, 3, {{S::Int16, 3}, {S::Int16, 2}}},
      {"six24.wav", sox + "-c 6 -b 24 six24.wav" + synth, 6,
       {{S::Int32, 6}, {S::Int16, 6}, {S::Int32, 2}, {S::Int16, 2}}},
      {"eight24.caf", sox + "-c 8 -b 24 eight24.caf" + synth, 8,
       {{S::Int32, 8}, {S::Int16, 8}, {S::Int32, 2}, {S::Int16, 2}}},
  };
  auto disk = std::make_shared<DiskFileSystem>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Made("cd '" + folder.path.string() + "' && " + c.make)) << c.make;
    const std::string name = folder / c.name;
    const SoundValues own = ReadSoundValues(name);
    ASSERT_EQ(own.channels, c.channels);
    for (const std::uint64_t first : {std::uint64_t{0}, std::uint64_t{1234}}) {
      SCOPED_TRACE(first);
      PlayedFrames frames(disk, name, first);
      EXPECT_EQ(frames.Channels(), c.channels);
      EXPECT_EQ(frames.Rate(), 8000);
      EXPECT_EQ(frames.Forms(), c.forms);
      // Every form as an output that takes that one alone would have it.
      for (const PlayForm& form : c.forms) {
        SCOPED_TRACE(static_cast<int>(form.samples) * 100 + form.channels);
        PlayedFrames played(disk, name, first);
        ASSERT_TRUE(played.Choose([&](const PlayForm& offered) { return offered == form; }));
        EXPECT_EQ(played.Form(), form);
        EXPECT_EQ(played.Left(), own.Frames() - first);
        const std::vector<double> fed = Fed(played);
        EXPECT_EQ(played.Left(), 0u);
        if (form.samples == S::Int16) {
          // The values every command reads, of the channels the output takes.
          SoundValues canonical{0, c.channels, 8000, Canonical(name, c.channels, 0)};
          EXPECT_EQ(fed, Own(canonical, first, form.channels));
        } else {
          // libsndfile's own: 24-bit values shifted up by 8 bits, floats as they are stored.
          EXPECT_EQ(fed, Own(own, first, form.channels));
        }
      }
    }
  }
}

TEST(PlayedFrames, AnOutputThatTakesNoFormIsFedNothing) {
  TempFolder folder;
  if (!Made("cd '" + folder.path.string() + "' && sox -n -r 8000 -c 6 -b 24 six.wav synth 0.1 sine 440"))
    GTEST_SKIP() << "sox makes the file";
  PlayedFrames frames(std::make_shared<DiskFileSystem>(), folder / "six.wav", 0);
  std::vector<PlayForm> offered;
  EXPECT_FALSE(frames.Choose([&](const PlayForm& form) { return offered.push_back(form), false; }));
  EXPECT_EQ(offered, frames.Forms());
  EXPECT_EQ(frames.Left(), 0u);
}

}  // namespace
}  // namespace beatloom::test
