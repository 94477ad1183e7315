#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "io/file_system.h"
#include "read/frame_source.h"
#include "read/sound_reader.h"

namespace beatloom {

// How a sound output is given samples: native-endian 16-bit or 32-bit whole numbers, or floats
// at full scale 1.
enum class PlayedSamples { Int16, Int32, Float };

struct PlayForm {
  PlayedSamples samples = PlayedSamples::Int16;
  int channels = 1;
  friend bool operator==(const PlayForm&, const PlayForm&) = default;
};

// The frames of a sound from a frame on, in the form a sound output takes: every channel where
// it takes them all, else the first two; 24- and 32-bit PCM as 32-bit whole numbers (libsndfile's
// full scale 2^31) and float samples as floats where it takes those, else the 16-bit values every
// command reads.
class PlayedFrames {
 public:
  // Opens `name` to play from frame `first` (the end, for a frame past it); throws FileError
  // when the reader cannot open it. It gives nothing until a form is chosen.
  PlayedFrames(std::shared_ptr<FileSystem> files, const std::string& name, std::uint64_t first);

  // The forms it may be played in, best first.
  std::vector<PlayForm> Forms() const;
  // Plays in the first form that `takes`; false, and nothing to give, when it takes none.
  // Throws FileError when the samples in that form cannot be opened.
  bool Choose(const std::function<bool(const PlayForm&)>& takes);
  const PlayForm& Form() const { return form_; }

  int Channels() const { return channels_; }
  int Rate() const { return rate_; }
  std::uint64_t First() const { return first_; }
  // The frames of the sound, fewer where its decoder has ended early.
  std::uint64_t Frames() const { return frames_; }
  // The frames still to give; none before a form is chosen.
  std::uint64_t Left() const { return source_ ? frames_ - at_ : 0; }
  std::size_t FrameBytes() const;
  // The next whole frames that fit in `into`, in the form chosen; gives the bytes written. A
  // failed read throws FileError, and the frames end where it failed.
  std::size_t Read(std::span<std::byte> into);

 private:
  template <typename Out, typename In, typename Convert>
  std::size_t Give(std::byte* into, std::size_t frames, std::vector<In>& block, Convert convert);

  std::shared_ptr<FileSystem> files_;
  std::string name_;
  SoundFile sound_;
  int channels_ = 1;
  int rate_ = 0;
  std::uint64_t frames_ = 0;
  std::uint64_t first_ = 0;
  std::uint64_t at_ = 0;  // the next frame given
  PlayForm form_;
  std::unique_ptr<FrameSource> source_;
  std::vector<int> ints_;
  std::vector<double> doubles_;
};

}  // namespace beatloom
