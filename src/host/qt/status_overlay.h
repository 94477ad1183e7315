#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <vector>

namespace beatloom {

// The status surface: a see-through layer that covers `covered` (the main frame) and stays above
// its other children, including a central area set later. It keeps every text drawn, at the
// screen position given, until the program ends; clicks go through to what lies below. Later
// texts paint over earlier ones in order, black on opaque white in the system font, so trailing
// blanks cover the end of a longer text.
class StatusOverlay : public QWidget {
  Q_OBJECT

 public:
  struct Text {
    QPoint screen;
    QString text;
  };

  explicit StatusOverlay(QWidget* covered);

  void Draw(QPoint screen, const QString& text);
  const std::vector<Text>& Texts() const { return texts_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<Text> texts_;
};

}  // namespace beatloom
