#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "support/run_cli.h"
#include "support/run_shell.h"
#include "support/temp_folder.h"

namespace beatloom::test {
namespace {

const std::filesystem::path kRoot = std::filesystem::path(BEATLOOM_EXAMPLES_DIR).parent_path();
const std::filesystem::path kCompletion = kRoot / "src/resources/completion";
const std::vector<std::string> kCommands = {"rhythm", "gate", "sequence", "convert", "info"};

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The options of a command and the choices of each, as its --help lists them.
std::map<std::string, std::vector<std::string>> HelpOptions(const std::string& command) {
  std::map<std::string, std::vector<std::string>> options;
  static const std::regex option(R"(^\s+(?:-\w,)?(--[a-z0-9-]+)(?:[^{]*\{([^}]*)\})?)");
  for (const auto& line : Lines(RunCli({command, "--help"}).out)) {
    std::smatch match;
    if (!std::regex_search(line, match, option) || match[1] == "--help") continue;
    std::vector<std::string> choices;
    std::istringstream list(match[2].str());
    for (std::string choice; std::getline(list, choice, ',');) choices.push_back(choice);
    options[match[1]] = choices;
  }
  return options;
}

// What the bash completion offers for the words typed, the last one being completed.
std::vector<std::string> Complete(const std::string& words) {
  auto result = RunShell("source \"$COMPLETION\"; COMP_WORDS=(" + words +
                             "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _beatloom_cli; printf '%s\\n' "
                             "\"${COMPREPLY[@]}\"",
                         kRoot.string(), {{"COMPLETION", (kCompletion / "beatloom-cli.bash").string()}});
  EXPECT_EQ(result.err, "");
  auto offered = Lines(result.out);
  std::erase(offered, "");
  return offered;
}

TEST(CliDocuments, BashCompletesCommandsOptionsAndChoices) {
  EXPECT_EQ(Complete("beatloom-cli rh"), std::vector<std::string>{"rhythm"});
  EXPECT_EQ(Complete("beatloom-cli rhythm examples/beat.wav --tempo-sh"), std::vector<std::string>{"--tempo-shape"});
  EXPECT_EQ(Complete("beatloom-cli -q ''"), kCommands);
  // Every option that --help lists, with exactly its choices.
  for (const auto& command : kCommands) {
    SCOPED_TRACE(command);
    const auto offered = Complete("beatloom-cli " + command + " a.wav --");
    for (const auto& [option, choices] : HelpOptions(command)) {
      EXPECT_NE(std::find(offered.begin(), offered.end(), option), offered.end()) << option;
      if (!choices.empty()) {
        EXPECT_EQ(Complete("beatloom-cli " + command + " " + option + " ''"), choices) << option;
      }
    }
  }
}

// zsh itself is checked for the syntax only; the options are those of --help.
TEST(CliDocuments, ZshCompletionParsesAndHasEveryOption) {
  const std::string zsh = Read(kCompletion / "_beatloom-cli");
  for (const auto& command : kCommands)
    for (const auto& [option, choices] : HelpOptions(command)) {
      EXPECT_NE(zsh.find(option + "["), std::string::npos) << option;
      for (const auto& choice : choices) EXPECT_NE(zsh.find(choice), std::string::npos) << choice;
    }
  auto result = RunShell("command -v zsh >/dev/null || exit 77; zsh -n \"$FILE\"", kRoot.string(),
                         {{"FILE", (kCompletion / "_beatloom-cli").string()}});
  if (result.status == 77) GTEST_SKIP() << "zsh is not installed";
  EXPECT_EQ(result.status, 0) << result.err;
}

TEST(CliDocuments, ManPageRendersWithoutWarningsAndNamesEveryOption) {
  const auto page = kRoot / "docs/beatloom-cli.1";
  auto result = RunShell("man --warnings -E UTF-8 -l \"$PAGE\"", kRoot.string(),
                         {{"PAGE", page.string()}, {"MANWIDTH", "80"}, {"MAN_KEEP_FORMATTING", ""}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  for (const auto* section : {"SYNOPSIS", "COMMANDS", "EXIT STATUS", "FILES AND OVERWRITING"})
    EXPECT_NE(result.out.find(section), std::string::npos) << section;
  const std::string source = Read(page);
  for (const auto& command : kCommands)
    for (const auto& [option, choices] : HelpOptions(command)) {
      EXPECT_NE(source.find(std::regex_replace(option, std::regex("-"), "\\-")), std::string::npos) << option;
      for (const auto& choice : choices)
        EXPECT_NE(source.find(std::regex_replace(choice, std::regex("-"), "\\-")), std::string::npos) << choice;
    }
}

// One ```sh block of the README: a script, or commands after "$ " each followed by its output.
struct Block {
  std::vector<std::string> lines;
  bool transcript = false;
};

std::vector<Block> ReadmeBlocks() {
  std::vector<Block> blocks;
  bool inBlock = false;
  for (const auto& line : Lines(Read(kRoot / "README.md"))) {
    if (!inBlock && line == "```sh") {
      inBlock = true;
      blocks.emplace_back();
    } else if (inBlock && line == "```") {
      inBlock = false;
    } else if (inBlock) {
      blocks.back().lines.push_back(line);
      if (line.rfind("$ ", 0) == 0) blocks.back().transcript = true;
    }
  }
  return blocks;
}

// Every example of the README as printed, in order, in a copy of what it reads, after its
// set-up: the first block, whose scripts/build has already made the programs this test runs.
TEST(CliDocuments, ReadmeExamplesRunAsPrinted) {
  TempFolder folder;
  for (const auto* shipped : {"examples", "docs"})
    std::filesystem::copy(kRoot / shipped, folder.path / shipped, std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(folder.path / "build/default");
  std::filesystem::create_directory_symlink(std::filesystem::path(BEATLOOM_CLI).parent_path(),
                                            folder.path / "build/default/src");

  auto blocks = ReadmeBlocks();
  ASSERT_GT(blocks.size(), 4u);
  std::string setUp = "set -e\n";
  for (const auto& line : blocks.front().lines)
    if (line.rfind("scripts/", 0) != 0) setUp += line + "\n";
  ASSERT_NE(setUp.find("export PATH="), std::string::npos);

  for (auto block = blocks.begin() + 1; block != blocks.end(); ++block) {
    if (!block->transcript) {
      std::string script = setUp;
      for (const auto& line : block->lines) script += line + "\n";
      auto result = RunShell(script, folder.path.string());
      EXPECT_EQ(result.status, 0) << script << result.err;
      continue;
    }
    for (std::size_t i = 0; i < block->lines.size();) {
      const std::string command = block->lines[i++].substr(2);
      std::string expected;
      while (i < block->lines.size() && block->lines[i].rfind("$ ", 0) != 0) expected += block->lines[i++] + "\n";
      EXPECT_EQ(RunShell(setUp + command + " 2>&1", folder.path.string()).out, expected) << command;
    }
  }
  EXPECT_TRUE(std::filesystem::exists(folder.path / "gated.wav"));
}

}  // namespace
}  // namespace beatloom::test
