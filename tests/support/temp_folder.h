/*
 * Gives a test real files on disk to write, read back and list. The folder's path joins the
 * process id and the running test's name, so test processes running side by side stay apart.
 * Create it inside a running test, since current_test_info() is null elsewhere, and only once per
 * test, because a second instance would empty the same path.
 */
#pragma once

// A fresh folder for one test, removed with everything in it at the end.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/wav_bytes.h"

namespace beatloom::test {

struct TempFolder {
  TempFolder()
      : path(std::filesystem::temp_directory_path() /
             ("beatloom-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // A killed run skips the destructor, so a reused process id could meet old files here.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }

  std::string operator/(const std::string& name) const { return (path / name).string(); }
  void Put(const std::string& name, const Bytes& bytes) const {
    std::ofstream(path / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  Bytes Get(const std::string& name) const {
    std::ifstream in(path / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool Has(const std::string& name) const { return std::filesystem::exists(path / name); }
  // Every name in the folder, temporary files included.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) names.push_back(entry.path().filename());
    // directory_iterator promises no order.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path path;
};

}  // namespace beatloom::test
