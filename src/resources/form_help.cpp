/*
 * Looks up the help text of a form by its id in one constant table. The table is built on the
 * first call and shared by later ones. It has a text for each form that form_templates.cpp lays
 * out, so a form added there needs an entry here to have help.
 */
#include "resources/form_help.h"

#include <map>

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

}  // namespace beatloom
