#include "host/form.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "host/exchange.h"
#include "resources/strings.h"

namespace beatloom {

Form::Form(int templateId) : template_(&FormTemplateById(templateId)) {
  // Controls with kNoId get no state, so At throws when asked for one.
  for (const auto& control : template_->controls)
    if (control.id != kNoId) controls_[control.id] = Control{};
}

Form::Control& Form::At(int control) {
  auto it = controls_.find(control);
  if (it == controls_.end())
    throw std::logic_error("form " + std::to_string(Id()) + " has no control " + std::to_string(control));
  return it->second;
}

// The cast lets both versions share one lookup; the lookup itself changes nothing.
const Form::Control& Form::At(int control) const { return const_cast<Form*>(this)->At(control); }

const std::string& Form::Text(int control) const { return At(control).text; }
int Form::CheckState(int control) const { return At(control).check; }

std::vector<int> Form::RadioGroup(int first) const {
  std::vector<int> group;
  const auto& controls = template_->controls;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].id != first) continue;
    for (std::size_t j = i; j < controls.size() && controls[j].kind == ControlKind::Radio; ++j) {
      // A start mark after the first button belongs to the next group.
      if (j > i && controls[j].groupStart) break;
      group.push_back(controls[j].id);
    }
    break;
  }
  return group;
}

void Form::SetText(int control, std::string text) {
  At(control).text = std::move(text);
  ++revision_;
}

void Form::SetCheckState(int control, int state) {
  At(control).check = state;
  ++revision_;
}

void Form::Open(Host& host) {
  host_ = &host;
  open_ = true;
  result_ = ModalResult::Cancel;
  focus_ = std::exchange(selectAtOpen_, kNoId);
  LoadFields();
}

void Form::Select(int control) {
  At(control);
  if (open_) {
    focus_ = control;
    ++revision_;
  } else {
    selectAtOpen_ = control;
  }
}

void Form::Close(ModalResult result) {
  result_ = result;
  open_ = false;
  ++revision_;
}

void Form::UserTyped(int control, std::string text) {
  if (!open_) return;
  SetText(control, std::move(text));
  // The control already holds the new text here, so an override can run SaveFields on it. SetText
  // does not call this hook, so an override may also set texts without calling itself again.
  OnEditChanged(control);
}

void Form::UserChecked(int control, bool checked) {
  if (!open_) return;
  const ControlTemplate* found = template_->Find(control);
  if (found && found->kind == ControlKind::Radio && checked) {
    for (const auto& first : template_->controls) {
      if (first.kind != ControlKind::Radio || !first.groupStart) continue;
      auto group = RadioGroup(first.id);
      if (std::find(group.begin(), group.end(), control) == group.end()) continue;
      // Checking one button clears the rest of its group: in a group of three, checking the second
      // gives the states 0, 1, 0.
      for (int id : group) SetCheckState(id, id == control ? 1 : 0);
      return;
    }
  }
  SetCheckState(control, checked ? 1 : 0);
}

void Form::UserPressed(int control) {
  if (!open_) return;
  // Forgets the refusal of the previous press before this one is handled.
  focus_ = kNoId;
  if (control == kIdOk) {
    OnOk();
  } else if (control == kIdCancel) {
    OnCancel();
  } else {
    OnButton(control);
  }
}

void Form::UserCancelled() {
  if (open_) OnCancel();
}

void Form::OnOk() {
  if (SaveFields()) Close(ModalResult::Ok);
}

void Form::OnCancel() { Close(ModalResult::Cancel); }
int Form::CheckedIndex(int first) const {
  const std::vector<int> group = RadioGroup(first);
  for (std::size_t i = 0; i < group.size(); ++i)
    if (CheckState(group[i]) != 0) return static_cast<int>(i);
  return -1;
}

void Form::OnButton(int) {}
void Form::OnEditChanged(int) {}

void Form::LoadFields() {
  // Range checks have no load step, hence the test.
  for (auto& binding : bindings_)
    if (binding.load) binding.load();
}

bool Form::SaveFields(Refusal refusal) {
  if (refusal == Refusal::Shown) focus_ = kNoId;
  // A refusal stops the loop midway: fields bound earlier already hold their new values, and later
  // ones keep their old values.
  for (auto& binding : bindings_) {
    if (auto message = binding.save()) {
      if (refusal == Refusal::Quiet) return false;
      // Set before the notice, so the host can already find the refused control while the message
      // is shown.
      focus_ = binding.control;
      ++revision_;
      host().Notice(std::string(kAppTitle), *message);
      return false;
    }
  }
  return true;
}

void Form::BindText(int control, std::string& field) {
  // Throws while the form is being set up if the template lacks this control, not at the first
  // load. The lambdas hold a reference to the field, so the field must exist for as long as the
  // bindings are run.
  At(control);
  bindings_.push_back({control, [this, control, &field] { SetText(control, field); },
                       [this, control, &field]() -> std::optional<std::string> {
                         field = Text(control);
                         return std::nullopt;
                       }});
}

void Form::BindInteger(int control, std::int32_t& field) {
  At(control);
  bindings_.push_back({control, [this, control, &field] { SetText(control, FormatInteger(field)); },
                       [this, control, &field]() -> std::optional<std::string> {
                         auto value = ParseInteger(Text(control));
                         if (!value) return std::string(kEnterInteger);
                         field = *value;
                         return std::nullopt;
                       }});
}

void Form::BindFloat(int control, float& field) {
  At(control);
  // OK stores what the text says, even if the user typed nothing: 1234567 is shown as 1.23457e+06
  // and saved as 1234570.
  bindings_.push_back({control, [this, control, &field] { SetText(control, FormatReal(field, 6)); },
                       [this, control, &field]() -> std::optional<std::string> {
                         auto value = ParseReal(Text(control));
                         // The second test is for values that fit a double but not a float, such
                         // as 1e39.
                         if (!value || !std::isfinite(static_cast<float>(*value)))
                           return std::string(kEnterNumber);
                         field = static_cast<float>(*value);
                         return std::nullopt;
                       }});
}

void Form::BindDouble(int control, double& field) {
  At(control);
  // Fifteen digits are what a double can carry from text and back unchanged.
  bindings_.push_back({control, [this, control, &field] { SetText(control, FormatReal(field, 15)); },
                       [this, control, &field]() -> std::optional<std::string> {
                         auto value = ParseReal(Text(control));
                         if (!value) return std::string(kEnterNumber);
                         field = *value;
                         return std::nullopt;
                       }});
}

void Form::BindCheck(int control, int& field) {
  At(control);
  bindings_.push_back({control,
                       [this, control, &field] {
                         // Corrects the field itself, not just what is shown: a field of 3 becomes
                         // 0 at load.
                         if (field < 0 || field > 2) field = 0;
                         SetCheckState(control, field);
                       },
                       [this, control, &field]() -> std::optional<std::string> {
                         field = CheckState(control);
                         return std::nullopt;
                       }});
}

void Form::BindRadio(int firstControl, int& field) {
  auto group = RadioGroup(firstControl);
  if (group.empty()) throw std::logic_error("no radio group at " + std::to_string(firstControl));
  bindings_.push_back({firstControl,
                       [this, group, &field] {
                         // The field is an index into the group. A value outside it, such as -1,
                         // leaves all its buttons unchecked.
                         for (std::size_t i = 0; i < group.size(); ++i)
                           SetCheckState(group[i], static_cast<int>(i) == field ? 1 : 0);
                       },
                       [this, group, &field]() -> std::optional<std::string> {
                         // Stays -1 when no button of the group is checked.
                         field = -1;
                         for (std::size_t i = 0; i < group.size(); ++i)
                           if (CheckState(group[i]) != 0) {
                             field = static_cast<int>(i);
                             break;
                           }
                         return std::nullopt;
                       }});
}

void Form::CheckIntegerRange(int control, const std::int32_t& field, std::int64_t min, std::int64_t max) {
  // Tests the field, not the text, so it must come after the binding that stores the field;
  // declared earlier, it would test the old value. A refused value is already in the field. Both
  // limits are themselves allowed.
  bindings_.push_back({control, nullptr, [&field, min, max]() -> std::optional<std::string> {
                         if (field < min || field > max) return IntegerRangeMessage(min, max);
                         return std::nullopt;
                       }});
}

void Form::CheckFloatRange(int control, const float& field, float min, float max) {
  // Same order rule as for integers; the limits appear in the message with six digits, as
  // BindFloat shows the field.
  bindings_.push_back({control, nullptr, [&field, min, max]() -> std::optional<std::string> {
                         if (field < min || field > max) return RealRangeMessage(min, max, 6);
                         return std::nullopt;
                       }});
}

}  // namespace beatloom
