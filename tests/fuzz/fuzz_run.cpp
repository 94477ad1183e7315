#include "fuzz_run.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

#include "io/output_format.h"
#include "io/sndfile_io.h"

namespace beatloom::fuzz {
namespace {

constexpr std::string_view kFileMark = "<<FILE>>";
// Outputs fail past this size, as on a small disk, so that no run grows without end.
constexpr std::uint64_t kDiskSize = 8u << 20;
constexpr int kScriptedShowings = 3;

const char* const kNames[] = {"in1.wav", "in2.wav", "in3.wav", "out.wav", "./in1.wav", "./out.wav",
                              "d/../in2.wav", "new.wav", "", "d/", ".", "new.flac", "new.mp3", "new.opus", "new.ogg"};
const char* const kNumbers[] = {"0",  "-1",  "1",   "0.5",  "1e-30", "1e308", "-0",    "nan", "inf", "2147483647",
                                "2147483648", "4294967296", "-2147483649", "32760", "65536", "", "abc", " 7", "1e",
                                "0x10", "120", "30", "2000"};
const char* const kDoneTexts[] = {"File created.", "Files created.", "Process finished.", "Process complete."};

std::vector<std::byte> AsBytes(std::string_view text) {
  std::vector<std::byte> bytes(text.size());
  if (!text.empty()) std::memcpy(bytes.data(), text.data(), text.size());
  return bytes;
}

template <std::size_t N>
const char* Pick(FuzzedDataProvider& in, const char* const (&from)[N]) {
  return from[in.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

std::string TypedText(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0: return Pick(in, kNames);
    case 1: return Pick(in, kNumbers);
    case 2: return std::to_string(in.ConsumeIntegral<std::int64_t>());
    case 3: return std::to_string(in.ConsumeIntegralInRange(0, 200000));
    case 4: {
      char text[64];
      std::snprintf(text, sizeof text, "%.17g", in.ConsumeFloatingPoint<double>());
      return text;
    }
    default: return in.ConsumeRandomLengthString(24);
  }
}

std::vector<int> ControlsOf(const FormTemplate& form, std::initializer_list<ControlKind> kinds) {
  std::vector<int> ids;
  for (const auto& control : form.controls)
    if (control.id != kNoId && std::find(kinds.begin(), kinds.end(), control.kind) != kinds.end())
      ids.push_back(control.id);
  return ids;
}

// What a restless user does in one showing of a form.
std::vector<FormAction> UserDoings(FuzzedDataProvider& in, const FormTemplate& form) {
  auto edits = ControlsOf(form, {ControlKind::Edit});
  auto checks = ControlsOf(form, {ControlKind::Radio, ControlKind::CheckBox});
  auto buttons = ControlsOf(form, {ControlKind::Button, ControlKind::DefaultButton});
  std::vector<FormAction> doings;
  for (int n = in.ConsumeIntegralInRange(0, 6); n > 0; --n) {
    auto any = [&](const std::vector<int>& ids) { return ids[in.ConsumeIntegralInRange<std::size_t>(0, ids.size() - 1)]; };
    switch (in.ConsumeIntegralInRange(0, 4)) {
      case 0:
        if (!edits.empty()) doings.push_back(FormAction::Type(any(edits), TypedText(in)));
        break;
      case 1:
        if (!checks.empty()) doings.push_back(FormAction::Check(any(checks)));
        break;
      case 2:
        if (!checks.empty()) doings.push_back(FormAction::Uncheck(any(checks)));
        break;
      case 3:
        if (!buttons.empty()) doings.push_back(FormAction::Press(any(buttons)));
        break;
      default: doings.push_back(FormAction::Escape());
    }
  }
  return doings;
}

std::uint32_t Le32(const std::vector<std::byte>& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t k = 4; k-- > 0;) value = value << 8 | std::to_integer<std::uint32_t>(bytes[at + k]);
  return value;
}

// For a WAV file whose rate is past what libsndfile holds, whether its sizes agree with each
// other and with its length ("" when they do); nothing for any other file.
std::optional<std::string> CopiedHeaderSizes(const std::vector<std::byte>& bytes) {
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0 ||
      Le32(bytes, 24) <= 0x7FFFFFFFu)
    return std::nullopt;
  // The gate's file of no opening keeps the sizes of the frames it read, and its header alone.
  const std::uint64_t data = Le32(bytes, 40);
  if (Le32(bytes, 4) != data + 36 || (bytes.size() != 44 && bytes.size() != 44 + data))
    return std::string("has sizes that its length belies");
  return std::string();
}

bool Contains(const std::vector<std::string>& notices, std::size_t from, std::string_view what) {
  for (std::size_t k = from; k < notices.size(); ++k)
    if (notices[k].find(what) != std::string::npos) return true;
  return false;
}

}  // namespace

FuzzRun::FuzzRun(const std::uint8_t* data, std::size_t size, int fileCount) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    std::size_t mark = all.find(kFileMark, at);
    parts.push_back(all.substr(at, mark == std::string_view::npos ? std::string_view::npos : mark - at));
    if (mark == std::string_view::npos) break;
    at = mark + kFileMark.size();
  }
  std::string_view answers = parts[0];
  const auto formats = OutputFormats();
  output = "out" + std::string(formats[answers.empty() ? 0 : static_cast<unsigned char>(answers[0]) % formats.size()]
                                   .extensions[0]);
  if (!answers.empty()) answers.remove_prefix(1);
  answers_.assign(answers.begin(), answers.end());
  for (int k = 1; k <= fileCount; ++k)
    files.Put(InputName(k), AsBytes(k < static_cast<int>(parts.size()) ? parts[k] : std::string_view{}));
  files.Put(output, AsBytes(kOutputBefore));
}

void FuzzRun::Baseline(int formId, std::vector<FormAction> actions, int showing) {
  baseline_[{formId, showing}] = std::move(actions);
}

void FuzzRun::Fail(const std::string& rule) const {
  std::fprintf(stderr, "broken rule: %s\n", rule.c_str());
  for (const auto& notice : host.Notices()) std::fprintf(stderr, "  notice: %s\n", notice.c_str());
  for (const auto& drawn : host.Texts()) std::fprintf(stderr, "  drawn: %s\n", drawn.text.c_str());
  std::abort();
}

void FuzzRun::Run(const std::vector<int>& commands) {
  FuzzedDataProvider in(answers_.data(), answers_.size());
  files.FailWritesAfter(in.ConsumeBool() ? in.ConsumeIntegralInRange<std::uint64_t>(0, 4096) : kDiskSize);
  std::size_t browses = browse_.size() + in.ConsumeIntegralInRange<std::size_t>(0, 3);
  for (std::size_t k = 0; k < browses; ++k) {
    if (in.ConsumeBool())
      host.AnswerBrowse(in.ConsumeBool() ? std::optional<std::string>(Pick(in, kNames)) : std::nullopt);
    else
      host.AnswerBrowse(k < browse_.size() ? std::optional<std::string>(browse_[k]) : std::nullopt);
  }
  for (const auto& form : AllFormTemplates()) {
    for (int showing = 0; showing < kScriptedShowings; ++showing) {
      std::vector<FormAction> actions;
      if (auto it = baseline_.find({form.id, showing}); it != baseline_.end()) actions = it->second;
      auto doings = UserDoings(in, form);
      actions.insert(actions.end(), doings.begin(), doings.end());
      host.Script(form.id, std::move(actions));
    }
  }

  Process process{files};
  process.shared.SetConstants();
  for (int command : commands) {
    auto before = files.Files();
    std::size_t notices = host.Notices().size(), texts = host.Texts().size();
    files.read.clear();
    Outcome outcome = FindCoreCommand(command)->run(host, process);
    if (std::getenv("BEATLOOM_FUZZ_TRACE")) Trace(command, notices, texts, outcome);
    CheckRun(command, before, notices, texts, outcome);
  }
}

void FuzzRun::Trace(int command, std::size_t noticesBefore, std::size_t textsBefore, Outcome outcome) const {
  std::fprintf(stderr, "command %d: %s\n", command, outcome == Outcome::Written ? "written" : "not written");
  for (std::size_t k = noticesBefore; k < host.Notices().size(); ++k)
    std::fprintf(stderr, "  notice: %s\n", host.Notices()[k].c_str());
  for (std::size_t k = textsBefore; k < host.Texts().size(); ++k)
    std::fprintf(stderr, "  drawn: %s\n", host.Texts()[k].text.c_str());
}

void FuzzRun::CheckRun(int command, const std::map<std::string, std::vector<std::byte>>& before,
                       std::size_t noticesBefore, std::size_t textsBefore, Outcome outcome) {
  const auto& after = files.Files();
  std::vector<std::string> changed;
  for (const auto& [name, bytes] : after) {
    auto was = before.find(name);
    if (was == before.end() || was->second != bytes) changed.push_back(name);
  }
  if (after.size() < before.size()) Fail("a file vanished");

  bool reportedDone = false;
  for (std::size_t k = textsBefore; k < host.Texts().size(); ++k)
    for (const char* done : kDoneTexts)
      if (host.Texts()[k].text.starts_with(done)) reportedDone = true;

  const auto& notices = host.Notices();
  bool failedWrite = Contains(notices, noticesBefore, "Cannot write") ||
                     Contains(notices, noticesBefore, "Cannot create") ||
                     Contains(notices, noticesBefore, "Not enough memory");
  if (failedWrite && (!changed.empty() || reportedDone || outcome == Outcome::Written))
    Fail("a failed write left a file changed or was reported as done");
  if (outcome == Outcome::NotWritten && !changed.empty()) Fail("a run that wrote nothing changed " + changed[0]);
  if (outcome == Outcome::NotWritten && reportedDone) Fail("a run that wrote nothing reported itself done");

  if (command == kCmdCreateFile) {
    // The joined file may replace one of its inputs, read whole before; nothing else changes.
    if (changed.size() > 1) Fail("a join changed more than its output");
  } else {
    for (const auto& input : files.read)
      if (std::find(changed.begin(), changed.end(), input) != changed.end() && before.count(input))
        Fail("a run wrote over its input " + input);
  }
  if (outcome == Outcome::Written && checkWritten_)
    if (auto broken = checkWritten_(files, changed); !broken.empty()) Fail(broken);
}

std::string FuzzRun::ReadsBack(const RecordingFileSystem& files, const std::vector<std::string>& changed) {
  if (changed.empty()) return "a written run changed no file";
  for (const auto& name : changed) {
    MemoryStream file(name, *files.Find(name));
    SndfileIo io(file);
    SF_INFO info{};
    SNDFILE* sound = nullptr;
    try {
      sound = io.Open(SFM_READ, info, "Cannot read");
    } catch (const FileError& error) {
      // The commands copy a canonical header as it is, a rate past libsndfile's int included
      // (their reader takes one): such a file is held to its sizes instead.
      if (const auto why = CopiedHeaderSizes(*files.Find(name)); why) {
        if (why->empty()) continue;
        return name + " " + *why;
      }
      return name + " is no file libsndfile opens: " + error.reason();
    }
    std::vector<short> block(4096 * static_cast<std::size_t>(std::max(1, info.channels)));
    sf_count_t frames = 0;
    for (sf_count_t got; (got = sf_readf_short(sound, block.data(), 4096)) > 0;) frames += got;
    const int error = sf_error(sound);
    sf_close(sound);
    if (info.channels != 1 && info.channels != 2) return name + " has " + std::to_string(info.channels) + " channels";
    if (info.samplerate <= 0) return name + " has a rate of " + std::to_string(info.samplerate);
    if (error != SF_ERR_NO_ERROR) return name + " does not decode to its end: " + sf_error_number(error);
    const int container = info.format & SF_FORMAT_TYPEMASK;
    const bool exact = container != SF_FORMAT_OGG && container != SF_FORMAT_MPEG && info.frames != SF_COUNT_MAX;
    if (exact && frames != info.frames)
      return name + " states " + std::to_string(info.frames) + " frames and holds " + std::to_string(frames);
  }
  return {};
}

}  // namespace beatloom::fuzz
