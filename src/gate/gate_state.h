#pragma once

#include "gate/gate_forms.h"

namespace beatloom {

// The gate's process-wide form and the flag its Cancel sets.
struct GateState {
  explicit GateState(FileSystem& files) : params(gateCancelled, files) {}

  bool gateCancelled = false;
  CGateParamsDlg params;
};

}  // namespace beatloom
