#pragma once

#include "context/file_names_dlg.h"
#include "io/file_system.h"
#include "context/context.h"
#include "gate/gate_state.h"
#include "host/shared_state.h"
#include "rhythm/rhythm_state.h"

namespace beatloom {

// Everything that lives from start-up to exit: the shared values and the forms that keep
// their fields between runs.
struct Process {
  explicit Process(FileSystem& files) : files(files) {}

  FileSystem& files;
  SharedState shared;
  CFileNamesDlg fileNames{shared, files};
  RhythmState rhythm{shared};
  GateState gate{files};
  OutputChoice output;

  CommandContext Context(Host& host) { return {host, files, shared, fileNames, output}; }
};

}  // namespace beatloom
