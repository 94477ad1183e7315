#pragma once

#include <string_view>

namespace beatloom {

// String table 128 and the texts of our own.
inline constexpr std::string_view kAppTitle = "Beatloom";
// Where the settings store keeps the program's settings, under the program's name.
inline constexpr std::string_view kSettingsKey = "Local AppWizard-Generated Applications";
inline constexpr std::string_view kAboutNameLine = "Beatloom version " BEATLOOM_VERSION;
inline constexpr std::string_view kAboutDescriptionLine = "Rhythms, gates and joins of sound files.";
// What the help mode tells of the area of document windows.
inline constexpr std::string_view kDocumentAreaHelp =
    "Every sound file opened or written has a window here: what the file is, Play and Stop, and its "
    "waveform. Drop sound files here to open them; a file's window follows the file on the disk.";
// What the empty area of document windows says until a document opens or a command runs.
inline constexpr std::string_view kEmptyAreaHint = "Choose a command above, or drop a sound file here to see and hear it";

}  // namespace beatloom
