// Windows has no signals to the program: Ctrl+C, Ctrl+Break and the closing of the console reach
// a console control handler, on a thread of its own. It removes every temporary output file
// still open, says on standard error which output was not written, and ends the process with the
// status Windows gives a program that Ctrl+C ended. Here the cleanup's `name` is the temporary
// file's whole path and `folder` is not used.
#include "io/signal_cleanup.h"

#include <windows.h>

#include <map>
#include <utility>

#include "io/windows_names.h"
#include "resources/strings.h"

namespace beatloom {
namespace {

struct Entry {
  std::wstring path;
  std::string notice;  // up to the event's name
};

// The table and the lock that the handler takes before it empties the table, and keeps.
struct Table {
  Table() { ::InitializeCriticalSection(&lock); }
  CRITICAL_SECTION lock;
  std::map<int, Entry> entries;
  int next = 0;
};

Table& TheTable() {
  static Table table;
  return table;
}

const char* EventName(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT: return "Ctrl+C";
    case CTRL_BREAK_EVENT: return "Ctrl+Break";
    default: return "closing the console";
  }
}

BOOL WINAPI RemoveTemporaryFiles(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  Table& table = TheTable();
  ::EnterCriticalSection(&table.lock);
  const HANDLE standardError = ::GetStdHandle(STD_ERROR_HANDLE);
  for (const auto& [number, entry] : table.entries) {
    // Open for writing elsewhere, the file goes once the process has ended.
    ::DeleteFileW(entry.path.c_str());
    // One write a line, so that the lines of other writers never cut into it.
    const std::string line = entry.notice + EventName(event) + "\n";
    DWORD written = 0;
    ::WriteFile(standardError, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
  // At once, with the lock held: the program's own thread makes no file after this.
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
  return TRUE;
}

}  // namespace

void HandleFileSignals() {
  TheTable();
  ::SetConsoleCtrlHandler(RemoveTemporaryFiles, TRUE);
}

SignalCleanup::SignalCleanup(int, const std::string& name, const std::string& output) {
  Table& table = TheTable();
  ::EnterCriticalSection(&table.lock);
  entry_ = table.next++;
  table.entries[entry_] = {Wide(name), std::string(kAppTitle) + ": Cannot write '" + output + "': stopped by "};
  ::LeaveCriticalSection(&table.lock);
}

void SignalCleanup::End() {
  if (entry_ < 0) return;
  Table& table = TheTable();
  ::EnterCriticalSection(&table.lock);
  table.entries.erase(std::exchange(entry_, -1));
  ::LeaveCriticalSection(&table.lock);
}

SignalsHeld::SignalsHeld() { ::EnterCriticalSection(&TheTable().lock); }

SignalsHeld::~SignalsHeld() { ::LeaveCriticalSection(&TheTable().lock); }

}  // namespace beatloom
