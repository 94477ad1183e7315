#pragma once

#include <QSettings>

namespace beatloom {

// The format of the user's settings store: a file the user can find, read and delete.
QSettings::Format SettingsFormat();

}  // namespace beatloom
