#pragma once

#include <QFont>
#include <QRect>

#include "resources/form_templates.h"

namespace beatloom {

// The form's font, or a substitute of the same size where the named one is not installed.
QFont FormFont(const FormTemplate& form);

// Dialog units of one font: across, a quarter of the average character width; down, an eighth
// of the character height.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  int Across(int units) const;
  int Down(int units) const;
  QRect ToPixels(int x, int y, int width, int height) const;

 private:
  int baseWidth_;
  int baseHeight_;
};

}  // namespace beatloom
