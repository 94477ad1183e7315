/*
 * Puts the question only for a name that exists; others go straight to creation.
 */
#include "io/asking_file_system.h"

namespace beatloom {

std::unique_ptr<OutputFile> AskingFileSystem::CreateOutput(const std::string& name) {
  if (files_.Exists(name) && !mayReplace_(name)) throw CommandAbandoned("'" + name + "' was kept");
  return files_.CreateOutput(name);
}

}  // namespace beatloom
