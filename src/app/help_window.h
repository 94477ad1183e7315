#pragma once

#include <QString>
#include <QTextBrowser>

namespace beatloom {

// The help document in a window of its own beside the main frame.
class HelpWindow : public QTextBrowser {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget& frame);

  // The document is built into the program, so that it needs no installed file to be found.
  static QString DocumentPath();
  // Shows the document from its start; false when it cannot be read.
  bool ShowContents();

 private:
  void PlaceBesideTheMenus();
};

}  // namespace beatloom
