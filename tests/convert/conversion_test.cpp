#include "convert/conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "convert/mono_or_stereo_dlg.h"
#include "convert/stereo_to_mono_dlg.h"
#include "host/scripted_host.h"
#include "program/process.h"
#include "sequence/sequence.h"
#include "support/wav_bytes.h"

namespace beatloom {
namespace {

using A = FormAction;
using test::Bytes;
using test::Header;
using test::Wav;

constexpr int kBrowse = CFileNamesDlg::kInputFileButton;
constexpr int kIn = CFileNamesDlg::kInputEdit;
constexpr int kOut = CFileNamesDlg::kOutputEdit;
constexpr std::uint32_t kRate = 44100;

struct Conversion : ::testing::Test {
  Conversion() { process.shared.SetConstants(); }

  // The user browses for `input`, types out.wav as the output and answers "Mono or Stereo?".
  Outcome Convert(const std::string& input, std::optional<std::vector<FormAction>> monoOrStereo = {},
                  std::optional<std::vector<FormAction>> stereoToMono = {}) {
    host.AnswerBrowse(input);
    host.Script<CFileNamesDlg>({A::Press(kBrowse), A::Type(kOut, "out.wav")});
    if (monoOrStereo) host.Script<CMonoOrStereoDlg>(*monoOrStereo);
    if (stereoToMono) host.Script<CStereoToMonoDlg>(*stereoToMono);
    return Run();
  }
  Outcome Run() {
    auto context = process.Context(host);
    return OnConversion(context);
  }

  MemoryFileSystem files;
  Process process{files};
  ScriptedHost host;
};

Bytes WithByte(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes[at] = value;
  return bytes;
}

Bytes Plus(Bytes bytes, std::initializer_list<std::uint8_t> more) {
  bytes.insert(bytes.end(), more);
  return bytes;
}

TEST_F(Conversion, WritesTheOtherLayoutFromTheCopiedHeader) {
  const Bytes mono3 = Wav(1, kRate, {1, -2, 3});
  struct Case {
    const char* name;
    Bytes input;
    std::optional<std::vector<FormAction>> monoOrStereo;
    Bytes expected;
  };
  const Case cases[] = {
      {"both channels", mono3, {{A::Check(CMonoOrStereoDlg::kBothChannels)}}, Wav(2, kRate, {1, 1, -2, -2, 3, 3})},
      {"left only", mono3, {{A::Check(CMonoOrStereoDlg::kLeftOnly)}}, Wav(2, kRate, {1, 0, -2, 0, 3, 0})},
      {"right only", mono3, {{A::Check(CMonoOrStereoDlg::kRightOnly)}}, Wav(2, kRate, {0, 1, 0, -2, 0, 3})},
      {"OK with the preset: both channels", mono3, {}, Wav(2, kRate, {1, 1, -2, -2, 3, 3})},
      {"a bare mono header", Header(1, kRate, 0), {}, Header(2, kRate, 0)},
      {"mono, a trailing odd byte dropped", Plus(Wav(1, kRate, {5, -6}), {0x7F}), {},
       Wav(2, kRate, {5, 5, -6, -6})},
      {"stereo keeps the left value of the whole frames", Wav(2, kRate, {10, 11, 20, 21, 30}), {},
       Wav(1, kRate, {10, 20})},
      {"stereo, a trailing odd byte dropped", Plus(Wav(2, kRate, {10, 11, 20, 21}), {0x7F}), {},
       Wav(1, kRate, {10, 20})},
      // The block alignment is not judged: only its low byte is rewritten, byte 33 stays.
      {"high byte of the alignment kept", WithByte(Wav(1, 8000, {7}), 33, 1), {},
       WithByte(Wav(2, 8000, {7, 7}), 33, 1)},
      // A rate of 48000 stored as 80 BB 00 00 reads back as unsigned bytes.
      {"byte rate from the unsigned rate bytes", Wav(2, 48000, {1, 2}), {}, Wav(1, 48000, {1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host = ScriptedHost{};
    files.Put("in.wav", c.input);
    EXPECT_EQ(Convert("in.wav", c.monoOrStereo), Outcome::Written);
    EXPECT_EQ(files.Get("out.wav"), c.expected);
    EXPECT_EQ(files.Get("in.wav"), c.input);
    const bool mono = c.input[22] == 1;
    EXPECT_EQ(host.ShownIds(), (mono ? std::vector<int>{103, 125} : std::vector<int>{103, 127}));
    EXPECT_TRUE(host.Notices().empty());
    EXPECT_TRUE(host.Texts().empty());
    EXPECT_TRUE(host.Played().empty());
  }
}

// Either channel form left with Esc, after a choice was made in it, ends the run before the output exists.
TEST_F(Conversion, AChannelFormLeftWithEscWritesNothing) {
  const std::pair<Bytes, bool> inputs[] = {{Wav(1, kRate, {1, -2, 3}), true}, {Wav(2, kRate, {1, 2, 3, 4}), false}};
  for (const auto& [input, mono] : inputs) {
    SCOPED_TRACE(mono ? "mono" : "stereo");
    host = ScriptedHost{};
    files.Put("in.wav", input);
    const std::vector<FormAction> left = {A::Check(mono ? int{CMonoOrStereoDlg::kRightOnly} : int{CStereoToMonoDlg::kMix}),
                                          A::Escape()};
    EXPECT_EQ(mono ? Convert("in.wav", left) : Convert("in.wav", {}, left), Outcome::Ended);
    EXPECT_FALSE(files.Exists("out.wav"));
    EXPECT_TRUE(host.Notices().empty());
  }
}

// "Stereo to Mono?" keeps the left value, the right one, or their mean rounded half away from zero.
TEST_F(Conversion, StereoToMonoKeepsTheChosenChannelOrTheirMix) {
  const Bytes stereo = Wav(2, kRate, {1, 2, -1, -2, 3, -4, 32767, 32767, -32768, -32768, -32768, 32767, 7});
  const std::pair<std::vector<FormAction>, Bytes> cases[] = {
      {{}, Wav(1, kRate, {1, -1, 3, 32767, -32768, -32768})},
      {{A::Check(CStereoToMonoDlg::kLeftOnly)}, Wav(1, kRate, {1, -1, 3, 32767, -32768, -32768})},
      {{A::Check(CStereoToMonoDlg::kRightOnly)}, Wav(1, kRate, {2, -2, -4, 32767, -32768, 32767})},
      {{A::Check(CStereoToMonoDlg::kMix)}, Wav(1, kRate, {2, -2, -1, 32767, -32768, -1})},
  };
  for (const auto& [answers, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(expected));
    host = ScriptedHost{};
    files.Put("in.wav", stereo);
    EXPECT_EQ(Convert("in.wav", {}, answers), Outcome::Written);
    EXPECT_EQ(files.Get("out.wav"), expected);
  }
}

TEST_F(Conversion, StreamsFilesLongerThanABlockWithNothingLostOrRepeated) {
  std::vector<std::int16_t> mono(600'001), stereo(2 * mono.size());
  for (std::size_t i = 0; i < mono.size(); ++i) {
    mono[i] = static_cast<std::int16_t>(i * 7 + 3);
    stereo[2 * i] = stereo[2 * i + 1] = mono[i];
  }
  files.Put("mono.wav", Wav(1, kRate, mono));
  EXPECT_EQ(Convert("mono.wav", {{A::Check(CMonoOrStereoDlg::kBothChannels)}}), Outcome::Written);
  EXPECT_EQ(files.Get("out.wav"), Wav(2, kRate, stereo));

  files.Put("stereo.wav", Wav(2, kRate, stereo));
  EXPECT_EQ(Convert("stereo.wav"), Outcome::Written);
  EXPECT_EQ(files.Get("out.wav"), Wav(1, kRate, mono));
}

// The form shows the input it converts: a name typed over the browsed one is the one read.
TEST_F(Conversion, ReadsTheNameInTheInputField) {
  files.Put("browsed.wav", Wav(2, kRate, {1, 2}));
  files.Put("typed.wav", Wav(2, kRate, {3, 4}));
  host.AnswerBrowse("browsed.wav");
  host.Script<CFileNamesDlg>({A::Press(kBrowse), A::Type(kIn, "typed.wav"), A::Type(kOut, "out.wav")});
  EXPECT_EQ(Run(), Outcome::Written);
  EXPECT_EQ(files.Get("out.wav"), Wav(1, kRate, {3}));
}

TEST_F(Conversion, AFileAddedWithAddFileIsTheNextInputAndTheFormShowsItsLastNames) {
  files.Put("first.wav", Wav(2, kRate, {1, 2}));
  files.Put("added.wav", Wav(2, kRate, {5, 6}));
  EXPECT_EQ(Convert("first.wav"), Outcome::Written);

  host.AnswerBrowse("added.wav");
  auto context = process.Context(host);
  OnAddFile(context);
  host.Script<CFileNamesDlg>({A::Type(kOut, "second.wav")});
  EXPECT_EQ(Run(), Outcome::Written);
  EXPECT_EQ(files.Get("second.wav"), Wav(1, kRate, {5}));
  // The second showing keeps the first one's output and shows the file last chosen as its input.
  const auto& shown = host.Shown();
  const auto second = std::find_if(shown.rbegin(), shown.rend(),
                                   [](const ScriptedHost::ShownForm& form) { return form.id == CFileNamesDlg::kForm; });
  ASSERT_NE(second, shown.rend());
  EXPECT_EQ(second->texts.at(kIn), "added.wav");
  EXPECT_EQ(second->texts.at(kOut), "out.wav");
}

TEST_F(Conversion, RefusesWithANoticeAndWritesNothing) {
  const Bytes precious = Wav(2, kRate, {9, 9});
  struct Case {
    const char* name;
    std::optional<std::string> browse;
    std::vector<FormAction> form;
    std::vector<std::string> notices;
  };
  const Case cases[] = {
      {"no input chosen", {}, {A::Type(kIn, ""), A::Type(kOut, "out.wav")},
       {"Beatloom: No input file chosen: choose one with \"Input File\" first."}},
      // Another spelling of the input passes the form's own check of equal names.
      {"the input as the output", "in.wav", {A::Press(kBrowse), A::Type(kOut, "./in.wav")},
       {"Beatloom: Cannot write './in.wav': it is the input file; choose another output name."}},
      {"a missing input", "missing.wav", {A::Press(kBrowse), A::Type(kOut, "out.wav")},
       {"Beatloom: Cannot open 'missing.wav': No such file or directory"}},
      {"an input shorter than a header", "short.wav", {A::Press(kBrowse), A::Type(kOut, "out.wav")},
       {"Beatloom: Cannot read 'short.wav': Format not recognised"}},
      {"four channels", "four.wav", {A::Press(kBrowse), A::Type(kOut, "out.wav")},
       {"Beatloom: Cannot read 'four.wav': it has 4 channels; Beatloom reads mono and stereo files"}},
      {"channel count 0", "none.wav", {A::Press(kBrowse), A::Type(kOut, "out.wav")},
       {"Beatloom: Cannot read 'none.wav': Channel count is zero"}},
      {"channel field 01 01", "wide.wav", {A::Press(kBrowse), A::Type(kOut, "out.wav")},
       {"Beatloom: Cannot read 'wide.wav': it has 257 channels; Beatloom reads mono and stereo files"}},
      {"a cancelled form", "in.wav", {A::Press(kBrowse), A::Type(kOut, "out.wav"), A::Escape()}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem disk;
    disk.Put("in.wav", precious);
    disk.Put("short.wav", Bytes(43, 0));
    disk.Put("four.wav", Wav(4, kRate, {1, 2, 3, 4}));
    disk.Put("none.wav", Wav(0, kRate, {1, 2, 3, 4}));
    disk.Put("wide.wav", WithByte(Wav(1, kRate, {1, 2, 3, 4}), 23, 1));
    disk.Put("out.wav", {0x6F, 0x6C, 0x64});
    Process fresh{disk};
    ScriptedHost user;
    if (c.browse) user.AnswerBrowse(*c.browse);
    user.Script<CFileNamesDlg>(c.form);
    auto context = fresh.Context(user);
    EXPECT_EQ(OnConversion(context), Outcome::NotWritten);
    EXPECT_EQ(user.Notices(), c.notices);
    EXPECT_EQ(disk.Get("in.wav"), precious);
    EXPECT_EQ(disk.Get("out.wav"), (Bytes{0x6F, 0x6C, 0x64}));
    EXPECT_EQ(user.ShownIds(), std::vector<int>{103});
  }
}

TEST_F(Conversion, AFailedWriteIsReportedAndLeavesTheOldOutput) {
  files.Put("in.wav", Wav(1, kRate, {1, 2, 3}));
  files.Put("out.wav", {0x6F, 0x6C, 0x64});
  files.FailWritesAfter(50);
  EXPECT_EQ(Convert("in.wav"), Outcome::NotWritten);
  EXPECT_EQ(host.Notices(), std::vector<std::string>{"Beatloom: Cannot write 'out.wav': No space left on device"});
  EXPECT_EQ(files.Get("out.wav"), (Bytes{0x6F, 0x6C, 0x64}));
}

}  // namespace
}  // namespace beatloom
