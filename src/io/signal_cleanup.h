#pragma once

#include <csignal>
#include <string>

namespace beatloom {

// Set once by each program at start-up. A write past the file-size limit then fails (EFBIG) as a
// full disk does, instead of ending the process. SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGABRT (a
// library's failed assertion) remove every temporary output file still open, say on standard
// error which output was not written, and end the process by that same signal (a shell sees
// 128 + its number). They are handled on the thread
// that calls this, the one that makes the output files: another thread that takes one hands it
// on. A signal that was ignored when the program started stays ignored.
void HandleFileSignals();

// A temporary output file's entry in the table that the signal handler empties: the file `name`
// in the open folder `folder`, standing for the output `output`. Everything the handler needs is
// copied in here, so that it only unlinks and writes. Without room in the table (more outputs
// open at once than any command makes) the file is removed by its owner alone. The entry ends
// with its owner, or earlier at End(), once the file is no longer a temporary one.
class SignalCleanup {
 public:
  SignalCleanup(int folder, const std::string& name, const std::string& output);
  ~SignalCleanup() { End(); }
  void End();
  SignalCleanup(const SignalCleanup&) = delete;
  SignalCleanup& operator=(const SignalCleanup&) = delete;

 private:
  int entry_ = -1;
};

// Holds back the signals that clean up, while a temporary file is made and entered in the table:
// one that arrives in between is handled once the file is there to remove.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
#ifndef _WIN32
  sigset_t before_;
#endif
};

}  // namespace beatloom
