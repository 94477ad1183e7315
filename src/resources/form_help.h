#pragma once

#include <string_view>

namespace beatloom {

// What a form is for, told by F1 in it; empty for a form without a text.
std::string_view FormHelp(int formId);
// What one control of a form does, told by the help mode (Shift+F1) when it is clicked; empty
// for a control without a text of its own, which then tells what its form is for.
std::string_view ControlHelp(int formId, int control);
// What the picture beside a form's choices tells, in the help mode.
inline constexpr std::string_view kPlotHelp =
    "What the choices will do, drawn from the numbers the command writes with; the beats are marked where "
    "the file will have them, and the projected time is beneath.";

}  // namespace beatloom
