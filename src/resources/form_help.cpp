#include "resources/form_help.h"

#include <map>
#include <utility>

#include "resources/ids.h"

namespace beatloom {

// The views returned point at string literals, so a caller may keep them for the whole run. The
// map holds one text for an id: two entries with the same id would leave only one of them, without
// any error.
std::string_view FormHelp(int formId) {
  static const std::map<int, std::string_view> help = {
      {AboutIds::kForm, "The program's name and version."},
      {FileNamesIds::kForm,
       "The file to read and the file to write. \"Input File\" chooses the input in a file dialog and "
       "proposes its name as the output; both names can also be typed. The output may not be the input."},
      {SecondMonoNameIds::kForm, "The name of the second mono file, which holds the right channel."},
      {PanPeriodIds::kForm,
       "How long one movement between the speakers takes: in seconds, or in samples. Typing one sets the other."},
      {TimeParametersIds::kForm,
       "The number of beats, the highest and the lowest tempo in beats per minute, and how the tempo moves "
       "between them over the rhythm."},
      {StereoOrMonoIds::kForm,
       "What the mono beat becomes: a mono file, a stereo file in which the beat moves between the speakers, "
       "or two mono files for the left and the right channel."},
      {IncompleteReadIds::kForm,
       "The input ended before the gate had read all of it. Abort writes nothing more; Continue goes on with "
       "what was read."},
      {ProjectedTimeIds::kForm,
       "How long the rhythm will be. OK goes on; Quit ends the command with nothing written."},
      {MonoToStereoIds::kForm,
       "How the beat moves between the speakers: a pan from one side to the other, ping-pong, or a scan, "
       "starting left, right or in the center."},
      {FinalConsiderationsIds::kForm,
       "The amplitude curve: its shape between the minimum and the maximum factor. \"Play\" plays the file "
       "when it is written."},
      {FilenameErrorIds::kForm, "The output name may not be the name of a file the command reads."},
      {GateParamsIds::kForm,
       "The independent file, whose level opens and closes the dependent file; the output; the threshold; the "
       "envelope of each open stretch; and mono or stereo output."},
      {StereoOutputIds::kForm, "What the two channels of the gate's stereo output hold."},
      {MonoOrStereoIds::kForm,
       "Where the mono sound goes in the new stereo file: both channels (the default), the left only or the "
       "right only."},
      {StereoToMonoIds::kForm,
       "What goes into the new mono file from the stereo one: the left channel only (the default), the "
       "right only, or a mix of both."},
      {InputErrorIds::kForm, "The gate reads mono files only."},
  };
  // An id without an entry gives an empty view instead of an exception, so the caller tests
  // empty() to learn that there is nothing to show. The map is const, which rules out operator[]
  // and its habit of adding missing keys.
  auto it = help.find(formId);
  return it == help.end() ? std::string_view() : it->second;
}

std::string_view ControlHelp(int formId, int control) {
  using Key = std::pair<int, int>;
  constexpr std::string_view kClose = "Closes this message.";
  constexpr std::string_view kCurveShapes = "Decides how the value moves from the minimum to the maximum over the rhythm; the picture on the right shows it.";
  static const std::map<Key, std::string_view> help = {
      {{AboutIds::kForm, kIdOk}, kClose},
      {{FileNamesIds::kForm, FileNamesIds::kInputFileButton},
       "Chooses the file to read in a file dialog, and proposes its name for the output."},
      {{FileNamesIds::kForm, FileNamesIds::kInputEdit}, "The file the command reads: a sound file of any format the reader opens."},
      {{FileNamesIds::kForm, FileNamesIds::kOutputEdit},
       "The file the command writes; its extension chooses the format. It may not be the input."},
      {{SecondMonoNameIds::kForm, SecondMonoNameIds::kNameEdit},
       "The file that gets the right channel; the first output gets the left one."},
      {{PanPeriodIds::kForm, PanPeriodIds::kSamplesEdit}, "The length of one movement between the speakers, in samples."},
      {{PanPeriodIds::kForm, PanPeriodIds::kSecondsEdit},
       "The same length in seconds; typing it fills in the samples at the beat's rate."},
      {{TimeParametersIds::kForm, TimeParametersIds::kRepetitionsEdit}, "The number of beats; the rhythm always has five."},
      {{TimeParametersIds::kForm, TimeParametersIds::kMaxTempoEdit}, "The fastest tempo, in beats per minute."},
      {{TimeParametersIds::kForm, TimeParametersIds::kMinTempoEdit},
       "The slowest tempo, in beats per minute; a beat slower than the beat's own length is followed by silence."},
      {{TimeParametersIds::kForm, TimeParametersIds::kShapeButtons[0]}, "Every beat at the maximum tempo, back to back."},
      {{TimeParametersIds::kForm, TimeParametersIds::kShapeButtons[1]}, "From the minimum tempo up to the maximum in equal steps."},
      {{TimeParametersIds::kForm, TimeParametersIds::kShapeButtons[2]}, "From the maximum tempo down to the minimum in equal steps."},
      {{TimeParametersIds::kForm, TimeParametersIds::kShapeButtons[3]}, "From the minimum tempo up to the maximum, by equal ratios."},
      {{TimeParametersIds::kForm, TimeParametersIds::kShapeButtons[4]}, "From the maximum tempo down to the minimum, by equal ratios."},
      {{TimeParametersIds::kForm, TimeParametersIds::kShapeButtons[5]}, "From the minimum tempo up to the maximum and back, along half a sine wave."},
      {{TimeParametersIds::kForm, TimeParametersIds::kShapeButtons[6]}, "From the maximum tempo down to the minimum and back, along a cosine wave."},
      {{TimeParametersIds::kForm, TimeParametersIds::kShapeButtons[7]}, "From the minimum tempo up in equal steps, then down again."},
      {{StereoOrMonoIds::kForm, StereoOrMonoIds::kKindButtons[0]}, "One mono file, as the beat is."},
      {{StereoOrMonoIds::kForm, StereoOrMonoIds::kKindButtons[1]}, "One stereo file, in which the beat moves between the speakers."},
      {{StereoOrMonoIds::kForm, StereoOrMonoIds::kKindButtons[2]}, "Two mono files, one for the left and one for the right channel."},
      {{IncompleteReadIds::kForm, kIdOk}, "Goes on as chosen above."},
      {{IncompleteReadIds::kForm, IncompleteReadIds::kAbortButton}, "Writes nothing more."},
      {{IncompleteReadIds::kForm, IncompleteReadIds::kContinueButton}, "Goes on with what was read."},
      {{ProjectedTimeIds::kForm, ProjectedTimeIds::kQuitButton}, "Ends the command with nothing written."},
      {{ProjectedTimeIds::kForm, ProjectedTimeIds::kTimeEdit}, "How long the rhythm will be, in minutes and seconds."},
      {{MonoToStereoIds::kForm, MonoToStereoIds::kModeButtons[0]}, "From the left speaker to the right one over the whole rhythm."},
      {{MonoToStereoIds::kForm, MonoToStereoIds::kModeButtons[1]}, "From the right speaker to the left one over the whole rhythm."},
      {{MonoToStereoIds::kForm, MonoToStereoIds::kModeButtons[2]}, "Back and forth between the speakers, starting left, one way each pan period."},
      {{MonoToStereoIds::kForm, MonoToStereoIds::kModeButtons[3]}, "Back and forth between the speakers, starting right, one way each pan period."},
      {{MonoToStereoIds::kForm, MonoToStereoIds::kModeButtons[4]}, "Back and forth between the speakers, starting in the center."},
      {{MonoToStereoIds::kForm, MonoToStereoIds::kModeButtons[5]}, "From left to right each pan period, then at once back to the left; each beat fades in."},
      {{MonoToStereoIds::kForm, MonoToStereoIds::kModeButtons[6]}, "From right to left each pan period, then at once back to the right; each beat fades in."},
      {{MonoToStereoIds::kForm, MonoToStereoIds::kModeButtons[7]}, "Like scanning from the left, starting in the center; each beat fades in."},
      {{FinalConsiderationsIds::kForm, FinalConsiderationsIds::kShapeButtons[0]}, "Every value as the beat has it, whatever the minimum and maximum."},
      {{FinalConsiderationsIds::kForm, FinalConsiderationsIds::kShapeButtons[1]}, kCurveShapes},
      {{FinalConsiderationsIds::kForm, FinalConsiderationsIds::kShapeButtons[2]}, kCurveShapes},
      {{FinalConsiderationsIds::kForm, FinalConsiderationsIds::kShapeButtons[3]}, kCurveShapes},
      {{FinalConsiderationsIds::kForm, FinalConsiderationsIds::kShapeButtons[4]}, kCurveShapes},
      {{FinalConsiderationsIds::kForm, FinalConsiderationsIds::kShapeButtons[5]}, kCurveShapes},
      {{FinalConsiderationsIds::kForm, FinalConsiderationsIds::kShapeButtons[6]}, kCurveShapes},
      {{FinalConsiderationsIds::kForm, FinalConsiderationsIds::kShapeButtons[7]}, kCurveShapes},
      {{FinalConsiderationsIds::kForm, FinalConsiderationsIds::kMaxEdit},
       "The largest factor the values are scaled by; the one proposed brings the beat's peak to full scale."},
      {{FinalConsiderationsIds::kForm, FinalConsiderationsIds::kMinEdit}, "The smallest factor the values are scaled by."},
      {{FinalConsiderationsIds::kForm, FinalConsiderationsIds::kPlayCheck}, "Plays the file once it is written."},
      {{FilenameErrorIds::kForm, kIdOk}, "Brings back the name to correct."},
      {{FilenameErrorIds::kForm, kIdCancel}, "Ends the command with nothing written."},
      {{GateParamsIds::kForm, GateParamsIds::kIndependentButton}, "Chooses the independent file in a file dialog."},
      {{GateParamsIds::kForm, GateParamsIds::kDependentButton}, "Chooses the dependent file in a file dialog."},
      {{GateParamsIds::kForm, GateParamsIds::kIndependentEdit}, "The mono file whose level opens and closes the gate."},
      {{GateParamsIds::kForm, GateParamsIds::kDependentEdit}, "The mono file that the gate lets through while it is open."},
      {{GateParamsIds::kForm, GateParamsIds::kOutputEdit}, "The file the gate writes; its extension chooses the format."},
      {{GateParamsIds::kForm, GateParamsIds::kThresholdEdit}, "The level of the independent file above which the gate opens."},
      {{GateParamsIds::kForm, GateParamsIds::kReverseGateCheck}, "Opens the gate below the threshold instead of above it."},
      {{GateParamsIds::kForm, GateParamsIds::kPlayBackCheck}, "Plays the file once it is written."},
      {{GateParamsIds::kForm, GateParamsIds::kEnvelopeButtons[0]}, "Each open stretch at full level from its start to its end."},
      {{GateParamsIds::kForm, GateParamsIds::kEnvelopeButtons[1]}, "Each open stretch rises to full level and falls again."},
      {{GateParamsIds::kForm, GateParamsIds::kEnvelopeButtons[2]}, "Each open stretch starts at full level and falls."},
      {{GateParamsIds::kForm, GateParamsIds::kEnvelopeButtons[3]}, "Each open stretch rises to full level."},
      {{GateParamsIds::kForm, GateParamsIds::kEnvelopeButtons[4]}, "Each open stretch swells and fades along half a sine wave."},
      {{GateParamsIds::kForm, GateParamsIds::kOutputModeFirst}, "One mono file: the gated dependent sound."},
      {{GateParamsIds::kForm, GateParamsIds::kCombineForStereo}, "A stereo file; the next form asks what its two channels hold."},
      {{StereoOutputIds::kForm, StereoOutputIds::kLayoutButtons[0]}, "Left: the independent sound; right: the gated dependent sound."},
      {{StereoOutputIds::kForm, StereoOutputIds::kLayoutButtons[1]}, "Left: the independent sound; right: the gate's level."},
      {{StereoOutputIds::kForm, StereoOutputIds::kLayoutButtons[2]}, "Left: the gated dependent sound; right: the gate's level."},
      {{MonoOrStereoIds::kForm, MonoOrStereoIds::kBothChannels}, "The mono sound in both channels."},
      {{MonoOrStereoIds::kForm, MonoOrStereoIds::kLeftOnly}, "The mono sound in the left channel, the right one silent."},
      {{MonoOrStereoIds::kForm, MonoOrStereoIds::kRightOnly}, "The mono sound in the right channel, the left one silent."},
      {{StereoToMonoIds::kForm, StereoToMonoIds::kLeftOnly}, "The left channel alone."},
      {{StereoToMonoIds::kForm, StereoToMonoIds::kRightOnly}, "The right channel alone."},
      {{StereoToMonoIds::kForm, StereoToMonoIds::kMix}, "The two channels mixed into one."},
      {{InputErrorIds::kForm, kIdOk}, kClose},
  };
  if (auto it = help.find({formId, control}); it != help.end()) return it->second;
  // The two buttons every other form ends with.
  if (control == kIdOk) return "Goes on with what the form holds; a value it cannot take is named and selected.";
  if (control == kIdCancel) return "Ends the command with nothing written, as Esc does.";
  return {};
}

}  // namespace beatloom
