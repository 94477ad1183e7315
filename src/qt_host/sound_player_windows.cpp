#include "qt_host/sound_player.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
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
#include "read/played_frames.h"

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

// The subformats of an extensible format: whole numbers and floats.
constexpr GUID kPcmSamples{0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
constexpr GUID kFloatSamples{0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// The device's format for a form: mono and stereo 16-bit as plain PCM, everything else as an
// extensible format: mono on the front centre speaker, more channels on the speakers in their
// order, as a file without a speaker mask means.
WAVEFORMATEXTENSIBLE FormatOf(const PlayForm& form, std::uint32_t rate) {
  const WORD bits = form.samples == PlayedSamples::Int16 ? 16 : 32;
  WAVEFORMATEXTENSIBLE format{};
  format.Format.nChannels = static_cast<WORD>(form.channels);
  format.Format.nSamplesPerSec = rate;
  format.Format.wBitsPerSample = bits;
  format.Format.nBlockAlign = static_cast<WORD>(bits / 8 * form.channels);
  format.Format.nAvgBytesPerSec = rate * format.Format.nBlockAlign;
  if (form.samples == PlayedSamples::Int16 && form.channels <= 2) {
    format.Format.wFormatTag = WAVE_FORMAT_PCM;
    return format;
  }
  format.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
  format.Format.cbSize = sizeof format - sizeof format.Format;
  format.Samples.wValidBitsPerSample = bits;
  constexpr DWORD kFrontCentre = 0x4;
  format.dwChannelMask = form.channels == 1 ? kFrontCentre : form.channels <= 18 ? (DWORD{1} << form.channels) - 1 : 0;
  format.SubFormat = form.samples == PlayedSamples::Float ? kFloatSamples : kPcmSamples;
  return format;
}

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
    if (!frames) return false;
    std::size_t got = 0;
    try {
      got = frames->Read(std::as_writable_bytes(std::span(block.bytes)));
    } catch (const FileError&) {
      // A file that fails part way ends there, with a beep.
      failed = true;
    }
    if (got == 0) return false;
    queuedFrames += got / frameBytes;
    block.header.lpData = block.bytes.data();
    block.header.dwBufferLength = static_cast<DWORD>(got);
    if (::waveOutPrepareHeader(device, &block.header, sizeof block.header) != MMSYSERR_NOERROR ||
        ::waveOutWrite(device, &block.header, sizeof block.header) != MMSYSERR_NOERROR) {
      failed = true;
      frames.reset();
      return false;
    }
    return true;
  }

  // True once the device has every block back and its position is at the end.
  bool Played() const { return !Busy() && FramesPlayed() >= queuedFrames; }

  // True while the device holds a block it has not given back.
  bool Busy() const {
    return std::any_of(blocks.begin(), blocks.end(), [](const Block& block) {
      return (block.header.dwFlags & WHDR_PREPARED) && !(block.header.dwFlags & WHDR_DONE);
    });
  }

  // The frames the device has played since it opened.
  std::uint64_t FramesPlayed() const {
    MMTIME time{};
    time.wType = TIME_SAMPLES;
    if (::waveOutGetPosition(device, &time, sizeof time) != MMSYSERR_NOERROR || time.wType != TIME_SAMPLES) return 0;
    return time.u.sample;
  }

  std::unique_ptr<PlayedFrames> frames;  // none once the device has failed
  HWAVEOUT device = nullptr;
  std::array<Block, kBlocks> blocks;
  QTimer follower;
  QString path;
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
  std::unique_ptr<PlayedFrames> frames;
  try {
    frames = std::make_unique<PlayedFrames>(std::make_shared<DiskFileSystem>(), CoreName(path), first);
  } catch (const FileError&) {
    QApplication::beep();
    return true;
  }
  if (::waveOutGetNumDevs() == 0) return false;
  const auto rate = static_cast<std::uint32_t>(frames->Rate());
  // The first form the device opens in.
  HWAVEOUT device = nullptr;
  MMRESULT opened = MMSYSERR_NOERROR;
  const auto takes = [&](const PlayForm& form) {
    WAVEFORMATEXTENSIBLE format = FormatOf(form, rate);
    opened = ::waveOutOpen(&device, WAVE_MAPPER, &format.Format, 0, 0, CALLBACK_NULL);
    return opened == MMSYSERR_NOERROR;
  };
  bool chosen = false;
  try {
    chosen = frames->Choose(takes);
  } catch (const FileError&) {
    // Samples that cannot be opened in that form play as no form does: with a beep.
    ::waveOutClose(device);
    opened = MMSYSERR_ERROR;
  }
  if (opened == MMSYSERR_NODRIVER || opened == MMSYSERR_BADDEVICEID) return false;
  if (!chosen || opened != MMSYSERR_NOERROR) {
    QApplication::beep();
    return true;
  }

  ++plays_;
  playing_ = std::make_unique<Playing>();
  Playing& playing = *playing_;
  playing.device = device;
  playing.path = QFileInfo(path).absoluteFilePath();
  playing.rate = std::max<std::uint32_t>(rate, 1);
  playing.frameBytes = frames->FrameBytes();
  playing.startSeconds = static_cast<double>(frames->First()) / playing.rate;
  playing.endSeconds = static_cast<double>(frames->Frames()) / playing.rate;
  playing.frames = std::move(frames);
  const std::uint64_t blockFrames = std::max<std::uint64_t>(playing.rate / kBlocksPerSecond, 1);
  for (Playing::Block& block : playing.blocks) {
    block.bytes.resize(static_cast<std::size_t>(blockFrames * playing.frameBytes));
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
  const double at = playing_->startSeconds + static_cast<double>(playing_->FramesPlayed()) / playing_->rate;
  return std::min(at, playing_->endSeconds);
}

}  // namespace beatloom
