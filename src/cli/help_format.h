#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace beatloom {

// The help of the command line in 80 columns: each option with its value's name, its
// description wrapped beside it, then the words it takes and its default; a command's help ends
// with the options that every command takes (-q among them).
class HelpFormat : public CLI::Formatter {
 public:
  HelpFormat() { column_width(kNameColumns); }

  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override;
  std::string make_description(const CLI::App* app) const override;
  std::string make_option(const CLI::Option* option, bool positional) const override;
  std::string make_option_opts(const CLI::Option* option) const override;
  std::string make_option_desc(const CLI::Option* option) const override;
  std::string make_subcommand(const CLI::App* command) const override;

  static constexpr std::size_t kColumns = 80;
  static constexpr std::size_t kNameColumns = 30;
};

}  // namespace beatloom
