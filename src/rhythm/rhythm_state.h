#pragma once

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
};

}  // namespace beatloom
