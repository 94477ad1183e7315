#pragma once

#include <string_view>

namespace beatloom {

// What a form is for, told by F1 in it and by the help mode (Shift+F1) for any of its controls;
// empty for a form without a text.
std::string_view FormHelp(int formId);

}  // namespace beatloom
