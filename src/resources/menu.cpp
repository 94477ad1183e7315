#include "resources/menu.h"

namespace beatloom {

const std::vector<MenuItem>& MainMenuBar() {
  static const std::vector<MenuItem> bar = {
      {.text = "Ge&nerate Rhythm", .command = kCmdGenerateRhythm,
       .whatsThis = "Repeats a beat five times along a tempo curve and an amplitude curve."},
      {.text = "&Gate", .command = kCmdGate,
       .whatsThis = "Opens and closes one mono file by the level of another."},
      {.text = "&Sequence",
       .popup = {{.text = "Add File", .command = kCmdAddFile,
                  .whatsThis = "Adds a file to the list of files to join."},
                 {.text = "Create File", .command = kCmdCreateFile,
                  .whatsThis = "Joins the listed files into one file."}}},
      {.text = "&Conversion", .command = kCmdConversion,
       .whatsThis = "Turns a mono file into a stereo file, or a stereo file into a mono file."},
      {.text = "&Recent Files", .whatsThis = "Opens one of the files opened or written last in a document window.",
       .list = MenuList::RecentFiles},
      {.text = "&Window",
       .popup = {{.text = "&Open Sound...", .command = kCmdOpenDocument,
                  .whatsThis = "Opens one or more sound files, each in a document window of its own (Ctrl+O).",
                  .keys = "Ctrl+O"},
                 {},
                 {.text = "&Cascade", .command = kCmdCascadeDocuments,
                  .whatsThis = "Places the document windows one over the other, each a step down."},
                 {.text = "&Tile", .command = kCmdTileDocuments,
                  .whatsThis = "Places the document windows side by side, filling the area."},
                 {.text = "Close &All", .command = kCmdCloseAllDocuments,
                  .whatsThis = "Closes every document window."},
                 {}},
       .whatsThis = "Arranges the document windows and brings one of them to the front.",
       .list = MenuList::Documents},
      {.text = "&Help",
       .popup = {{.text = "&Help Topics", .command = kCmdHelpTopics, .whatsThis = "Opens the help document.",
                  .keys = "F1"},
                 {},
                 {.text = "&About Beatloom...", .command = kCmdAbout,
                  .whatsThis = "Shows the program's name and version."}}},
      {.text = "&Options", .grayed = true},
      {.text = "&Quit", .command = kCmdQuit, .rightEnd = true,
       .whatsThis = "Ends the program, as closing its window does (Ctrl+Q)."},
  };
  return bar;
}

const std::vector<Shortcut>& MainShortcuts() {
  static const std::vector<Shortcut> shortcuts = {
      {"Ctrl+Q", kCmdQuit},        {"Ctrl+N", kCmdNewDocument}, {"F1", kCmdHelp},          {"Shift+F1", kCmdContextHelp},
      {"Ctrl+O", kCmdOpenDocument}, {"Ctrl+S", kCmdSaveDocument}, {"Ctrl+P", kCmdPrint},
      {"Ctrl+Z", kCmdUndo},        {"Alt+Backspace", kCmdUndo},
      {"Ctrl+X", kCmdCut},         {"Shift+Del", kCmdCut},
      {"Ctrl+C", kCmdCopy},        {"Ctrl+Ins", kCmdCopy},
      {"Ctrl+V", kCmdPaste},       {"Shift+Ins", kCmdPaste},
      {"F6", kCmdNextPane},        {"Shift+F6", kCmdPreviousPane},
  };
  return shortcuts;
}

const std::vector<std::string_view>& HelpWindowCloseKeys() {
  static const std::vector<std::string_view> keys = {"Esc", "Ctrl+W"};
  return keys;
}

}  // namespace beatloom
