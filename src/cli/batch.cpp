#include "cli/batch.h"

#include <iostream>
#include <map>

#include "cli/names_as_text.h"
#include "cli/player.h"
#include "resources/strings.h"

namespace beatloom {
namespace {

// What happened, for the notices whose form has no text of its own.
const std::map<std::string, std::string, std::less<>> kUntoldNotices = {
    {"Incomplete File Read",
     "no opening of the gate was completed, so the output holds no sound (a WAV file's sizes count the frames "
     "read)."},
};

}  // namespace

void BatchHost::DrawText(int x, int y, const std::string& text) {
  ScriptedHost::DrawText(x, y, text);
  if (quiet) return;
  (textsToStandardError ? std::cerr : std::cout) << text.substr(0, text.find_last_not_of(' ') + 1) << std::endl;
}

// One line per cause: a refusal shown again for the same answer is not printed twice.
void BatchHost::Notice(const std::string& caption, const std::string& text) {
  auto untold = kUntoldNotices.find(caption);
  std::string told = text.empty() && untold != kUntoldNotices.end() ? untold->second : text;
  if (retell) told = retell(caption, told);
  ScriptedHost::Notice(caption, told);
  if (Notices().back() == lastNotice_) return;
  lastNotice_ = Notices().back();
  std::cerr << lastNotice_ << std::endl;
}

void BatchHost::Play(const std::string& path) {
  ScriptedHost::Play(path);
  if (path == StandardStreams::kName) {
    Notice(std::string(kAppTitle), "--play: the output went to standard output; there is no file to play.");
    return;
  }
  if (const std::string warning = PlayToTheEnd(path); !warning.empty()) Notice(std::string(kAppTitle), warning);
}

Batch::Batch(const std::string& output, const DryRun& dryRun) : files(disk, dryRun.on) {
  process.shared.SetConstants();
  host.textsToStandardError = output == StandardStreams::kName || dryRun.json;
  if (dryRun.json && !dryRun.on) {
    reported_ = dryRun.command;
    reportToStandardError_ = output == StandardStreams::kName;
    files.ReportWritten();
  }
}

Batch::~Batch() {
  if (reported_.empty()) return;
  const auto& written = files.Written();
  const auto& notices = host.Notices();
  // A run that wrote nothing ends with the notice of its reason.
  const std::size_t warnings = written.empty() && !notices.empty() ? notices.size() - 1 : notices.size();
  std::string report = "{\"command\": " + JsonString(reported_) + ", \"written\": [";
  for (std::size_t i = 0; i < written.size(); ++i) {
    const auto& [name, info, bytes] = written[i];
    const std::size_t comma = info.format.find(", ");
    report += std::string(i ? ", " : "") + "{\"file\": " + JsonString(name) +
              ", \"format\": " + JsonString(info.format.substr(0, comma)) +
              ", \"encoding\": " + JsonString(comma == std::string::npos ? info.format : info.format.substr(comma + 2)) +
              ", \"channels\": " + std::to_string(info.channels) +
              ", \"sample_rate\": " + std::to_string(info.sampleRate) +
              ", \"frames\": " + std::to_string(info.frames) + ", \"bytes\": " + std::to_string(bytes) + "}";
  }
  report += "], \"warnings\": [";
  for (std::size_t i = 0; i < warnings; ++i) report += (i ? ", " : "") + JsonString(notices[i]);
  report += "]";
  if (written.empty()) report += ", \"reason\": " + JsonString(notices.empty() ? "" : notices.back());
  (reportToStandardError_ ? std::cerr : std::cout) << report << "}" << std::endl;
}

Outcome Batch::Run(int commandNumber) { return FindCoreCommand(commandNumber)->run(host, process); }

bool Batch::OutputIsAnInput(const std::vector<std::string>& inputs, const std::string& output) {
  for (const std::string& input : inputs) {
    // '-' as the input is standard input and as the output standard output, two streams.
    if (files.SameFile(input, output)) {
      host.Notice(std::string(kAppTitle),
                  "Cannot write '" + output + "': it is the input file; choose another output name.");
      return true;
    }
  }
  return false;
}

int Batch::Status(Outcome outcome, const std::function<std::string()>& whyNotWritten) {
  if (outcome != Outcome::NotWritten) return 0;
  if (host.Notices().empty())
    host.Notice(std::string(kAppTitle), whyNotWritten ? whyNotWritten() : "The command ended without writing.");
  return 1;
}

FormAction TypedFrom(const std::string& option, int control, const std::string& text) {
  return FormAction::Type(control, text).From(option + " '" + text + "'");
}

}  // namespace beatloom
