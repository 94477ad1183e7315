#pragma once

#include <vector>

#include "io/planned_file.h"
#include "host/shared_state.h"
#include "rhythm/rhythm_forms.h"

namespace beatloom {

// The rhythm's forms that live as long as the process and so keep their last fields.
struct RhythmState {
  explicit RhythmState(const SharedState& shared) : panPeriod(shared) {}

  CPanPeriodDlg panPeriod;
  CTimeParametersDlg timeParameters;
  // Stop once every form and check has passed, before the first sample: nothing is committed.
  bool dryRun = false;
  // What the last run found, for the command line: the fastest tempo at which the beats do not
  // overlap, whether a beat is shorter than its own length, and the projected length in seconds.
  double maxTempo = 0;
  bool beatsCutShort = false;
  double projectedSeconds = 0;
  // The beat file's own length and the part of it that the rhythm uses, in seconds.
  double beatFileSeconds = 0;
  double beatSeconds = 0;
  // What a dry run would have written.
  std::vector<PlannedFile> planned;
};

}  // namespace beatloom
