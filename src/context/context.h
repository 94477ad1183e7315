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

// The file named in the edit `control` of the form being answered was refused; `message` says
// why (empty where the user said so: "Replace?" answered No).
class FieldRefused : public std::runtime_error {
 public:
  FieldRefused(int control, const std::string& message) : std::runtime_error(message), control_(control) {}
  int Control() const { return control_; }

 private:
  int control_;
};

// Runs `step`, whose refusals (a file error, "Replace?" answered No) are those of the file named
// in the edit `control`.
template <class Step>
decltype(auto) OfField(int control, Step&& step) {
  try {
    return step();
  } catch (const FileError& error) {
    throw FieldRefused(control, error.what());
  } catch (const ReplaceDeclined&) {
    throw FieldRefused(control, "");
  }
}

// Tells `refused`, and, where the host asks again, selects its edit in `form` for its next
// showing; false where the run ends instead.
bool ShowAgain(Host& host, Form& form, const FieldRefused& refused);

// Shows `form` (`show` is false once the user leaves it) and runs `body` with its answers; a
// refused field shows the form again with what was typed, where the host asks again.
Outcome UntilAccepted(Host& host, Form& form, const std::function<bool()>& show, const std::function<Outcome()>& body);

}  // namespace beatloom
