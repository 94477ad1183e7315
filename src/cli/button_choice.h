#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace beatloom {

// The words an option of the command line accepts, each standing for one radio button of a
// form's group: the names in the order of the buttons.
class ButtonChoice {
 public:
  ButtonChoice(std::vector<std::string> names, std::span<const int> buttons)
      : names_(std::move(names)), buttons_(buttons.begin(), buttons.end()) {}

  // Refuses any other word while the command line is parsed, and lists the words in --help.
  CLI::IsMember Validator() const { return CLI::IsMember(names_); }
  // The button of a word that the validator let through.
  int ButtonFor(const std::string& name) const {
    return buttons_.at(static_cast<std::size_t>(std::find(names_.begin(), names_.end(), name) - names_.begin()));
  }

 private:
  std::vector<std::string> names_;
  std::vector<int> buttons_;
};

}  // namespace beatloom
