#include "cli/batch.h"

#include <iostream>

namespace beatloom {

Batch::Batch() { process.shared.SetConstants(); }

int Batch::Run(int commandNumber) {
  return Report(FindCoreCommand(commandNumber)->run(host, process));
}

int Batch::Report(Outcome outcome) const {
  for (const auto& drawn : host.Texts()) {
    std::string line = drawn.text;
    line.erase(line.find_last_not_of(' ') + 1);
    std::cout << line << '\n';
  }
  for (const auto& notice : host.Notices()) std::cerr << notice << '\n';
  std::cout.flush();
  return outcome == Outcome::Written ? 0 : 1;
}

}  // namespace beatloom
