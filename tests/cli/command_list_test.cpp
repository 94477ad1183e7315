/*
 * Checks the command-line table against the core's command table in both directions: each core
 * number belongs to a single entry, and each number an entry lists resolves to a core command.
 */
#include "cli/command_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "program/command_table.h"

namespace beatloom {
namespace {

TEST(CommandList, RunsEveryCommandOfTheCoreFromExactlyOneEntry) {
  for (const Command& core : CoreCommands()) {
    const auto runs = std::count_if(CliCommands().begin(), CliCommands().end(), [&](const CliCommand& cli) {
      return std::ranges::count(cli.coreCommands, core.number) == 1;
    });
    // With one entry listing the number once and another listing it twice, runs is 1 but mentions
    // is 2, so both counts are needed.
    const auto mentions = std::count_if(CliCommands().begin(), CliCommands().end(), [&](const CliCommand& cli) {
      return std::ranges::count(cli.coreCommands, core.number) > 0;
    });
    EXPECT_EQ(runs, 1) << core.name;
    EXPECT_EQ(mentions, 1) << core.name;
  }
}

TEST(CommandList, NamesOnlyCommandsOfTheCoreAndEachNameOnce) {
  std::set<std::string_view> names;
  for (const CliCommand& cli : CliCommands()) {
    EXPECT_TRUE(names.insert(cli.name).second) << cli.name;
    for (int number : cli.coreCommands) EXPECT_NE(FindCoreCommand(number), nullptr) << cli.name << " " << number;
  }
}

}  // namespace
}  // namespace beatloom
