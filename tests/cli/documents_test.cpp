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

// The options of a command and the choices of each ("one of a, b, c"), as its --help lists
// them, its wrapped lines joined; the options of every command are left to the program's help.
std::map<std::string, std::vector<std::string>> HelpOptions(const std::string& command) {
  std::vector<std::string> entries;
  for (const auto& line : Lines(RunCli({command, "--help"}).out)) {
    if (line == "Options of every command:") break;
    if (line.starts_with("   ") && !entries.empty()) entries.back() += line;
    else entries.push_back(line);
  }
  std::map<std::string, std::vector<std::string>> options;
  static const std::regex option(R"(^\s+(?:-\w,)?(--[a-z0-9-]+))");
  static const std::regex oneOf(R"(one of ([a-z0-9_-]+(?:, *[a-z0-9_-]+)*))");
  for (const auto& entry : entries) {
    std::smatch match, words;
    if (!std::regex_search(entry, match, option) || match[1] == "--help") continue;
    std::vector<std::string> choices;
    if (std::regex_search(entry, words, oneOf)) {
      std::istringstream list(words[1].str());
      for (std::string choice; std::getline(list >> std::ws, choice, ',');) choices.push_back(choice);
    }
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
  std::vector<std::string> commands = kCommands;
  commands.push_back("help");
  EXPECT_EQ(Complete("beatloom-cli -q ''"), commands);
  EXPECT_EQ(Complete("beatloom-cli help ''"), commands);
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

// The program's help and every command's, asked either way, fit 80 columns and list -q; the
// words an option takes are read from its wrapped lines.
TEST(CliDocuments, EveryHelpFitsEightyColumnsAndListsQuiet) {
  for (const std::string& command : {std::string(), std::string("rhythm"), std::string("gate"),
                                     std::string("sequence"), std::string("convert"), std::string("info")}) {
    SCOPED_TRACE(command);
    const auto help = command.empty() ? RunCli({"--help"}) : RunCli({command, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(RunCli({"help", command}).out, help.out);
    EXPECT_NE(help.out.find("\n  -q,--quiet "), std::string::npos) << help.out;
    for (const auto& line : Lines(help.out)) EXPECT_LE(line.size(), 80u) << line;
    // Every command reads sound files of any kind libsndfile reads, not WAV files alone.
    EXPECT_EQ(help.out.find("WAV file"), std::string::npos) << help.out;
  }
  EXPECT_EQ(HelpOptions("rhythm").at("--pan").size(), 8u);
  EXPECT_EQ(HelpOptions("gate").at("--envelope"),
            (std::vector<std::string>{"square", "triangular", "sawtooth", "reverse-sawtooth", "sine"}));
}

// A script that types each line of its standard input into an interactive bash on a
// pseudo-terminal, with the completion loaded, and prints what the terminal showed after it.
constexpr const char* kTerminal = R"(import os, pty, select, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.environ.update({"PS1": "$ ", "TERM": "dumb", "INPUTRC": "/dev/null"})
    os.execvp("bash", ["bash", "--norc", "--noprofile", "-i"])
def typed(keys, wait):
    os.write(fd, keys.encode())
    out, end = b"", time.time() + wait
    while time.time() < end:
        if select.select([fd], [], [], 0.05)[0]:
            try:
                out += os.read(fd, 4096)
            except OSError:
                break
    return out.decode(errors="replace").replace("\r", "")
typed("bind 'set show-all-if-ambiguous on'; source \"$COMPLETION\"\n", 1.0)
for line in sys.stdin.read().splitlines():
    print("=== " + line + "\n" + typed(line.replace("TAB", "\t"), 1.0))
    typed("\x15", 0.2)
typed("exit\n", 0.2)
)";

// Completion as a user meets it: typed into an interactive bash, where an error of the script
// would be printed into the line, and after "--option=" as after "--option ".
TEST(CliDocuments, BashCompletesInATerminalAfterABlankOrAnEqualsSign) {
  if (RunShell("command -v python3", "").status != 0) GTEST_SKIP() << "python3 is not installed";
  TempFolder folder;
  folder.Put("beat-one.wav", Wav(1, 8000, {1}));
  std::ofstream(folder.path / "terminal.py") << kTerminal;
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"beatloom-cli --TAB", {"--quiet", "--version"}},
      {"beatloom-cli convert a.wav --channels=TAB", {"both", "left", "mix", "right"}},
      {"beatloom-cli gate a.wav b.wav c.wav --envelope=sTAB", {"sawtooth", "sine", "square"}},
      {"beatloom-cli rhythm b.wav o.wav --second=beat-oTAB", {"--second=beat-one.wav"}},
      {"beatloom-cli help coTAB", {"help convert"}},
  };
  std::string lines;
  for (const auto& [line, shown] : cases) lines += line + "\n";
  const auto result = RunShell("python3 terminal.py <<'EOF'\n" + lines + "EOF\n", folder.path.string(),
                               {{"COMPLETION", (kCompletion / "beatloom-cli.bash").string()}});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.find("bad array subscript"), std::string::npos) << result.out;
  for (const auto& [line, shown] : cases) {
    SCOPED_TRACE(line);
    const auto from = result.out.find("=== " + line + "\n");
    ASSERT_NE(from, std::string::npos) << result.out;
    const std::string screen = result.out.substr(from, result.out.find("=== ", from + 4) - from);
    for (const auto& word : shown) EXPECT_NE(screen.find(word), std::string::npos) << screen;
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

// A copy of what the README's examples read, with the program this test runs where each build
// puts it.
void PutCheckout(const TempFolder& folder) {
  for (const auto* shipped : {"examples", "docs"})
    std::filesystem::copy(kRoot / shipped, folder.path / shipped, std::filesystem::copy_options::recursive);
  for (const auto* build : {"build/default", "build/cli"}) {
    std::filesystem::create_directories(folder.path / build);
    std::filesystem::create_directory_symlink(std::filesystem::path(BEATLOOM_CLI).parent_path(),
                                              folder.path / build / "src");
  }
}

// The README's first block, as a fresh checkout runs it once its scripts/build has made the
// program: each line makes the file its comment names.
TEST(CliDocuments, ReadmeFirstStepsRunAsPrinted) {
  TempFolder folder;
  PutCheckout(folder);
  const auto blocks = ReadmeBlocks();
  ASSERT_FALSE(blocks.empty());
  const auto& lines = blocks.front().lines;
  ASSERT_EQ(lines.size(), 5u);
  const std::string build = "scripts/build cli && ";
  ASSERT_TRUE(lines.front().starts_with(build)) << lines.front();
  std::string script = "set -e\n" + lines.front().substr(build.size()) + "\n";
  for (auto line = lines.begin() + 1; line != lines.end(); ++line) script += *line + "\n";
  const auto result = RunShell(script, folder.path.string());
  EXPECT_EQ(result.status, 0) << script << result.err;
  EXPECT_EQ(result.err, "");
  const auto made = RunShell("for f in beats.wav faster.wav gated.wav gated.flac; do soxi -t $f; soxi -c $f; soxi -D $f; done",
                             folder.path.string());
  EXPECT_EQ(made.out, "wav\n1\n3.333333\nwav\n1\n3.108980\nwav\n1\n3.108980\nflac\n2\n3.108980\n") << made.err;
}

// Every example of the command line's reference as printed, in order, in a copy of what it
// reads, after its set-up: the block whose scripts/build has already made the programs this test
// runs.
TEST(CliDocuments, ReadmeExamplesRunAsPrinted) {
  TempFolder folder;
  PutCheckout(folder);

  auto blocks = ReadmeBlocks();
  ASSERT_GT(blocks.size(), 5u);
  std::string setUp = "set -e\n";
  for (const auto& line : blocks[1].lines)
    if (line.rfind("scripts/", 0) != 0) setUp += line + "\n";
  ASSERT_NE(setUp.find("export PATH="), std::string::npos);

  for (auto block = blocks.begin() + 2; block != blocks.end(); ++block) {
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
