#pragma once

#include <functional>

#include "context/file_names_dlg.h"
#include "io/file_system.h"
#include "io/output_format.h"
#include "host/host.h"
#include "host/shared_state.h"

namespace beatloom {

// Whether a run left its output file(s) written; Checked: a dry run passed every form and
// check and stopped before writing; Ended: the user ended the run where a form offers that,
// with nothing written and nothing failed.
enum class Outcome { NotWritten, Written, Checked, Ended };

// What every command handler works with: the host, the files, the process-wide values, the
// shared file-name form, and how outputs are written.
struct CommandContext {
  Host& host;
  FileSystem& files;
  SharedState& shared;
  CFileNamesDlg& fileNames;
  OutputChoice output{};
};

// Runs a command body; a file error becomes one notice naming the file and the reason, and an
// abandoned form ends the run quietly. Either way nothing counts as written.
Outcome Guarded(Host& host, const std::function<Outcome()>& body);

}  // namespace beatloom
