#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "support/run_cli.h"
#include "support/run_shell.h"
#include "support/temp_folder.h"

namespace beatloom::test {
namespace {

const std::map<std::string, std::string> kCli = {{"CLI", BEATLOOM_CLI}};

// Runs in parallel that share one file for their messages leave every line whole. Long names
// make a line long enough to be broken if it went out in pieces.
TEST(CliPipelines, ParallelFailuresLeaveEveryLineWhole) {
  TempFolder folder;
  const std::string name(150, 'x');
  auto result = RunShell("seq 400 | xargs -P16 -I{} \"$CLI\" convert gone-" + name + "-{}.wav out{}.wav 2>err.txt",
                         folder.path.string(), kCli);
  EXPECT_EQ(result.status, 123);  // xargs: some run exited 1
  const Bytes bytes = folder.Get("err.txt");
  std::istringstream lines(std::string(bytes.begin(), bytes.end()));
  const std::regex whole("Beatloom: Cannot open 'gone-" + name + "-([0-9]+)\\.wav': No such file or directory");
  std::set<int> named;
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, whole)) << line;
    named.insert(std::stoi(match[1]));
  }
  EXPECT_EQ(named.size(), 400u);
}

}  // namespace
}  // namespace beatloom::test
