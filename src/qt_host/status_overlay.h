#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace beatloom {

// The status surface: a see-through layer over `frame` that stays above its other children,
// document windows included, and paints its texts in the frame's client area (its central area,
// or all of it), at positions counted from that area's top-left corner. So the texts stay where
// they belong through every move, resize, restore and maximize, and clicks go through to what
// lies below. Later texts paint over earlier ones in order, black on opaque white in the system
// font, so trailing blanks cover the end of a longer text (in the band's colour: they are no box
// of their own). A text longer than the band's width is shortened in its middle, the file name
// at its end kept whole, and shown whole in a tooltip.
//
// Texts last until the next command starts, except the file list that "Add File" draws: it
// grows over several commands, until "Create File" ends it. While it stands, another command's
// texts go below it, each as far down from the list's end as it asked to be from the top.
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
  // What the band shows, line by line from the top: at each place the text drawn there last,
  // without its trailing blanks. Assistive technology reads the band as this text.
  QStringList Lines() const;
  // The frame's client area, in the overlay's coordinates.
  QRect ClientArea() const;
  int BandHeight() const { return band_; }

 signals:
  void BandChanged(int height);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Shortened {
    QRect place;
    QString whole;
  };

  std::vector<Text> texts_;
  bool listing_ = false;
  int band_ = kBand;
  // How far below the positions asked for this command's texts go: past the list that stands.
  int belowList_ = 0;
  // The texts shortened in the last painting, where they lie in the overlay.
  std::vector<Shortened> shortened_;

  void FitBand();
  // Tells assistive technology that the lines changed.
  void Told();
};

}  // namespace beatloom
