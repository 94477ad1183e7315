// What assistive technology reads of every form template and of the result band: each control
// with its role and its name.

#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>

#include "host/form.h"
#include "qt_host/form_dialog.h"
#include "qt_host/qt_host.h"
#include "qt_host/status_overlay.h"
#include "resources/form_templates.h"

namespace beatloom {
namespace {

using Seen = std::set<std::pair<QAccessible::Role, std::string>>;

// Every role and name in the tree under `node`.
void Walk(QAccessibleInterface* node, Seen& seen) {
  if (!node) return;
  seen.insert({node->role(), node->text(QAccessible::Name).toStdString()});
  for (int i = 0; i < node->childCount(); ++i) Walk(node->child(i), seen);
}

// What the control of a template is to assistive technology; false for a picture, which has
// nothing to say.
bool Expected(int form, const ControlTemplate& control, std::pair<QAccessible::Role, std::string>& expected) {
  std::string text(control.text);
  std::erase(text, '&');
  switch (control.kind) {
    case ControlKind::DefaultButton:
    case ControlKind::Button: expected = {QAccessible::PushButton, text}; return true;
    case ControlKind::Edit: expected = {QAccessible::EditableText, std::string(EditCaption(form, control.id))}; return true;
    case ControlKind::Static: expected = {QAccessible::StaticText, text}; return true;
    case ControlKind::GroupBox: expected = {QAccessible::Grouping, text}; return true;
    case ControlKind::Radio: expected = {QAccessible::RadioButton, text}; return true;
    case ControlKind::CheckBox: expected = {QAccessible::CheckBox, text}; return true;
    case ControlKind::Icon: return false;
  }
  return false;
}

TEST(Accessibility, EveryControlOfEveryFormHasItsRoleAndName) {
  for (const FormTemplate& layout : AllFormTemplates()) {
    SCOPED_TRACE(std::string(layout.caption));
    Form form(layout.id);
    FormDialog dialog(form, QIcon(), nullptr);
    dialog.show();
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&dialog);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->role(), QAccessible::Dialog);
    EXPECT_EQ(tree->text(QAccessible::Name).toStdString(), std::string(layout.caption));
    Seen seen;
    Walk(tree, seen);
    for (const ControlTemplate& control : layout.controls) {
      std::pair<QAccessible::Role, std::string> expected;
      if (!Expected(layout.id, control, expected)) continue;
      EXPECT_TRUE(seen.contains(expected)) << "role " << expected.first << " named \"" << expected.second << '"';
    }
    // No edit goes unnamed.
    for (const auto& [role, name] : seen) {
      if (role == QAccessible::EditableText) {
        EXPECT_FALSE(name.empty());
      }
    }
    dialog.hide();
  }
}

// The result band reads as its lines, the place's last text without its trailing blanks, told
// as each is drawn.
TEST(Accessibility, TheResultBandReadsAsItsLines) {
  QWidget frame;
  auto* overlay = new StatusOverlay(&frame);
  QtHost host(&frame, *overlay);
  frame.show();
  host.DrawText(50, 50, "Processing. Please wait...");
  host.DrawText(50, 50, "Process finished.               ");
  host.DrawText(50, 90, "4044 bytes in file.");
  QAccessibleInterface* band = QAccessible::queryAccessibleInterface(overlay);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->role(), QAccessible::StaticText);
  EXPECT_EQ(band->text(QAccessible::Name), "Results");
  EXPECT_EQ(band->text(QAccessible::Description), "Process finished.\n4044 bytes in file.");
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&frame);
  bool found = false;
  for (int i = 0; i < window->childCount(); ++i) found |= window->child(i) == band;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace beatloom
