#pragma once

#include <QTextBrowser>

namespace beatloom {

// The help document in a window of its own beside the main frame.
class HelpWindow : public QTextBrowser {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget& frame);

  // Shows the document, built into the program so that it needs no installed file, from its start.
  void ShowContents();

 private:
  void PlaceBesideTheMenus();
};

}  // namespace beatloom
