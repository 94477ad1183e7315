#pragma once

// $TMPDIR set for as long as a value lives.

#include <cstdlib>
#include <optional>
#include <string>

namespace beatloom::test {

struct TemporaryFolderSetting {
  explicit TemporaryFolderSetting(const std::string& folder) {
    if (const char* was = std::getenv("TMPDIR")) before = was;
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TemporaryFolderSetting() {
    if (before)
      ::setenv("TMPDIR", before->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }
  TemporaryFolderSetting(const TemporaryFolderSetting&) = delete;
  TemporaryFolderSetting& operator=(const TemporaryFolderSetting&) = delete;
  std::optional<std::string> before;
};

}  // namespace beatloom::test
