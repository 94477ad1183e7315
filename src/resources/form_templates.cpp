#include "resources/form_templates.h"

#include <stdexcept>
#include <string>

#include "resources/strings.h"

namespace beatloom {
namespace {

using K = ControlKind;

// Makes the row for one radio button. `first` marks the button that opens a set, and the others of
// the set follow it directly in the list. In "Enter Time Parameters" only "Constant Tempo" passes
// true, for a set of eight; "Gate Parameters" has two sets, so both "Square" and "Mono file" pass
// it. A group box is a separate control with no link to the buttons inside it, so it cannot stand
// in for this mark.
ControlTemplate Radio(int id, std::string_view text, int x, int y, int w, int h, bool first = false) {
  // The values are matched to ControlTemplate's fields by position, so a change in the order of
  // those fields must be followed here and in the rows below.
  return {K::Radio, id, text, x, y, w, h, first};
}

std::vector<FormTemplate> MakeTemplates() {
  return {
      {AboutIds::kForm, "About Beatloom", 235, 58,
       {{K::Icon, kNoId, "128", 11, 17, 20, 20},
        {K::Static, kNoId, kAboutNameLine, 42, 23, 122, 12},
        {K::Static, kNoId, kAboutDescriptionLine, 42, 38, 122, 13},
        {K::DefaultButton, kIdOk, "OK", 178, 7, 50, 14}}},
      {FileNamesIds::kForm, "Enter File Names", 272, 82,
       {{K::DefaultButton, kIdOk, "OK", 215, 6, 50, 14},
        {K::Button, kIdCancel, "Cancel", 215, 24, 50, 14},
        {K::Button, FileNamesIds::kInputFileButton, "Input File", 7, 17, 50, 14},
        {K::Edit, FileNamesIds::kInputEdit, "", 63, 18, 142, 14},
        {K::Edit, FileNamesIds::kOutputEdit, "", 65, 45, 142, 14},
        {K::Static, kNoId, "Output", 119, 63, 44, 12}}},
      {SecondMonoNameIds::kForm, "Enter/Accept 2nd mono Filename", 274, 57,
       {{K::DefaultButton, kIdOk, "OK", 217, 7, 50, 14},
        {K::Button, kIdCancel, "Cancel", 217, 24, 50, 14},
        {K::Edit, SecondMonoNameIds::kNameEdit, "", 37, 15, 153, 14},
        {K::Static, kNoId, "2nd mono filename", 77, 34, 70, 8}}},
      {PanPeriodIds::kForm, "Enter Pan Period", 166, 73,
       {{K::DefaultButton, kIdOk, "OK", 109, 7, 50, 14},
        {K::Button, kIdCancel, "Cancel", 109, 24, 50, 14},
        {K::Edit, PanPeriodIds::kSamplesEdit, "", 7, 36, 95, 14},
        {K::Static, kNoId, "Number of Samples", 7, 52, 67, 13},
        {K::Edit, PanPeriodIds::kSecondsEdit, "", 9, 7, 66, 14},
        {K::Static, kNoId, "Time (secs)", 9, 23, 41, 12}}},
      {TimeParametersIds::kForm, "Enter Time Parameters", 200, 209,
       {{K::DefaultButton, kIdOk, "OK", 143, 7, 50, 14},
        {K::Button, kIdCancel, "Cancel", 143, 24, 50, 14},
        {K::Edit, TimeParametersIds::kRepetitionsEdit, "", 44, 7, 53, 14},
        {K::Static, kNoId, "Total Number of Repetitions", 44, 21, 93, 12},
        {K::Edit, TimeParametersIds::kMaxTempoEdit, "", 43, 31, 40, 14},
        {K::Static, kNoId, "Maximum Tempo", 43, 47, 66, 12},
        {K::Edit, TimeParametersIds::kMinTempoEdit, "", 43, 57, 40, 14},
        {K::Static, kNoId, "Minimum Tempo", 43, 73, 66, 12},
        {K::GroupBox, kNoId, "Tempo Shape", 43, 87, 100, 105},
        Radio(TimeParametersIds::kShapeButtons[0], "Constant Tempo", 49, 100, 68, 10, true),
        Radio(TimeParametersIds::kShapeButtons[1], "Increase Linearly", 49, 111, 69, 10),
        Radio(TimeParametersIds::kShapeButtons[2], "Decrease Linearly", 49, 122, 73, 10),
        Radio(TimeParametersIds::kShapeButtons[3], "Increase Exponentially", 49, 133, 87, 10),
        Radio(TimeParametersIds::kShapeButtons[4], "Decrease Exponentially", 49, 143, 90, 10),
        Radio(TimeParametersIds::kShapeButtons[5], "Sine Curve", 49, 154, 51, 10),
        Radio(TimeParametersIds::kShapeButtons[6], "Cosine Curve", 49, 166, 58, 10),
        Radio(TimeParametersIds::kShapeButtons[7], "Triangular", 49, 177, 47, 10)}},
      {StereoOrMonoIds::kForm, "Stereo or Mono Output?", 161, 97,
       {{K::DefaultButton, kIdOk, "OK", 104, 7, 50, 14},
        {K::Button, kIdCancel, "Cancel", 104, 24, 50, 14},
        {K::Static, kNoId, "Input is mono - Select", 27, 14, 74, 8},
        {K::GroupBox, kNoId, "File Type", 13, 28, 88, 54},
        Radio(StereoOrMonoIds::kKindButtons[0], "Mono", 17, 41, 69, 10, true),
        Radio(StereoOrMonoIds::kKindButtons[1], "Stereo", 17, 53, 69, 10),
        Radio(StereoOrMonoIds::kKindButtons[2], "Two mono files", 17, 65, 69, 10)}},
      {IncompleteReadIds::kForm, "Incomplete File Read", 150, 69,
       {{K::DefaultButton, kIdOk, "OK", 93, 7, 50, 14},
        {K::GroupBox, kNoId, "", 16, 7, 66, 44},
        Radio(IncompleteReadIds::kAbortButton, "Abort", 22, 17, 44, 10, true),
        Radio(IncompleteReadIds::kContinueButton, "Continue", 22, 30, 44, 10)},
       400, 20, "MS Sans Serif", 8, true},
      {ProjectedTimeIds::kForm, "Projected Time of Output File", 140, 58,
       {{K::DefaultButton, kIdOk, "OK", 83, 7, 50, 14},
        {K::Button, ProjectedTimeIds::kQuitButton, "Quit", 83, 24, 50, 14},
        {K::Edit, ProjectedTimeIds::kTimeEdit, "", 13, 16, 63, 14},
        {K::Static, kNoId, "Projected Time", 13, 31, 63, 13}}},
      {MonoToStereoIds::kForm, "Mono-to-Stereo Parameters", 218, 154,
       {Radio(MonoToStereoIds::kModeButtons[0], "Pan left-to-right with time", 27, 36, 120, 12, true),
        Radio(MonoToStereoIds::kModeButtons[1], "Pan right-to-left with time", 27, 49, 120, 12),
        Radio(MonoToStereoIds::kModeButtons[2], "Ping-Pong starting left", 27, 62, 120, 12),
        Radio(MonoToStereoIds::kModeButtons[3], "Ping-Pong starting right", 27, 76, 120, 12),
        Radio(MonoToStereoIds::kModeButtons[4], "Ping-Pong starting center", 27, 89, 120, 12),
        Radio(MonoToStereoIds::kModeButtons[5], "Scan starting left", 27, 102, 120, 12),
        Radio(MonoToStereoIds::kModeButtons[6], "Scan starting right", 27, 114, 120, 12),
        Radio(MonoToStereoIds::kModeButtons[7], "Scan starting center", 27, 127, 120, 12),
        {K::DefaultButton, kIdOk, "OK", 161, 7, 50, 14},
        {K::Button, kIdCancel, "Cancel", 161, 24, 50, 14},
        {K::GroupBox, kNoId, "", 20, 27, 134, 120}}},
      {FinalConsiderationsIds::kForm, "Final Considerations", 342, 156,
       {Radio(FinalConsiderationsIds::kShapeButtons[0], "Constant Amplitude", 18, 25, 133, 10, true),
        Radio(FinalConsiderationsIds::kShapeButtons[1], "Increase Linearly", 18, 38, 133, 10),
        Radio(FinalConsiderationsIds::kShapeButtons[2], "Decrease Linearly", 18, 51, 133, 10),
        Radio(FinalConsiderationsIds::kShapeButtons[3], "Increase Exponentially", 17, 65, 133, 10),
        Radio(FinalConsiderationsIds::kShapeButtons[4], "Decrease Exponentially", 17, 78, 133, 10),
        Radio(FinalConsiderationsIds::kShapeButtons[5], "Sine Curve", 17, 91, 133, 10),
        Radio(FinalConsiderationsIds::kShapeButtons[6], "Cosine Curve", 17, 105, 133, 10),
        Radio(FinalConsiderationsIds::kShapeButtons[7], "Triangular", 17, 118, 133, 10),
        {K::DefaultButton, kIdOk, "OK", 285, 7, 50, 14},
        {K::Button, kIdCancel, "Cancel", 285, 24, 50, 14},
        {K::Edit, FinalConsiderationsIds::kMaxEdit, "", 173, 28, 105, 14},
        {K::Static, kNoId, "Maximum", 195, 46, 43, 8},
        {K::Edit, FinalConsiderationsIds::kMinEdit, "", 174, 61, 105, 14},
        {K::Static, kNoId, "Minimum", 195, 79, 41, 8},
        {K::CheckBox, FinalConsiderationsIds::kPlayCheck, "Play the file", 175, 94, 56, 10},
        {K::GroupBox, kNoId, "Amplitude Shape", 15, 13, 145, 121}}},
      {FilenameErrorIds::kForm, "Filename Error", 225, 55,
       {{K::DefaultButton, kIdOk, "OK", 187, 7, 31, 14},
        {K::Button, kIdCancel, "Cancel", 187, 24, 31, 14},
        {K::Static, kNoId, "Please Rename the output file before continuing.", 13, 22, 163, 13}},
       400, 20, "Copperplate Gothic Bold", 10, true},
      {GateParamsIds::kForm, "Gate Parameters", 320, 201,
       {{K::DefaultButton, kIdOk, "OK", 263, 7, 50, 14},
        {K::Button, kIdCancel, "Cancel", 263, 24, 50, 14},
        {K::Button, GateParamsIds::kIndependentButton, "Independent Wav File", 17, 7, 80, 14},
        {K::Button, GateParamsIds::kDependentButton, "Dependent Wav File", 17, 42, 77, 14},
        {K::GroupBox, GateParamsIds::kEnvelopeGroup, "Envelope", 19, 112, 90, 80},
        Radio(GateParamsIds::kEnvelopeButtons[0], "Square", 24, 126, 75, 10, true),
        Radio(GateParamsIds::kEnvelopeButtons[1], "Triangular", 24, 139, 75, 10),
        Radio(GateParamsIds::kEnvelopeButtons[2], "Sawtooth", 24, 151, 75, 10),
        Radio(GateParamsIds::kEnvelopeButtons[3], "Reverse Sawtooth", 24, 162, 75, 10),
        Radio(GateParamsIds::kEnvelopeButtons[4], "Sine", 24, 174, 75, 10),
        {K::Edit, GateParamsIds::kOutputEdit, "", 17, 95, 217, 14},
        {K::Static, kNoId, "Output Wav file", 17, 77, 78, 14},
        {K::GroupBox, kNoId, "16-bit Threshold", 125, 112, 90, 39},
        {K::Edit, GateParamsIds::kThresholdEdit, "", 139, 127, 62, 14},
        {K::CheckBox, GateParamsIds::kReverseGateCheck, "Reverse Gate", 125, 158, 90, 10},
        {K::GroupBox, kNoId, "Output", 224, 112, 89, 39},
        Radio(GateParamsIds::kOutputModeFirst, "Mono file", 228, 127, 45, 10, true),
        Radio(GateParamsIds::kCombineForStereo, "Combine for Stereo", 228, 138, 76, 10),
        {K::Edit, GateParamsIds::kIndependentEdit, "", 18, 24, 217, 14},
        {K::Edit, GateParamsIds::kDependentEdit, "", 18, 60, 217, 14},
        {K::CheckBox, GateParamsIds::kPlayBackCheck, "Play back output", 224, 158, 89, 10}}},
      {StereoOutputIds::kForm, "Stereo Output", 277, 95,
       {{K::DefaultButton, kIdOk, "OK", 220, 7, 50, 14},
        {K::Button, kIdCancel, "Cancel", 220, 24, 50, 14},
        {K::GroupBox, kNoId, "", 28, 23, 186, 58},
        Radio(StereoOutputIds::kLayoutButtons[0], "Independent and processed dependent audio", 33, 34, 163, 10, true),
        Radio(StereoOutputIds::kLayoutButtons[1], "Independent audio and integrator", 33, 49, 163, 10),
        Radio(StereoOutputIds::kLayoutButtons[2], "Processed dependent audio and integrator", 33, 64, 163, 10)}},
      {MonoOrStereoIds::kForm, "Mono or Stereo?", 180, 98,
       {{K::DefaultButton, kIdOk, "OK", 123, 7, 50, 14},
        {K::Button, kIdCancel, "Cancel", 123, 24, 50, 14},
        {K::GroupBox, kNoId, "Output", 14, 25, 104, 59},
        Radio(MonoOrStereoIds::kBothChannels, "Both Channels", 18, 37, 90, 13, true),
        Radio(MonoOrStereoIds::kLeftOnly, "Left Channel Only", 18, 51, 90, 13),
        Radio(MonoOrStereoIds::kRightOnly, "Right Channel Only", 18, 65, 90, 13)}},
      // The question of "Mono or Stereo?" asked the other way, in its style.
      {StereoToMonoIds::kForm, "Stereo to Mono?", 180, 98,
       {{K::DefaultButton, kIdOk, "OK", 123, 7, 50, 14},
        {K::Button, kIdCancel, "Cancel", 123, 24, 50, 14},
        {K::GroupBox, kNoId, "Output", 14, 25, 104, 59},
        Radio(StereoToMonoIds::kLeftOnly, "Left Channel Only", 18, 37, 90, 13, true),
        Radio(StereoToMonoIds::kRightOnly, "Right Channel Only", 18, 51, 90, 13),
        Radio(StereoToMonoIds::kMix, "Mix of Both", 18, 65, 90, 13)}},
      {InputErrorIds::kForm, "Input Error", 209, 70,
       {{K::DefaultButton, kIdOk, "OK", 152, 7, 50, 14},
        {K::Static, kNoId, "One or more files is not monophonic.", 28, 26, 120, 8},
        {K::Static, kNoId, "Please specify mono files.", 28, 35, 115, 8}},
       400, 40, "MS Sans Serif", 8, true},
  };
}

struct Caption {
  int form;
  int edit;
  std::string_view text;
};

const Caption kCaptions[] = {
    {FileNamesIds::kForm, FileNamesIds::kInputEdit, "Input File"},
    {FileNamesIds::kForm, FileNamesIds::kOutputEdit, "Output"},
    {SecondMonoNameIds::kForm, SecondMonoNameIds::kNameEdit, "2nd mono filename"},
    {PanPeriodIds::kForm, PanPeriodIds::kSamplesEdit, "Number of Samples"},
    {PanPeriodIds::kForm, PanPeriodIds::kSecondsEdit, "Time (secs)"},
    {TimeParametersIds::kForm, TimeParametersIds::kRepetitionsEdit, "Total Number of Repetitions"},
    {TimeParametersIds::kForm, TimeParametersIds::kMaxTempoEdit, "Maximum Tempo"},
    {TimeParametersIds::kForm, TimeParametersIds::kMinTempoEdit, "Minimum Tempo"},
    {ProjectedTimeIds::kForm, ProjectedTimeIds::kTimeEdit, "Projected Time"},
    {FinalConsiderationsIds::kForm, FinalConsiderationsIds::kMaxEdit, "Maximum"},
    {FinalConsiderationsIds::kForm, FinalConsiderationsIds::kMinEdit, "Minimum"},
    {GateParamsIds::kForm, GateParamsIds::kOutputEdit, "Output Wav file"},
    {GateParamsIds::kForm, GateParamsIds::kThresholdEdit, "16-bit Threshold"},
    {GateParamsIds::kForm, GateParamsIds::kIndependentEdit, "Independent Wav File"},
    {GateParamsIds::kForm, GateParamsIds::kDependentEdit, "Dependent Wav File"},
};

}  // namespace

std::string_view EditCaption(int formId, int editId) {
  for (const Caption& caption : kCaptions)
    if (caption.form == formId && caption.edit == editId) return caption.text;
  throw std::logic_error("no caption for edit " + std::to_string(editId) + " of form " + std::to_string(formId));
}

// Goes through the controls in order and returns the first with the id. kNoId is refused because
// many controls share it: without that test, asking for it in "Enter File Names" would return the
// "Output" caption. The pointer leads into this template's own list, so it holds as long as the
// template lives and its controls are not changed; for a form of the shared table that is the
// whole run.
const ControlTemplate* FormTemplate::Find(int controlId) const {
  for (const auto& control : controls)
    if (control.id == controlId && controlId != kNoId) return &control;
  // Asking "About Beatloom" for kIdCancel ends here, as that form has only an OK button; the
  // caller has to test for null.
  return nullptr;
}

// The references given out here and by FormTemplateById point into one constant table, so callers
// may keep them instead of copying a form.
const std::vector<FormTemplate>& AllFormTemplates() {
  // Built on the first call; the language runs this initialisation once even when several threads
  // arrive together.
  static const std::vector<FormTemplate> templates = MakeTemplates();
  return templates;
}

// Searches the table from the top, so of two forms with the same id the later one could not be
// reached. A returned reference has no way to say "not found", so a miss has to throw.
const FormTemplate& FormTemplateById(int id) {
  for (const auto& form : AllFormTemplates())
    if (form.id == id) return form;
  throw std::logic_error("no form template " + std::to_string(id));
}

}  // namespace beatloom
