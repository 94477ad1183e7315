#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <vector>

namespace beatloom {

// The status surface: a see-through layer over `frame` that stays above its other children,
// document windows included, and paints its texts in the frame's client area (its central area,
// or all of it), at positions counted from that area's top-left corner. So the texts stay where
// they belong through every move, resize, restore and maximize, and clicks go through to what
// lies below. Later texts paint over earlier ones in order, black on opaque white in the system
// font, so trailing blanks cover the end of a longer text.
//
// Texts last until the next command starts, except the file list that "Add File" draws: it
// grows over several commands, until "Create File" ends it.
//
// The texts have a band of their own at the top of the client area, opaque in the window colour
// across its width, at least kBand high and as high as its lowest text needs; BandChanged tells the area
// below when that changes, so that nothing else is placed there.
class StatusOverlay : public QWidget {
  Q_OBJECT

 public:
  // What a starting command does to the texts there.
  enum class Start { Own, AddsToList, EndsList };
  struct Text {
    QPoint client;
    QString text;
    bool listed;  // part of the file list
  };

  static constexpr int kBand = 224;

  explicit StatusOverlay(QWidget* frame);

  // The texts of the command before go; the texts drawn from now on are the new command's, or
  // lines of the list. The list stays through the command that ends it until EndList.
  void BeginCommand(Start start);
  // The file list goes.
  void EndList();
  void Draw(QPoint client, const QString& text);
  const std::vector<Text>& Texts() const { return texts_; }
  // The frame's client area, in the overlay's coordinates.
  QRect ClientArea() const;
  int BandHeight() const { return band_; }

 signals:
  void BandChanged(int height);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<Text> texts_;
  bool listing_ = false;
  int band_ = kBand;

  void FitBand();
};

}  // namespace beatloom
