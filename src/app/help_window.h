#pragma once

#include <QString>
#include <QTextBrowser>

namespace beatloom {

// The help document in a window of its own beside the main frame.
class HelpWindow : public QTextBrowser {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget& frame);

  // The program's name with ".html": beside the program, or where installing puts it.
  static QString DocumentPath();
  // Shows the document from its start; false when it cannot be read.
  bool ShowContents();

 private:
  void PlaceBesideTheMenus();
};

}  // namespace beatloom
