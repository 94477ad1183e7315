#include "app/settings_format.h"

namespace beatloom {

// A text file under %APPDATA%, where the native format would write the registry.
QSettings::Format SettingsFormat() { return QSettings::IniFormat; }

}  // namespace beatloom
