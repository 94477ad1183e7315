/*
 * Chooses a form's font and turns dialog units into pixels by that font's measurements, which are
 * taken once in the constructor.
 */
#include "qt_host/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include "qt_host/qt_text.h"

namespace beatloom {

QFont FormFont(const FormTemplate& form) {
  const QString family = ToQString(form.font);
  QFont font = QFontDatabase::families().contains(family, Qt::CaseInsensitive)
                   ? QFont(family)
                   : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(form.pointSize);
  return font;
}

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  // The average over the 52 letters, rounded, as dialog templates have always been measured.
  const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // letters / 26 is twice the average, so adding 1 before halving rounds it: 390 gives 15, then 8
  // for an average of 7.5.
  baseWidth_ = (letters / 26 + 1) / 2;
  baseHeight_ = metrics.height();
}

// Adding half the divisor rounds to the nearest pixel: 7 units at a base width of 6 give 44 / 4 =
// 11.
int DialogUnits::Across(int units) const { return (units * baseWidth_ + 2) / 4; }
int DialogUnits::Down(int units) const { return (units * baseHeight_ + 4) / 8; }

QRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
  return {Across(x), Down(y), Across(width), Down(height)};
}

}  // namespace beatloom
