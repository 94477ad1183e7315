#include "qt_host/file_names.h"

#include <QFile>

namespace beatloom {

std::string CoreName(const QString& name) { return QFile::encodeName(name).toStdString(); }

QString ToolkitName(const std::string& name) { return QFile::decodeName(name.c_str()); }

}  // namespace beatloom
