#include "io/asking_file_system.h"

namespace beatloom {

std::unique_ptr<OutputFile> AskingFileSystem::CreateOutput(const std::string& name) {
  if (files_.Exists(name) && !mayReplace_(name)) throw ReplaceDeclined(name);
  return files_.CreateOutput(name);
}

}  // namespace beatloom
