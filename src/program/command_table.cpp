/*
 * Keeps the core's commands in one table and finds them by number. Each handler makes a fresh
 * context from the process for the given host, and passes it on along with the rhythm or gate
 * state where the command takes one.
 */
#include "program/command_table.h"

#include "convert/conversion.h"
#include "gate/gate_run.h"
#include "rhythm/rhythm_run.h"
#include "sequence/sequence.h"

namespace beatloom {

const std::vector<Command>& CoreCommands() {
  // Built at the first call and then kept unchanged, so the pointers FindCoreCommand gives out
  // stay valid.
  static const std::vector<Command> commands = {
      {kCmdGenerateRhythm, "Generate Rhythm",
       [](Host& host, Process& p) {
         auto context = p.Context(host);
         return OnGenerateRhythm(context, p.rhythm);
       }},
      {kCmdGate, "&Gate",
       [](Host& host, Process& p) {
         auto context = p.Context(host);
         return OnGate(context, p.gate);
       }},
      {kCmdAddFile, "Add File",
       [](Host& host, Process& p) {
         auto context = p.Context(host);
         return OnAddFile(context);
       }},
      {kCmdCreateFile, "Create File",
       [](Host& host, Process& p) {
         auto context = p.Context(host);
         return OnCreateFile(context);
       }},
      {kCmdConversion, "Conversion",
       [](Host& host, Process& p) {
         auto context = p.Context(host);
         return OnConversion(context);
       }},
  };
  return commands;
}

const Command* FindCoreCommand(int number) {
  for (const auto& command : CoreCommands())
    if (command.number == number) return &command;
  // An unknown number gives null, so check the result before use.
  return nullptr;
}

}  // namespace beatloom
