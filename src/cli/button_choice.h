#pragma once

#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/nearest.h"

namespace beatloom {

// Refuses any word but `names` while the command line is parsed, offering the nearest one, and
// lists the words in --help.
inline CLI::Validator OneOf(const std::vector<std::string>& names) {
  const std::string list = CLI::detail::join(names, ", ");
  return CLI::Validator(
      [names, list](std::string& word) -> std::string {
        if (std::find(names.begin(), names.end(), word) != names.end()) return {};
        return "'" + word + "' is not one of " + list + DidYouMean(word, names);
      },
      "{" + CLI::detail::join(names, ",") + "}");
}

// The words an option of the command line accepts, each standing for one radio button of a
// form's group: the names in the order of the buttons.
class ButtonChoice {
 public:
  ButtonChoice(std::vector<std::string> names, std::span<const int> buttons)
      : names_(std::move(names)), buttons_(buttons.begin(), buttons.end()) {}

  // Refuses any other word while the command line is parsed, offering the nearest one, and
  // lists the words in --help.
  CLI::Validator Validator() const { return OneOf(names_); }
  // The word of the button checked in a form's controls; the first one's when none is, as a
  // group left empty counts as its first button.
  const std::string& CheckedIn(const std::map<int, int>& checks) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
      auto check = checks.find(buttons_[i]);
      if (check != checks.end() && check->second != 0) return names_[i];
    }
    return names_.front();
  }
  // The button of a word that the validator let through.
  int ButtonFor(const std::string& name) const {
    return buttons_.at(static_cast<std::size_t>(std::find(names_.begin(), names_.end(), name) - names_.begin()));
  }

 private:
  std::vector<std::string> names_;
  std::vector<int> buttons_;
};

}  // namespace beatloom
