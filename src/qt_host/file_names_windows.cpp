#include "qt_host/file_names.h"

namespace beatloom {

// The toolkit's 8-bit names are in the code page, which holds few scripts; the core's are UTF-8.
std::string CoreName(const QString& name) { return name.toStdString(); }

QString ToolkitName(const std::string& name) { return QString::fromStdString(name); }

}  // namespace beatloom
