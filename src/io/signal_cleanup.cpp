#include "io/signal_cleanup.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "resources/strings.h"

namespace beatloom {
namespace {

// SIGABRT too: a library's failed assertion ends the run as a signal would.
constexpr int kHandled[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};
constexpr std::size_t kEntries = 8;

struct Entry {
  std::atomic<bool> taken{false};
  // Set once the texts are in place and cleared before they change: the handler reads only
  // entries whose folder is set.
  std::atomic<int> folder{-1};
  char name[NAME_MAX + 1];
  // The notice up to the signal's name, with room for the name and the line's end.
  char notice[PATH_MAX + 80];
  std::size_t noticeLength = 0;
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

Entry entries[kEntries];

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGABRT: return "SIGABRT";
    default: return "SIGQUIT";
  }
}

void WriteAll(int fd, const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t put = ::write(fd, text, length);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    text += put;
    length -= static_cast<std::size_t>(put);
  }
}

// The thread that set the handler: it holds the signals back while it makes a temporary file and
// enters it here, so a signal that it takes finds the file in the table.
pthread_t handlingThread;

extern "C" void RemoveTemporaryFiles(int signal) {
  const int saved = errno;
  // Another thread (one the toolkit started with the signals open) hands it on, to wait there.
  if (!::pthread_equal(::pthread_self(), handlingThread)) {
    ::pthread_kill(handlingThread, signal);
    errno = saved;
    return;
  }
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  ::sigaction(signal, &byDefault, nullptr);
  const char* name = SignalName(signal);
  for (Entry& entry : entries) {
    const int folder = entry.folder.load();
    if (folder < 0) continue;
    ::unlinkat(folder, entry.name, 0);
    // One write a line, so that the lines of other writers never cut into it.
    std::size_t length = entry.noticeLength;
    for (const char* c = name; *c; ++c) entry.notice[length++] = *c;
    entry.notice[length++] = '\n';
    WriteAll(STDERR_FILENO, entry.notice, length);
  }
  // The default action is back; the signal waits until this handler returns.
  ::raise(signal);
  errno = saved;
}

}  // namespace

void HandleFileSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, nullptr);

  handlingThread = ::pthread_self();
  struct sigaction cleanup {};
  cleanup.sa_handler = RemoveTemporaryFiles;
  sigemptyset(&cleanup.sa_mask);
  for (int signal : kHandled) sigaddset(&cleanup.sa_mask, signal);
  for (int signal : kHandled) {
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &cleanup, nullptr);
  }
}

SignalCleanup::SignalCleanup(int folder, const std::string& name, const std::string& output) {
  const std::string notice = std::string(kAppTitle) + ": Cannot write '" + output + "': stopped by ";
  for (std::size_t i = 0; i < kEntries; ++i) {
    Entry& entry = entries[i];
    if (name.size() >= sizeof entry.name || notice.size() + 16 > sizeof entry.notice) return;
    if (entry.taken.exchange(true)) continue;
    std::memcpy(entry.name, name.c_str(), name.size() + 1);
    std::memcpy(entry.notice, notice.data(), notice.size());
    entry.noticeLength = notice.size();
    entry.folder.store(folder);
    entry_ = static_cast<int>(i);
    return;
  }
}

void SignalCleanup::End() {
  if (entry_ < 0) return;
  entries[entry_].folder.store(-1);
  entries[entry_].taken.store(false);
  entry_ = -1;
}

SignalsHeld::SignalsHeld() {
  sigset_t held;
  ::sigemptyset(&held);
  for (int signal : kHandled) ::sigaddset(&held, signal);
  ::pthread_sigmask(SIG_BLOCK, &held, &before_);
}

SignalsHeld::~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace beatloom
