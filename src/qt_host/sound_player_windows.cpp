#include "qt_host/sound_player.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include "io/file_system.h"
#include "qt_host/file_names.h"
#include "read/sound_reader.h"
#include "wav/wav_header.h"

namespace beatloom {
namespace {

// The device holds this many blocks of a tenth of a second each: refilled as it plays them, with
// time to spare between two turns of the event loop.
constexpr std::size_t kBlocks = 4;
constexpr std::uint64_t kBlocksPerSecond = 10;
// How often the blocks the device has played are refilled and the end looked for.
constexpr int kFollowMs = 20;
// A device gives a block back once it holds its data, which it may play some time after; past
// this, a position that does not reach the end is not waited for.
constexpr int kEndWaitMs = 2000;
// How long past its position's end the device may still be sounding what it holds.
constexpr int kTailMs = 500;

}  // namespace

struct SoundPlayer::Playing {
  // One block of the data, as the device is given it.
  struct Block {
    std::vector<char> bytes;
    WAVEHDR header{};
  };

  ~Playing() {
    // Reset gives every block back, played or not, before they go.
    ::waveOutReset(device);
    for (Block& block : blocks)
      if (block.header.dwFlags & WHDR_PREPARED) ::waveOutUnprepareHeader(device, &block.header, sizeof block.header);
    ::waveOutClose(device);
  }

  // Fills `block` with what follows in the file and hands it to the device; false at the end.
  bool Queue(Block& block) {
    if (block.header.dwFlags & WHDR_PREPARED) ::waveOutUnprepareHeader(device, &block.header, sizeof block.header);
    block.header = {};
    const std::uint64_t left = end - std::min(end, stream->Tell());
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.bytes.size()));
    if (count == 0) return false;
    std::size_t got = 0;
    try {
      got = stream->ReadFull(std::span(reinterpret_cast<std::byte*>(block.bytes.data()), count));
    } catch (const FileError&) {
      // A file that fails part way ends there, with a beep.
      failed = true;
    }
    // A decoder may end before the length its header told.
    if (got < count) end = stream->Tell();
    if (got == 0) return false;
    queuedFrames += got / frameBytes;
    block.header.lpData = block.bytes.data();
    block.header.dwBufferLength = static_cast<DWORD>(got);
    if (::waveOutPrepareHeader(device, &block.header, sizeof block.header) != MMSYSERR_NOERROR ||
        ::waveOutWrite(device, &block.header, sizeof block.header) != MMSYSERR_NOERROR) {
      failed = true;
      end = stream->Tell();
      return false;
    }
    return true;
  }

  // True once the device has every block back and its position is at the end.
  bool Played() const { return !Busy() && PlayedFrames() >= queuedFrames; }

  // True while the device holds a block it has not given back.
  bool Busy() const {
    return std::any_of(blocks.begin(), blocks.end(), [](const Block& block) {
      return (block.header.dwFlags & WHDR_PREPARED) && !(block.header.dwFlags & WHDR_DONE);
    });
  }

  // The frames the device has played since it opened.
  std::uint64_t PlayedFrames() const {
    MMTIME time{};
    time.wType = TIME_SAMPLES;
    if (::waveOutGetPosition(device, &time, sizeof time) != MMSYSERR_NOERROR || time.wType != TIME_SAMPLES) return 0;
    return time.u.sample;
  }

  std::unique_ptr<Stream> stream;
  HWAVEOUT device = nullptr;
  std::array<Block, kBlocks> blocks;
  QTimer follower;
  QString path;
  std::uint64_t end = 0;
  std::uint64_t frameBytes = 2;
  // What the device has been given since it opened, and how long its end has been waited for
  // since it gave the last block back, and since its position reached the end.
  std::uint64_t queuedFrames = 0;
  int endWaitedMs = 0;
  int tailMs = 0;
  std::uint32_t rate = 1;
  double startSeconds = 0;
  double endSeconds = 0;
  bool failed = false;
};

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() { Stop(); }

bool SoundPlayer::Play(const QString& path, std::uint64_t first) {
  Stop();
  std::unique_ptr<Stream> stream;
  HeaderBlock header{};
  try {
    DiskFileSystem disk;
    stream = OpenSoundToPlay(disk, CoreName(path)).stream;
    stream->Seek(0);
    stream->ReadFull(header);
  } catch (const FileError&) {
    QApplication::beep();
    return true;
  }
  if (::waveOutGetNumDevs() == 0) return false;
  const int channels = ChannelByte(header);
  const std::uint32_t rate = SampleRateOf(header);
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(channels);
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<WORD>(2 * channels);
  format.nAvgBytesPerSec = rate * format.nBlockAlign;
  HWAVEOUT device = nullptr;
  const MMRESULT opened = ::waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
  if (opened == MMSYSERR_NODRIVER || opened == MMSYSERR_BADDEVICEID) return false;
  if (opened != MMSYSERR_NOERROR) {
    QApplication::beep();
    return true;
  }

  ++plays_;
  playing_ = std::make_unique<Playing>();
  Playing& playing = *playing_;
  playing.device = device;
  playing.stream = std::move(stream);
  playing.path = QFileInfo(path).absoluteFilePath();
  playing.rate = std::max<std::uint32_t>(rate, 1);
  const std::uint64_t frameBytes = format.nBlockAlign;
  playing.frameBytes = frameBytes;
  const std::uint64_t frames = (playing.stream->Size() - WavHeader::kSize) / frameBytes;
  first = std::min(first, frames);
  playing.end = WavHeader::kSize + frames * frameBytes;
  playing.startSeconds = static_cast<double>(first) / playing.rate;
  playing.endSeconds = static_cast<double>(frames) / playing.rate;
  try {
    playing.stream->Seek(WavHeader::kSize + first * frameBytes);
  } catch (const FileError&) {
    Stop();
    QApplication::beep();
    return true;
  }
  const std::uint64_t blockFrames = std::max<std::uint64_t>(playing.rate / kBlocksPerSecond, 1);
  for (Playing::Block& block : playing.blocks) {
    block.bytes.resize(static_cast<std::size_t>(blockFrames * frameBytes));
    playing.Queue(block);
  }
  connect(&playing.follower, &QTimer::timeout, this, &SoundPlayer::Followed);
  playing.follower.start(kFollowMs);
  return true;
}

void SoundPlayer::Stop() { playing_.reset(); }

// The blocks the device has given back are filled again from the file; once it has the last
// one back and its position has reached the end, the sound has ended.
void SoundPlayer::Followed() {
  if (!playing_) return;
  Playing& playing = *playing_;
  for (Playing::Block& block : playing.blocks)
    if (block.header.dwFlags & WHDR_DONE) playing.Queue(block);
  if (playing.Busy()) return;
  playing.endWaitedMs += kFollowMs;
  if (playing.Played()) playing.tailMs += kFollowMs;
  if (playing.endWaitedMs < kEndWaitMs && playing.tailMs < kTailMs) return;
  if (playing.failed) QApplication::beep();
  Stop();
}

std::optional<double> SoundPlayer::PlayedSeconds(const QString& path) const {
  if (!playing_ || playing_->path != QFileInfo(path).absoluteFilePath() || playing_->Played()) return std::nullopt;
  const double at = playing_->startSeconds + static_cast<double>(playing_->PlayedFrames()) / playing_->rate;
  return std::min(at, playing_->endSeconds);
}

}  // namespace beatloom
