#pragma once

#include <QWidget>

#include "host/plot.h"

namespace beatloom {

// A form's picture of its choices: the lines over the output's time, the beats marked, and its
// caption beneath. Its description says in words what it draws, for screen readers.
class PlotView : public QWidget {
  Q_OBJECT

 public:
  explicit PlotView(QWidget* parent);

  void Show(Plot plot);
  const Plot& Shown() const { return plot_; }

  // What the picture says in words: its caption, the span of its lines and where the beats start.
  static QString Describe(const Plot& plot);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Plot plot_;
};

}  // namespace beatloom
