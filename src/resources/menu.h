#pragma once

#include <string_view>
#include <vector>

#include "resources/ids.h"

namespace beatloom {

// The entries a popup lists after its own, as they are when it opens.
enum class MenuList { None, Documents, RecentFiles };
// The grayed entry of a list with nothing in it.
inline constexpr std::string_view kEmptyListText = "(none)";
// The entry that ends the recent files and empties their list.
inline constexpr std::string_view kClearListText = "&Clear";
inline constexpr std::string_view kClearListWhatsThis = "Empties the list of recent files; the files stay as they are.";

// One entry of a menu: a command, a popup of entries, or a separator (no text).
struct MenuItem {
  std::string_view text;
  int command = kNoCommand;
  std::vector<MenuItem> popup = {};
  bool grayed = false;
  // Placed at the right end of the bar.
  bool rightEnd = false;
  // What the help mode tells about the entry.
  std::string_view whatsThis = {};
  // The keys shown beside the entry: a shortcut that does what the entry does.
  std::string_view keys = {};
  MenuList list = MenuList::None;

  bool IsSeparator() const { return text.empty(); }
  bool IsPopup() const { return !popup.empty() || list != MenuList::None; }
};

// A key combination in the portable text of the toolkit ("Ctrl+N", "Shift+Del") and its command.
struct Shortcut {
  std::string_view keys;
  int command;
};

// Menu 128: the bar of the main frame and of every document window, in order.
const std::vector<MenuItem>& MainMenuBar();
// Keyboard shortcuts 128.
const std::vector<Shortcut>& MainShortcuts();
// The keys that close the help window.
const std::vector<std::string_view>& HelpWindowCloseKeys();

}  // namespace beatloom
