#pragma once

// What sox, a reader that is not ours, says of a file.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace beatloom::test {

// "channels rate samples" as soxi reads them, or "" when it cannot.
inline std::string SoxiOf(const std::filesystem::path& file) {
  const std::string quoted = "'" + file.string() + "'";
  const std::string command = "soxi -c " + quoted + " && soxi -r " + quoted + " && soxi -s " + quoted + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  ::pclose(pipe);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

inline bool SoxiInstalled() { return std::system("command -v soxi >/dev/null 2>&1") == 0; }

}  // namespace beatloom::test
