/*
 * Drives small forms through a scripted host and checks how values travel: from the bound
 * variables into the controls when a form is shown, and back when it is closed with OK. A test
 * queues actions with Script where it needs input and then calls ShowModal; with nothing queued
 * the form is closed with OK as it stands. Shown and Notices then tell what was displayed.
 */
#include "host/form.h"

#include <gtest/gtest.h>

#include "host/scripted_host.h"
#include "resources/ids.h"

namespace beatloom {
namespace {

// The pan period's controls are enough for every kind of field: two edits.
class IntegerAndFloatForm : public Form, public PanPeriodIds {
 public:
  IntegerAndFloatForm() : Form(kForm) {
    BindInteger(kSamplesEdit, samples);
    CheckIntegerRange(kSamplesEdit, samples, 10, 2147483647);
    BindFloat(kSecondsEdit, seconds);
    CheckFloatRange(kSecondsEdit, seconds, 0.0f, 1000000.0f);
  }
  std::int32_t samples = 44000;
  float seconds = 0.997732f;
};

class ChoicesForm : public Form, public FinalConsiderationsIds {
 public:
  ChoicesForm() : Form(kForm) {
    BindCheck(kPlayCheck, play);
    BindFloat(kMaxEdit, maximum);
    // Binding the first button covers the whole group: checking button 5 or 7 reads back as that
    // index.
    BindRadio(kShapeButtons[0], shape);
  }
  int play = 0;
  float maximum = 1.0f;
  int shape = -1;
};

TEST(Form, ShowsFieldsInTheirFormats) {
  ScriptedHost host;
  IntegerAndFloatForm form;
  EXPECT_EQ(host.ShowModal(form), ModalResult::Ok);
  EXPECT_EQ(host.Shown()[0].texts.at(IntegerAndFloatForm::kSamplesEdit), "44000");
  EXPECT_EQ(host.Shown()[0].texts.at(IntegerAndFloatForm::kSecondsEdit), "0.997732");
}

TEST(Form, RefusesTheFirstBadFieldWithItsMessageAndStaysOpen) {
  struct Case {
    const char* samples;
    const char* seconds;
    const char* message;
    std::int32_t samplesAfter;
  };
  // The last column shows how far the reading got. "12a" does not parse, so samples stays 44000,
  // while 9 is stored before its range check refuses it. In the last two cases 20 is already
  // stored when the seconds stop the form.
  const Case cases[] = {
      {"12a", "1", "Beatloom: Please enter an integer.", 44000},
      {"", "1", "Beatloom: Please enter an integer.", 44000},
      {"9", "1", "Beatloom: Please enter an integer between 10 and 2147483647.", 9},
      {"20", "abc", "Beatloom: Please enter a number.", 20},
      {"20", "-1", "Beatloom: Please enter a number between 0 and 1e+06.", 20},
  };
  for (const auto& c : cases) {
    // A new host and form for each case keep the notice count at one and the starting value at
    // 44000.
    ScriptedHost host;
    IntegerAndFloatForm form;
    host.Script<IntegerAndFloatForm>({FormAction::Type(IntegerAndFloatForm::kSamplesEdit, c.samples),
                                      FormAction::Type(IntegerAndFloatForm::kSecondsEdit, c.seconds)});
    EXPECT_THROW(host.ShowModal(form), CommandAbandoned);
    EXPECT_TRUE(form.IsOpen());
    ASSERT_EQ(host.Notices().size(), 1u);
    EXPECT_EQ(host.Notices()[0], c.message);
    EXPECT_EQ(form.samples, c.samplesAfter);
  }
}

TEST(Form, EscapeKeepsEveryFieldAsItWas) {
  ScriptedHost host;
  IntegerAndFloatForm form;
  host.Script<IntegerAndFloatForm>({FormAction::Type(IntegerAndFloatForm::kSamplesEdit, "77"), FormAction::Escape()});
  EXPECT_EQ(host.ShowModal(form), ModalResult::Cancel);
  EXPECT_EQ(form.samples, 44000);
}

TEST(Form, RadioGroupsCheckBoxesAndFloatsGoThroughTheirControls) {
  ScriptedHost host;
  ChoicesForm form;
  host.Script<ChoicesForm>({});
  EXPECT_EQ(host.ShowModal(form), ModalResult::Ok);
  EXPECT_EQ(form.shape, -1);  // no button checked
  host.Script<ChoicesForm>({FormAction::Check(ChoicesForm::kShapeButtons[5]),
                            FormAction::Check(ChoicesForm::kPlayCheck), FormAction::Type(ChoicesForm::kMaxEdit, "2.5")});
  host.ShowModal(form);
  EXPECT_EQ(form.shape, 5);
  EXPECT_EQ(form.play, 1);
  EXPECT_EQ(form.maximum, 2.5f);
  host.Script<ChoicesForm>({FormAction::Check(ChoicesForm::kShapeButtons[7])});
  host.ShowModal(form);
  EXPECT_EQ(form.shape, 7);  // checking one button clears the others
  // Index 2 is the third showing, recorded as the form opened and before its script acted, so
  // button 5 is still the checked one there.
  EXPECT_EQ(host.Shown()[2].checks.at(ChoicesForm::kShapeButtons[5]), 1);
}

TEST(Form, AnUntouchedFloatIsReadBackFromItsText) {
  ScriptedHost host;
  ChoicesForm form;
  // This value is shown as 1.99994, and OK reads that text back, so the field changes although
  // nobody typed in it.
  form.maximum = static_cast<float>(32767.0 / 16384);
  host.ShowModal(form);
  EXPECT_EQ(form.maximum, 1.99994f);
}

TEST(Form, CheckBoxValuesOutsideTheStatesAreShownClearAndReset) {
  ScriptedHost host;
  ChoicesForm form;
  form.play = 5;
  host.ShowModal(form);
  EXPECT_EQ(host.Shown()[0].checks.at(ChoicesForm::kPlayCheck), 0);
  EXPECT_EQ(form.play, 0);
}

}  // namespace
}  // namespace beatloom
