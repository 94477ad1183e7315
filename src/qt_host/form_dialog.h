#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <QDialog>
#include <QIcon>

class QButtonGroup;

namespace beatloom {
class PlotView;
}

#include "host/form.h"

namespace beatloom {

// A modal form rendered from its template. The dialog only shows the form's controls and
// reports what the user does; the form decides what that means and when it closes.
// Every control's widget is named "control<id>" and the dialog "form<id>".
class FormDialog : public QDialog {
  Q_OBJECT

 public:
  // What a title bar takes beside its caption: the icon, the buttons and the margins, in pixels.
  static constexpr int kTitleBarRoom = 120;

  FormDialog(Form& form, const QIcon& icon, QWidget* owner);

  QWidget* ControlWidget(int control) const;

 protected:
  // Escape and the close box.
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Build(const QIcon& icon);
  void AddHelpKeys();
  void OrderTabs();
  void FocusFirstField();
  QWidget* MakeControl(const ControlTemplate& control, const QIcon& icon);
  // Shows the form's controls again when they changed, or closes the dialog with the form.
  void Follow();
  void ShowControls();
  void SelectRefused();
  void Place();

  Form& form_;
  std::map<int, QWidget*> widgets_;
  // The radio groups' buttons, each group in order.
  std::vector<std::vector<int>> radioGroups_;
  // Their button groups, in the same order.
  std::vector<QButtonGroup*> buttonGroups_;
  std::uint64_t shownRevision_ = 0;
  // The picture beside the controls, for a form that draws one.
  PlotView* plot_ = nullptr;
  // The controls that Tab reaches, in its order.
  std::vector<QWidget*> tabOrder_;
};

}  // namespace beatloom
