#pragma once

#include <string_view>
#include <vector>

#include "resources/ids.h"

namespace beatloom {

enum class ControlKind { DefaultButton, Button, Edit, Static, GroupBox, Radio, CheckBox, Icon };

struct ControlTemplate {
  ControlKind kind;
  int id;
  std::string_view text;
  int x, y, width, height;  // dialog units
  bool groupStart = false;  // a radio button that begins a group
};

// A modal form's layout. Positions and sizes are dialog units of the form's font.
struct FormTemplate {
  int id;
  std::string_view caption;
  int width, height;
  std::vector<ControlTemplate> controls;
  int x = 400, y = 20;
  std::string_view font = "MS Sans Serif";
  int pointSize = 8;
  bool notice = false;  // a message with nothing to fill in

  const ControlTemplate* Find(int controlId) const;
};

const FormTemplate& FormTemplateById(int id);
const std::vector<FormTemplate>& AllFormTemplates();

// The caption that names the edit `editId` of the form `formId` beside it (a static text, the
// button that fills it in, or the group box around it): its name to assistive technology.
std::string_view EditCaption(int formId, int editId);

}  // namespace beatloom
