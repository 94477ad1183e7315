#include "resources/menu.h"

namespace beatloom {

const std::vector<MenuItem>& MainMenuBar() {
  static const std::vector<MenuItem> bar = {
      {.text = "Generate Rhythm", .command = 32771,
       .whatsThis = "Repeats a beat five times along a tempo curve and an amplitude curve."},
      {.text = "&Gate", .command = 32772,
       .whatsThis = "Opens and closes one mono file by the level of another."},
      {.text = "Sequence",
       .popup = {{.text = "Add File", .command = 124,
                  .whatsThis = "Adds a file to the list of files to join."},
                 {.text = "Create File", .command = 32779,
                  .whatsThis = "Joins the listed files into one file."}}},
      {.text = "Conversion", .command = 32776,
       .whatsThis = "Turns a mono file into a stereo file, or a stereo file into a mono file."},
      {.text = "&Help",
       .popup = {{.text = "&Help Topics", .command = 57667, .whatsThis = "Opens the help document.", .keys = "F1"},
                 {},
                 {.text = "&About Beatloom...", .command = 57664,
                  .whatsThis = "Shows the program's name and version."}}},
      {.text = "Options", .grayed = true},
      {.text = "Quit", .command = 32775, .rightEnd = true,
       .whatsThis = "Ends the program at once."},
  };
  return bar;
}

const std::vector<Shortcut>& MainShortcuts() {
  static const std::vector<Shortcut> shortcuts = {
      {"Ctrl+N", 57600},        {"F1", 57670},        {"Shift+F1", 57669},
      {"Ctrl+O", 57601},        {"Ctrl+S", 57603},    {"Ctrl+P", 57607},
      {"Ctrl+Z", 57643},        {"Alt+Backspace", 57643},
      {"Ctrl+X", 57635},        {"Shift+Del", 57635},
      {"Ctrl+C", 57634},        {"Ctrl+Ins", 57634},
      {"Ctrl+V", 57637},        {"Shift+Ins", 57637},
      {"F6", 57680},            {"Shift+F6", 57681},
  };
  return shortcuts;
}

const std::vector<std::string_view>& HelpWindowCloseKeys() {
  static const std::vector<std::string_view> keys = {"Esc", "Ctrl+W"};
  return keys;
}

}  // namespace beatloom
