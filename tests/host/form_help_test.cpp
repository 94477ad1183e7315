#include "resources/form_help.h"

#include <gtest/gtest.h>

#include "resources/form_templates.h"

namespace beatloom {
namespace {

// F1 in a form and the help mode over any of its controls tell what it is for: a form without a
// text would show nothing.
TEST(FormHelp, EveryFormHasAText) {
  for (const FormTemplate& form : AllFormTemplates())
    EXPECT_FALSE(FormHelp(form.id).empty()) << "form " << form.id << " \"" << form.caption << "\"";
}

// The help mode tells what each control does, not the whole form again.
TEST(FormHelp, EveryControlThatTakesAClickHasATextOfItsOwn) {
  for (const FormTemplate& form : AllFormTemplates())
    for (const ControlTemplate& control : form.controls) {
      if (control.id == kNoId || control.kind == ControlKind::Static || control.kind == ControlKind::GroupBox ||
          control.kind == ControlKind::Icon)
        continue;
      const std::string_view own = ControlHelp(form.id, control.id);
      EXPECT_FALSE(own.empty()) << "form " << form.id << " control " << control.id << " \"" << control.text << "\"";
      EXPECT_NE(own, FormHelp(form.id)) << "form " << form.id << " control " << control.id;
    }
}

}  // namespace
}  // namespace beatloom
