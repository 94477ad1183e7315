#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/plot.h"
#include "resources/form_templates.h"

namespace beatloom {

// A modal form: its template, the state of its controls as the user sees them, and the
// binding of its fields to those controls. Hosts only render the controls and report what the
// user did; exchange, checks and their messages happen here, the same for every host.
class Form {
 public:
  explicit Form(int templateId);
  virtual ~Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const FormTemplate& Template() const { return *template_; }
  int Id() const { return template_->id; }

  // The controls, for hosts to show.
  const std::string& Text(int control) const;
  int CheckState(int control) const;
  // The radio buttons of the group that starts at `first`, in order.
  std::vector<int> RadioGroup(int first) const;
  bool IsOpen() const { return open_; }
  ModalResult Result() const { return result_; }
  // The control refused by the exchange of the last press, whose text the host selects; kNoId
  // if that press refused nothing.
  int FocusControl() const { return focus_; }
  // Selects the edit `control`, whose text the host selects: at once while the form is shown,
  // otherwise when it opens next (a field whose file the run refused).
  void Select(int control);
  // Grows whenever a control changes, so that hosts know when to show the controls again.
  std::uint64_t Revision() const { return revision_; }
  // The picture of what the controls hold now, for forms that draw one; hosts show it beside
  // the controls and again whenever the revision grows.
  virtual std::optional<Plot> CurrentPlot() const { return std::nullopt; }

  // What hosts report, in the order it happens.
  void Open(Host& host);
  void UserTyped(int control, std::string text);
  void UserChecked(int control, bool checked);
  void UserPressed(int control);
  void UserCancelled();

 protected:
  // Bindings, declared in exchange order.
  void BindText(int control, std::string& field);
  void BindInteger(int control, std::int32_t& field);
  void BindFloat(int control, float& field);
  void BindDouble(int control, double& field);
  void BindCheck(int control, int& field);
  void BindRadio(int firstControl, int& field);
  // Range checks, each declared right after the field it checks.
  void CheckIntegerRange(int control, const std::int32_t& field, std::int64_t min, std::int64_t max);
  void CheckFloatRange(int control, const float& field, float min, float max);

  Host& host() { return *host_; }
  // The index of the checked button of the radio group that starts at `first`, -1 for none.
  int CheckedIndex(int first) const;
  void SetText(int control, std::string text);
  void SetCheckState(int control, int state);
  // Fields into controls.
  void LoadFields();
  // Controls into fields in exchange order, stopping at the first refused one; false then. At OK
  // the refusal's message is shown and its control is the one to select; while the user is
  // still typing it is quiet.
  enum class Refusal { Shown, Quiet };
  bool SaveFields(Refusal refusal = Refusal::Shown);
  void Close(ModalResult result);

  // Behaviour a form may redefine.
  virtual void OnOk();
  virtual void OnCancel();
  virtual void OnButton(int control);
  // Called only for the user's own changes of an edit, never for the form's.
  virtual void OnEditChanged(int control);

 private:
  struct Control {
    std::string text;
    int check = 0;
  };
  struct Binding {
    int control;
    std::function<void()> load;
    std::function<std::optional<std::string>()> save;  // a refusal message, or nothing
  };

  Control& At(int control);
  const Control& At(int control) const;

  const FormTemplate* template_;
  std::map<int, Control> controls_;
  std::vector<Binding> bindings_;
  Host* host_ = nullptr;
  bool open_ = false;
  ModalResult result_ = ModalResult::Cancel;
  int focus_ = kNoId;
  int selectAtOpen_ = kNoId;
  std::uint64_t revision_ = 0;
};

// A notice with nothing to fill in ("Filename Error", "Input Error", ...).
class NoticeForm : public Form {
 public:
  using Form::Form;
};

}  // namespace beatloom
