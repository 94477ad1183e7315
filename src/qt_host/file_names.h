#pragma once

#include <string>

#include <QString>

namespace beatloom {

// A file name as the core takes it (the local encoding, UTF-8 on Windows) and back.
std::string CoreName(const QString& name);
QString ToolkitName(const std::string& name);

}  // namespace beatloom
