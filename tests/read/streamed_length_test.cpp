// A compressed file read once is decoded as it is read, by the length its header states, with no
// count first and no decoded copy; that length is checked as the frames decode, and a file whose
// frames prove another number throws before its reading ends. `convert` and `sequence` then start
// again on the counted files: what they write is byte for byte what the counted reading gives,
// for honest and lying files alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "io/file_system.h"
#include "read/decoded_stream.h"
#include "read/sound_reader.h"
#include "support/run_cli.h"
#include "support/run_shell.h"
#include "support/temp_folder.h"
#include "support/temporary_folder_setting.h"

namespace beatloom {
namespace {

using test::TempFolder;

using test::TemporaryFolderSetting;

std::vector<std::byte> ReadWhole(Stream& stream) {
  std::vector<std::byte> bytes(static_cast<std::size_t>(stream.Size()) + 1);
  stream.Seek(0);
  bytes.resize(stream.ReadFull(bytes));
  return bytes;
}

struct Case {
  const char* name;
  // Whether its frames are those the length it is streamed by tells; false: it throws.
  bool honest;
  bool mono;
};

// Five seconds of 44.1 kHz, mono and stereo, as flac, lame and oggenc write them, and the same
// with their lengths made untrue. An MP3's length is its frames as the scan counts them, so a
// wrong Xing count or two files joined stream as they are.
const char kMake[] =
    "sox -n -r 44100 -c 1 -b 16 mono.wav synth 5 sine 300-3000 gain -6 tremolo 3 80 && "
    "sox -n -r 44100 -c 2 -b 16 stereo.wav synth 5 sine 300-3000 sine 500 gain -6 && "
    "sox -n -r 44100 -c 1 -b 16 short.wav synth 2.5 sine 440 gain -6 && "
    "flac -s mono.wav -o mono.flac && flac -s stereo.wav -o stereo.flac && "
    "lame --quiet -V 2 mono.wav mono.mp3 && lame --quiet -b 128 stereo.wav stereo.mp3 && "
    "lame --quiet -V 2 short.wav short.mp3 && cat short.mp3 short.mp3 > joined.mp3 && "
    "oggenc -Q mono.wav -o mono.ogg && oggenc -Q stereo.wav -o stereo.ogg && oggenc -Q short.wav -o short.ogg && "
    "cat mono.ogg short.ogg > chained.ogg && head -c 100000 stereo.flac > cut.flac && "
    "python3 -c \"b = bytearray(open('mono.flac', 'rb').read()); b[21] &= 0xF0; b[22:26] = (1).to_bytes(4, 'big'); "
    "open('one.flac', 'wb').write(b); b = bytearray(open('stereo.flac', 'rb').read()); b[21] &= 0xF0; "
    "b[22:26] = (900000).to_bytes(4, 'big'); open('long.flac', 'wb').write(b); "
    "b = bytearray(open('mono.mp3', 'rb').read()); i = max(b.find(b'Xing'), b.find(b'Info')); "
    "b[i + 8:i + 12] = (1).to_bytes(4, 'big'); open('xing1.mp3', 'wb').write(b); "
    "b = bytearray(open('mono.ogg', 'rb').read()); at = b.rfind(b'OggS'); "
    "b[at + 6:at + 14] = (2205).to_bytes(8, 'little'); b[at + 22:at + 26] = bytes(4); "
    "size = 27 + b[at + 26] + sum(b[at + 27:at + 27 + b[at + 26]]); crc = 0\n"
    "for x in b[at:at + size]:\n"
    "    crc ^= x << 24\n"
    "    for _ in range(8): crc = (crc << 1 ^ 0x04C11DB7 if crc & 0x80000000 else crc << 1) & 0xFFFFFFFF\n"
    "b[at + 22:at + 26] = crc.to_bytes(4, 'little'); open('granule.ogg', 'wb').write(b)\"";

const Case kCases[] = {
    {"mono.flac", true, true},    {"stereo.flac", true, false}, {"mono.mp3", true, true},
    {"stereo.mp3", true, false},  {"joined.mp3", true, true},   {"xing1.mp3", true, true},
    {"mono.ogg", true, true},     {"stereo.ogg", true, false},  {"chained.ogg", true, true},
    {"one.flac", false, true},    {"long.flac", false, false},  {"cut.flac", false, false},
    {"granule.ogg", false, true},
};

class StreamedLength : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto made = test::RunShell(kMake, folder.path.string());
    if (made.status != 0) GTEST_SKIP() << "sox, flac, lame, oggenc and python3 are needed: " << made.err;
    std::filesystem::create_directory(folder / "copies");
  }
  TempFolder folder;
};

// Streamed with nothing kept and $TMPDIR a folder that is not there, so that a decoded copy
// could not be made: an honest file gives every byte of the counted reading (which copies all it
// decodes), and its header's notice; a lying one throws before its end.
TEST_F(StreamedLength, AnHonestFileStreamsTheCountedBytesWithNoCopy_ALyingOneThrows) {
  DiskFileSystem files;
  for (const Case& each : kCases) {
    SCOPED_TRACE(each.name);
    const std::string name = folder / each.name;
    std::vector<std::byte> counted;
    std::optional<std::uint64_t> announced;
    {
      TemporaryFolderSetting tmpdir(folder / "copies");
      DecodedStream stream(files.OpenRead(name), Decoding::EveryPassAlike, Readings::Once, 0);
      EXPECT_FALSE(stream.Format().lengthUnchecked);
      counted = ReadWhole(stream);
      announced = stream.Format().announcedFrames;
    }
    TemporaryFolderSetting tmpdir(folder / "none");
    DecodedStream stream(files.OpenRead(name), Decoding::EveryPassAlike, Readings::Streamed, 0);
    EXPECT_TRUE(stream.Format().lengthUnchecked);
    if (each.honest) {
      EXPECT_EQ(stream.Size(), counted.size());
      EXPECT_EQ(stream.Format().announcedFrames, announced);
      EXPECT_TRUE(ReadWhole(stream) == counted);
    } else {
      EXPECT_THROW(ReadWhole(stream), LengthMisstated);
    }
  }
}

// A file that states no length is counted first, as for one reading.
TEST_F(StreamedLength, AFileThatStatesNoLengthIsCounted) {
  ASSERT_EQ(test::RunShell("sox -n -r 22050 -c 1 -b 16 -t flac - synth 1 sine 440 | cat > piped.flac",
                           folder.path.string())
                .status,
            0);
  DiskFileSystem files;
  const SoundFile sound = OpenSoundToStream(files, folder / "piped.flac");
  EXPECT_FALSE(sound.lengthUnchecked);
  EXPECT_EQ(sound.stream->Size(), 44u + 2 * 22050);
}

// Every file converts, in each channel choice, to the very bytes that converting its counted
// canonical file gives, with the same notices, and leaves no other file beside its output; and
// joins, after another file and twice, as its counted file joins.
TEST_F(StreamedLength, ConvertAndSequenceWriteTheCountedFilesBytes) {
  DiskFileSystem files;
  for (const Case& each : kCases) {
    const std::string canonical = std::string(each.name) + ".wav";
    {
      TemporaryFolderSetting tmpdir(folder / "copies");
      DecodedStream stream(files.OpenRead(folder / each.name), Decoding::EveryPassAlike, Readings::Once);
      const std::vector<std::byte> bytes = ReadWhole(stream);
      const auto* first = reinterpret_cast<const std::uint8_t*>(bytes.data());
      folder.Put(canonical, test::Bytes(first, first + bytes.size()));
    }
    for (const char* channels : {"left", "right", "mix", "both"}) {
      SCOPED_TRACE(std::string(each.name) + " --channels " + channels);
      std::filesystem::create_directory(folder / "out");
      const test::CliResult ours =
          test::RunCli({"convert", "../" + std::string(each.name), "streamed.wav", "--channels", channels},
                       folder / "out");
      const test::CliResult theirs =
          test::RunCli({"convert", "../" + canonical, "counted.wav", "--channels", channels}, folder / "out");
      EXPECT_EQ(ours.status, theirs.status) << ours.err;
      // The same notices, each naming its own input.
      std::string said = ours.err;
      for (std::size_t at = said.find(each.name); at != std::string::npos; at = said.find(each.name, at + canonical.size()))
        said.replace(at, std::strlen(each.name), canonical);
      EXPECT_EQ(said, theirs.err);
      if (theirs.status == 0) {
        EXPECT_TRUE(folder.Get("out/streamed.wav") == folder.Get("out/counted.wav"));
        std::filesystem::remove(folder / "out/counted.wav");
        std::filesystem::remove(folder / "out/streamed.wav");
        EXPECT_TRUE(std::filesystem::is_empty(folder / "out"));
      }
      std::filesystem::remove_all(folder / "out");
    }
    // Joined after an honest file, so that the one that proves untrue is met past the start.
    SCOPED_TRACE(std::string("sequence of ") + each.name);
    const std::string first = each.mono ? "mono.flac" : "stereo.flac";
    const test::CliResult ours = test::RunCli({"sequence", first, each.name, each.name, "streamed.wav"}, folder.path.string());
    const test::CliResult theirs =
        test::RunCli({"sequence", first + ".wav", canonical, canonical, "counted.wav"}, folder.path.string());
    EXPECT_EQ(ours.status, 0) << ours.err;
    EXPECT_EQ(theirs.status, 0) << theirs.err;
    EXPECT_TRUE(folder.Get("streamed.wav") == folder.Get("counted.wav"));
  }
}

}  // namespace
}  // namespace beatloom
