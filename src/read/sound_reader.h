#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "io/file_system.h"
#include "io/stream.h"

namespace beatloom {

// How a command's input is read: its own bytes, or its canonical equivalent decoded.
enum class SoundReading { Exact, Equivalent };

struct SoundFile {
  // Reads exactly like a canonical 16-bit WAV file: a 44-byte header, then the data.
  std::unique_ptr<Stream> stream;
  SoundReading reading = SoundReading::Exact;
  std::string format;  // container and encoding, as "WAV, 24-bit PCM"
  // What the header announced, where fewer frames decode; the stream holds those that do.
  std::optional<std::uint64_t> announcedFrames;
  int encoding = 0;  // libsndfile's subtype of a decoded file; 0 on the exact path (16-bit PCM)
  int container = 0;  // libsndfile's major format of a decoded file; 0 on the exact path
  // Whether a decoded file stores its samples as plain interleaved little-endian values.
  bool plainLittleEndian = false;
  // Whether its length is what the header states, checked only as its data is read: reading it
  // to the end throws LengthMisstated where another number of frames decodes.
  bool lengthUnchecked = false;
};

// Every input of every command opens here. A file with the canonical layout is read as it is,
// its data ending where its data size says when another chunk follows; any other file that
// libsndfile reads is its canonical equivalent. Refused with a FileError naming the file:
// what cannot be opened or decoded (with the reason), more than two channels, and a sample
// rate of 0. A compressed file is decoded once, what decodes kept in memory or an unnamed file
// for every reading. `readTwice`: the caller reads the data a second time from the start, which
// a decoded file whose encoding seeks then serves from memory as far as its budget goes.
SoundFile OpenSound(FileSystem& files, const std::string& name, bool readTwice = false);
// The same for a job that reads the data once, from the start to the end in order, and starts
// again on OpenSound's file where that reading throws LengthMisstated: a compressed file whose
// header states its length is decoded as it is read, with no count first and no decoded copy.
SoundFile OpenSoundToStream(FileSystem& files, const std::string& name);
// The same for the two inputs of one command, the second decoded on a thread of its own while
// the first is: where both fail, the first one's failure is the one thrown.
std::pair<SoundFile, SoundFile> OpenSounds(FileSystem& files, const std::string& first, bool firstTwice,
                                           const std::string& second, bool secondTwice);
// The same where only the format and the length are wanted: a compressed file is counted by
// decoding it, and reading its data decodes it again. `anyChannels` as for OpenSoundToPlay.
SoundFile OpenSoundToCount(FileSystem& files, const std::string& name, bool anyChannels = false);
// The same for listening, starting at once at any frame: a decoded file's length is what its
// header tells where it tells one, and its stream may end before its size. `anyChannels`: of
// any channel count up to 255, for a player that takes them.
SoundFile OpenSoundToPlay(FileSystem& files, const std::string& name, bool anyChannels = false);
// The same as OpenSound, for a description of the file or a document that shows it: of any
// channel count up to 255, what the canonical header's channel byte holds.
SoundFile OpenSoundToDescribe(FileSystem& files, const std::string& name);

}  // namespace beatloom
