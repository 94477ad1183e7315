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

}  // namespace
}  // namespace beatloom
