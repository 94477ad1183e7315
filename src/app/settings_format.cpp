#include "app/settings_format.h"

namespace beatloom {

// The desktop's own: a text file under the user's configuration folder.
QSettings::Format SettingsFormat() { return QSettings::NativeFormat; }

}  // namespace beatloom
