#include "rhythm/rhythm_forms.h"

#include <gtest/gtest.h>

#include "host/scripted_host.h"
#include "program/process.h"
#include "rhythm/rhythm_run.h"
#include "rhythm/rhythm_texts.h"
#include "support/rhythm_fixture.h"
#include "support/wav_bytes.h"

namespace beatloom {
namespace {

using A = FormAction;
using test::Bytes;
using test::Wav;

TEST(RhythmTexts, DefaultSecondNames) {
  // The name is cut at the first dot after the last forward slash, then gets "2" and the
  // extension: "out/x.y.AIFF" gives "out/x", "2", ".AIFF". A backslash does not count as a
  // separator, so "C:\\my.dir\\beat.wav" is cut inside its directory name.
  const std::pair<const char*, const char*> cases[] = {
      {"beat.wav", "beat2.wav"},   {"out.wav", "out2.wav"},         {".wav", "2.wav"},
      {"C:\\my.dir\\beat.wav", "C:\\my2.wav"}, {"takes/loop", "takes/loop2.wav"},
      {"out/take.wav", "out/take2.wav"}, {"./a.b/x.wav", "./a.b/x2.wav"}, {"./out/x.wav", "./out/x2.wav"},
      {"a.b/.wav", "a.b/2.wav"},
      // Another format's second file is in that format, its extension as typed.
      {"take.flac", "take2.flac"}, {"out/x.y.AIFF", "out/x2.AIFF"}, {"x.xyz", "x2.wav"},
  };
  for (const auto& [output, second] : cases) EXPECT_EQ(DefaultSecondName(output), second) << output;
}

TEST(RhythmTexts, MaximumTempoKeepsSevenDigitsAndThePoint) {
  // Seven significant digits, with trailing zeros dropped but the point kept: 60 / (44000 / 44100)
  // = 60.13636, while 1234567.8 rounds to "1234568.".
  const std::pair<double, const char*> cases[] = {
      {60 / (44000.0 / 44100), "60.13636"}, {120, "120."}, {201.5232, "201.5232"}, {0.5, "0.5"}, {1234567.8, "1234568."},
  };
  for (const auto& [bpm, text] : cases) EXPECT_EQ(FormatMaxTempo(bpm), text) << bpm;
  // The line for the screen puts a zero after a bare point, so "120." reads "120.0".
  EXPECT_EQ(MaxTempoLine(120), "120.0 is maximum BPM without truncation.");
}

TEST(RhythmTexts, ProjectedTimeInMinutesAndSeconds) {
  // Fractions of a second are cut, not rounded: 5.9 stays at 5. Seconds are padded to two digits,
  // minutes are not.
  EXPECT_EQ(ProjectedTimeText(5.9), "0:05");
  EXPECT_EQ(ProjectedTimeText(83.2), "1:23");
  EXPECT_EQ(ProjectedTimeText(600), "10:00");
}

struct Forms : ::testing::Test {
  Forms() { shared.SetConstants(); }
  SharedState shared;
  ScriptedHost host;
};

TEST_F(Forms, PanPeriodFollowsTheTimeTheUserTypes) {
  shared.sampleRate = 44100;
  CPanPeriodDlg form(shared);
  // The presets go in before Open, which fills the edits from them. Converting the shown 0.997732
  // back would give about 43999.98 samples, not the preset 44000.
  form.m_samples = 44000;
  form.m_seconds = static_cast<float>(44000.0 / 44100);
  form.Open(host);
  // The form's own filling does not count as typing: the samples stay as preset.
  EXPECT_EQ(form.Text(CPanPeriodDlg::kSamplesEdit), "44000");
  EXPECT_EQ(form.Text(CPanPeriodDlg::kSecondsEdit), "0.997732");
  form.UserTyped(CPanPeriodDlg::kSecondsEdit, "0.5");
  EXPECT_EQ(form.Text(CPanPeriodDlg::kSamplesEdit), "22050");
  // A time still being typed, or not a number, leaves the samples and says nothing; so does an
  // empty number of samples.
  for (const char* typed : {"", "-", "0.5x", "abc", "-1", "2e6"}) {
    // "0.5x" is refused whole rather than read as 0.5, and "2e6" is a number, but at 44100 per
    // second it exceeds the largest sample count, 2147483647.
    form.UserTyped(CPanPeriodDlg::kSecondsEdit, typed);
    EXPECT_EQ(form.Text(CPanPeriodDlg::kSamplesEdit), "22050") << typed;
  }
  form.UserTyped(CPanPeriodDlg::kSamplesEdit, "");
  // A valid time, worth 11025 samples, still does not refill an edit the user has emptied.
  form.UserTyped(CPanPeriodDlg::kSecondsEdit, "0.25");
  EXPECT_EQ(form.Text(CPanPeriodDlg::kSamplesEdit), "");
  EXPECT_TRUE(host.Notices().empty());
  form.UserTyped(CPanPeriodDlg::kSamplesEdit, "9");
  form.UserPressed(kIdOk);
  EXPECT_TRUE(form.IsOpen());
  EXPECT_EQ(host.Notices(), (std::vector<std::string>{"Beatloom: Please enter an integer between 10 and 2147483647."}));
}

TEST_F(Forms, TimeParametersRefuseTemposTheCurvesCannotUse) {
  // In turn: a zero minimum, a negative one, a minimum above the maximum, and a negative maximum.
  const std::pair<const char*, const char*> refused[] = {{"0", "120"}, {"-60", "120"}, {"130", "120"}, {"60", "-1"}};
  for (const auto& [min, max] : refused) {
    CTimeParametersDlg form;
    form.Open(host);
    form.UserTyped(CTimeParametersDlg::kMinTempoEdit, min);
    form.UserTyped(CTimeParametersDlg::kMaxTempoEdit, max);
    form.UserPressed(kIdOk);
    EXPECT_TRUE(form.IsOpen()) << min << " " << max;
  }
  EXPECT_EQ(host.Notices().back(), "Beatloom: Please enter tempos above 0, the minimum not above the maximum.");
  // Equal tempos are the boundary that is still accepted.
  CTimeParametersDlg equal;
  equal.Open(host);
  equal.UserTyped(CTimeParametersDlg::kMinTempoEdit, "90");
  equal.UserTyped(CTimeParametersDlg::kMaxTempoEdit, "90");
  equal.UserPressed(kIdOk);
  EXPECT_FALSE(equal.IsOpen());
}

TEST_F(Forms, FinalConsiderationsRefuseExponentialsBelowTheOffset) {
  struct Case {
    int shapeButton;
    const char* min;
    bool accepted;
  };
  // Buttons 1013 and 1014 choose exponential shapes, for which -0.01 itself is already too low;
  // 1010 takes a negative minimum.
  const Case cases[] = {{1013, "-0.01", false}, {1014, "-0.5", false}, {1013, "0", true}, {1010, "-0.5", true}};
  for (const auto& c : cases) {
    CFinalConsiderationsDlg form;
    form.m_maxAmplitude = 1.0f;
    form.m_amplitudeShape = 0;
    form.Open(host);
    form.UserChecked(c.shapeButton, true);
    form.UserTyped(CFinalConsiderationsDlg::kMinEdit, c.min);
    form.UserPressed(kIdOk);
    EXPECT_EQ(!form.IsOpen(), c.accepted) << c.shapeButton << " " << c.min;
  }
  EXPECT_EQ(host.Notices(), (std::vector<std::string>(2, "Beatloom: Please enter amplitudes above -0.01 for an exponential shape.")));
}

TEST_F(Forms, SecondNameMayBeNeitherEmptyNorOneOfTheFileNames) {
  MemoryFileSystem files;
  // "./out.wav" is refused too: another spelling of the output's name does not get past the check.
  for (const char* name : {"", "beat.wav", "out.wav", "./out.wav"}) {
    CSecondMonoNameDlg form(files, "beat.wav", "out.wav");
    files.Put("out.wav", Bytes{});
    form.Open(host);
    form.UserTyped(CSecondMonoNameDlg::kNameEdit, name);
    form.UserPressed(kIdOk);
    EXPECT_TRUE(form.IsOpen()) << name;
    form.UserTyped(CSecondMonoNameDlg::kNameEdit, "right.wav");
    form.UserPressed(kIdOk);
    EXPECT_FALSE(form.IsOpen());
    EXPECT_EQ(form.m_name, "right.wav");
  }
  // One form 121 per refused name; the accepted "right.wav" adds none.
  EXPECT_EQ(host.ShownIds(), (std::vector<int>(4, 121)));
}

TEST_F(Forms, ProjectedTimeQuitsOnlyByItsButton) {
  CProjectedTimeDlg ok;
  ok.Open(host);
  ok.UserPressed(kIdOk);
  EXPECT_FALSE(ok.m_quit);
  CProjectedTimeDlg escaped;
  escaped.Open(host);
  escaped.UserCancelled();
  EXPECT_FALSE(escaped.m_quit);
  CProjectedTimeDlg quit;
  quit.Open(host);
  quit.UserPressed(CProjectedTimeDlg::kQuitButton);
  EXPECT_FALSE(quit.IsOpen());
  EXPECT_TRUE(quit.m_quit);
}

struct FormsInARun : test::RhythmRun {};

TEST_F(FormsInARun, PresetsComeFromTheBeatAndTheRepetitionsAreNotUsed) {
  std::vector<std::int16_t> values(600, 100);
  values[300] = 16384;
  // Repetitions 3 change nothing: five beats at the presets.
  host.Script<CTimeParametersDlg>({A::Type(CTimeParametersDlg::kRepetitionsEdit, "3")});
  host.Script<CFinalConsiderationsDlg>({A::Check(CFinalConsiderationsDlg::kPlayCheck)});
  ASSERT_EQ(Run(Wav(1, 1000, values)), Outcome::Written);
  const auto& final = host.Shown().back();
  EXPECT_EQ(final.id, 120);
  EXPECT_EQ(final.texts.at(CFinalConsiderationsDlg::kMaxEdit), "1.99994");
  EXPECT_EQ(final.texts.at(CFinalConsiderationsDlg::kMinEdit), "0.1");
  EXPECT_EQ(final.checks.at(1021), 1);
  EXPECT_EQ(final.checks.at(CFinalConsiderationsDlg::kPlayCheck), 0);
  EXPECT_EQ(files.Get("out.wav").size(), 44 + 5 * 600 * 2u);
  EXPECT_EQ(host.Played(), (std::vector<std::string>{"out.wav"}));
  EXPECT_TRUE(host.Notices().empty());
}

TEST_F(FormsInARun, AnOutputKindLeftUncheckedIsMono) {
  ASSERT_EQ(Run(Wav(1, 1000, std::vector<std::int16_t>(600, 100))), Outcome::Written);
  EXPECT_EQ(files.Get("out.wav")[22], 1);
  EXPECT_EQ(host.ShownIds(), (std::vector<int>{103, 107, 106, 111, 120}));
}

}  // namespace
}  // namespace beatloom
