#pragma once

// A process that makes and drops output files over and over while other threads run, sent
// SIGTERM at moments spread over many rounds: a process-directed signal goes to any thread that
// does not block it, also while the maker holds the signals back between a file's creation and
// its entry in the cleanup table.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include "io/file_system.h"
#include "io/signal_cleanup.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace beatloom::test {

// `startThreads` runs in the child once the signals are handled, before the outputs start;
// whatever it starts lives until the signal ends the child.
inline void ExpectNoTemporaryFileAfterSignals(const std::function<void()>& startThreads) {
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    TempFolder folder;
    int ready[2], err[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(err), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::dup2(err[1], 2);
      std::signal(SIGTERM, SIG_DFL);
      HandleFileSignals();
      startThreads();
      DiskFileSystem disk;
      (void)!::write(ready[1], "r", 1);
      for (;;) disk.CreateOutput(folder / "out.wav");
    }
    ::close(ready[1]);
    ::close(err[1]);
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    std::this_thread::sleep_for(std::chrono::microseconds(100 * round));
    ::kill(child, SIGTERM);
    ReadAll(err[0]);
    ::close(ready[0]);
    ::close(err[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    ASSERT_TRUE(folder.Names().empty()) << folder.Names().front();
  }
}

}  // namespace beatloom::test
