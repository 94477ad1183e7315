#pragma once

#include "gate/gate_forms.h"

namespace beatloom {

// The gate's process-wide form and the flag its Cancel sets.
struct GateState {
  bool gateCancelled = false;
  CGateParamsDlg params{gateCancelled};
};

}  // namespace beatloom
