#include "qt_host/form_dialog.h"

#include <algorithm>
#include <tuple>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWhatsThis>

#include "qt_host/dialog_units.h"
#include "qt_host/focus_frame_style.h"
#include "qt_host/plot_view.h"
#include "qt_host/qt_text.h"
#include "resources/form_help.h"

namespace beatloom {
namespace {

Qt::CheckState ToCheckState(int state) {
  return state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

}  // namespace

FormDialog::FormDialog(Form& form, const QIcon& icon, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      form_(form) {
  setObjectName(QStringLiteral("form%1").arg(form.Id()));
  Build(icon);
  ShowControls();
}

QWidget* FormDialog::ControlWidget(int control) const {
  auto it = widgets_.find(control);
  return it == widgets_.end() ? nullptr : it->second;
}

void FormDialog::Build(const QIcon& icon) {
  const FormTemplate& layout = form_.Template();
  setWindowTitle(ToQString(layout.caption));
  setFont(FormFont(layout));
  const DialogUnits units(font());
  // Wide enough for the whole caption beside a title bar's icon and buttons; the controls keep
  // their places from the left.
  const int captionWidth = QFontMetrics(QApplication::font()).horizontalAdvance(windowTitle()) + kTitleBarRoom;
  const int formWidth = std::max(units.Across(layout.width), captionWidth);
  // A form that draws a picture of its choices has it on its right, as tall as the form.
  if (form_.CurrentPlot()) {
    constexpr int kPlotWidth = 150;
    constexpr int kMargin = 7;
    plot_ = new PlotView(this);
    plot_->setGeometry(formWidth, units.Down(kMargin), units.Across(kPlotWidth),
                       units.Down(layout.height - 2 * kMargin));
    setFixedSize(formWidth + units.Across(kPlotWidth + kMargin), units.Down(layout.height));
  } else {
    setFixedSize(formWidth, units.Down(layout.height));
  }

  // Group boxes go first so that the buttons inside them stay on top and clickable.
  for (const auto& control : layout.controls)
    if (control.kind == ControlKind::GroupBox) MakeControl(control, icon);
  for (const auto& control : layout.controls)
    if (control.kind != ControlKind::GroupBox) MakeControl(control, icon);

  for (const auto& control : layout.controls) {
    if (control.kind != ControlKind::Radio || !control.groupStart) continue;
    radioGroups_.push_back(form_.RadioGroup(control.id));
    auto* group = new QButtonGroup(this);
    for (int id : radioGroups_.back()) group->addButton(static_cast<QRadioButton*>(widgets_.at(id)));
    buttonGroups_.push_back(group);
  }
  AddHelpKeys();
  OrderTabs();
}

// Tab goes through the controls as they are read, top to bottom and left to right, a radio
// group at its first button's place, and ends on the form's own OK and Cancel.
void FormDialog::OrderTabs() {
  std::map<int, const ControlTemplate*> placeOf;
  for (const auto& control : form_.Template().controls) placeOf[control.id] = &control;
  for (const auto& group : radioGroups_)
    for (int id : group) placeOf[id] = form_.Template().Find(group.front());

  struct Stop {
    const ControlTemplate* place;
    bool formButton;
    int id;
  };
  std::vector<Stop> stops;
  for (const auto& control : form_.Template().controls) {
    if (control.id == kNoId || control.kind == ControlKind::Static || control.kind == ControlKind::GroupBox ||
        control.kind == ControlKind::Icon)
      continue;
    stops.push_back({placeOf.at(control.id), control.id == kIdOk || control.id == kIdCancel, control.id});
  }
  // Rows first: controls whose tops lie within a few units of a row's first top share its row.
  constexpr int kRowSpread = 8;
  std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
    return std::tie(a.formButton, a.place->y) < std::tie(b.formButton, b.place->y);
  });
  for (auto row = stops.begin(); row != stops.end();) {
    auto end = std::find_if(row, stops.end(), [&](const Stop& s) {
      return s.formButton != row->formButton || s.place->y >= row->place->y + kRowSpread;
    });
    std::stable_sort(row, end, [](const Stop& a, const Stop& b) { return a.place->x < b.place->x; });
    row = end;
  }
  tabOrder_.clear();
  for (const Stop& stop : stops) tabOrder_.push_back(widgets_.at(stop.id));
  for (std::size_t i = 1; i < tabOrder_.size(); ++i) setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
}

// The focus starts on the first field, or on the default button of a form without fields.
void FormDialog::FocusFirstField() {
  for (QWidget* widget : tabOrder_)
    if (!qobject_cast<QPushButton*>(widget) && (widget->focusPolicy() & Qt::TabFocus)) {
      widget->setFocus(Qt::TabFocusReason);
      return;
    }
  for (QWidget* widget : tabOrder_)
    if (auto* button = qobject_cast<QPushButton*>(widget); button && button->isDefault()) button->setFocus(Qt::TabFocusReason);
}

// F1 tells what the form is for, beside the control that has the focus; Shift+F1 enters the
// help mode, in which a click on any control tells it instead of using the control.
void FormDialog::AddHelpKeys() {
  const QString help = ToQString(FormHelp(form_.Id()));
  setWhatsThis(help);
  // Each control tells what it does itself; the rest tell what the form is for.
  for (QWidget* widget : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) widget->setWhatsThis(help);
  for (const auto& [id, widget] : widgets_)
    if (const std::string_view own = ControlHelp(form_.Id(), id); !own.empty()) widget->setWhatsThis(ToQString(own));
  if (plot_) plot_->setWhatsThis(ToQString(kPlotHelp));
  auto* tell = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(tell, &QShortcut::activated, this, [this] {
    QWidget* at = focusWidget() ? focusWidget() : this;
    QWhatsThis::showText(at->mapToGlobal(at->rect().bottomLeft()), whatsThis(), at);
  });
  auto* mode = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1), this);
  connect(mode, &QShortcut::activated, this, [] { QWhatsThis::enterWhatsThisMode(); });
}

QWidget* FormDialog::MakeControl(const ControlTemplate& control, const QIcon& icon) {
  const DialogUnits units(font());
  QRect place = units.ToPixels(control.x, control.y, control.width, control.height);
  const QString text = ToQString(control.text);
  const int id = control.id;
  QWidget* widget = nullptr;
  switch (control.kind) {
    case ControlKind::DefaultButton:
    case ControlKind::Button: {
      auto* button = new QPushButton(text, this);
      button->setStyle(FocusFrameStyle::Shared());
      // Enter always presses the default button, also right after another button was used.
      button->setAutoDefault(false);
      button->setDefault(control.kind == ControlKind::DefaultButton);
      connect(button, &QPushButton::clicked, this, [this, id] {
        form_.UserPressed(id);
        Follow();
        if (form_.IsOpen()) SelectRefused();
      });
      widget = button;
      break;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(this);
      edit->setAccessibleName(ToQString(EditCaption(form_.Id(), id)));
      connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& typed) {
        form_.UserTyped(id, typed.toStdString());
        Follow();
      });
      edit->installEventFilter(this);
      widget = edit;
      break;
    }
    case ControlKind::Static: {
      auto* label = new QLabel(text, this);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      // A text that does not fit on one line wraps where the box has room for more lines, and
      // otherwise runs on past its box rather than being cut off.
      const int needed = label->fontMetrics().horizontalAdvance(text);
      if (needed > place.width()) {
        if (place.height() >= 2 * label->fontMetrics().height())
          label->setWordWrap(true);
        else
          place.setWidth(needed);
      }
      widget = label;
      break;
    }
    case ControlKind::GroupBox:
      widget = new QGroupBox(text, this);
      break;
    case ControlKind::Radio: {
      // The form keeps its groups exclusive; the buttons only report clicks and keys. Each group
      // is a button group of its own (Build), so that they are radio buttons to assistive
      // technology too.
      auto* radio = new QRadioButton(text, this);
      radio->installEventFilter(this);
      connect(radio, &QRadioButton::clicked, this, [this, id] {
        form_.UserChecked(id, true);
        Follow();
      });
      widget = radio;
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(text, this);
      connect(box, &QCheckBox::clicked, this, [this, id](bool checked) {
        form_.UserChecked(id, checked);
        Follow();
      });
      widget = box;
      break;
    }
    case ControlKind::Icon: {
      auto* label = new QLabel(this);
      const int side = std::min(place.width(), place.height());
      label->setPixmap(icon.pixmap(side, side));
      widget = label;
      break;
    }
  }
  widget->setGeometry(place);
  if (id != kNoId) {
    widget->setObjectName(QStringLiteral("control%1").arg(id));
    widgets_[id] = widget;
  }
  return widget;
}

// Placed when shown, once the window frame is known: a form's template gives the position of
// its frame's corner, counted from the owner's top-left corner; a notice opens centred on the
// window that raised it.
void FormDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Place();
  if (form_.FocusControl() == kNoId)
    FocusFirstField();
  else
    SelectRefused();
}

// A form placed from the owner's corner may reach past a small screen; it is pulled back so
// that all of it, buttons included, can be reached.
void FormDialog::Place() {
  const FormTemplate& layout = form_.Template();
  const DialogUnits units(font());
  QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  QRect place = frameGeometry();
  if (layout.notice && owner)
    place.moveCenter(owner->frameGeometry().center());
  else
    place.moveTopLeft((owner ? owner->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0)) +
                      QPoint(units.Across(layout.x), units.Down(layout.y)));
  const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect room = screen->availableGeometry();
    place.moveRight(std::min(place.right(), room.right()));
    place.moveBottom(std::min(place.bottom(), room.bottom()));
    place.moveLeft(std::max(place.left(), room.left()));
    place.moveTop(std::max(place.top(), room.top()));
  }
  move(place.topLeft());
}

void FormDialog::reject() {
  form_.UserCancelled();
  Follow();
}

void FormDialog::Follow() {
  if (!form_.IsOpen()) {
    done(static_cast<int>(form_.Result()));
    return;
  }
  if (form_.Revision() != shownRevision_) ShowControls();
}

void FormDialog::ShowControls() {
  for (const auto& control : form_.Template().controls) {
    QWidget* widget = ControlWidget(control.id);
    if (!widget) continue;
    switch (control.kind) {
      case ControlKind::Edit: {
        auto* edit = static_cast<QLineEdit*>(widget);
        const QString text = QString::fromStdString(form_.Text(control.id));
        if (edit->text() != text) {
          edit->setText(text);
          // A value set by the form is read from its start, even where the edit is too narrow.
          edit->setCursorPosition(0);
        }
        break;
      }
      case ControlKind::Radio:
        break;
      case ControlKind::CheckBox:
        static_cast<QCheckBox*>(widget)->setCheckState(ToCheckState(form_.CheckState(control.id)));
        break;
      default:
        break;
    }
  }
  // A group shows what the form checked, no button included, which its button group allows only
  // while it is not exclusive.
  for (std::size_t g = 0; g < radioGroups_.size(); ++g) {
    buttonGroups_[g]->setExclusive(false);
    for (int id : radioGroups_[g]) static_cast<QRadioButton*>(widgets_.at(id))->setChecked(form_.CheckState(id) != 0);
    buttonGroups_[g]->setExclusive(true);
  }
  // Each radio group is one Tab stop: its checked button, or its first.
  for (const auto& group : radioGroups_) {
    auto checked = std::find_if(group.begin(), group.end(), [this](int id) { return form_.CheckState(id) != 0; });
    const int stop = checked == group.end() ? group.front() : *checked;
    for (int id : group) widgets_.at(id)->setFocusPolicy(id == stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
  if (plot_) {
    if (auto plot = form_.CurrentPlot()) plot_->Show(std::move(*plot));
  }
  shownRevision_ = form_.Revision();
}

// The arrow keys select the next or the previous button of a radio group, round its end.
bool FormDialog::eventFilter(QObject* watched, QEvent* event) {
  // An edit reached by the keyboard has its whole text selected, read from its start even where
  // the edit is too narrow for it.
  if (event->type() == QEvent::FocusIn) {
    if (auto* edit = qobject_cast<QLineEdit*>(watched))
      QTimer::singleShot(0, edit, [edit] {
        if (edit->hasSelectedText() && edit->selectedText() == edit->text())
          edit->setSelection(static_cast<int>(edit->text().size()), -static_cast<int>(edit->text().size()));
      });
    return QDialog::eventFilter(watched, event);
  }
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  int step = 0;
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Down:
    case Qt::Key_Right: step = 1; break;
    default: return QDialog::eventFilter(watched, event);
  }
  for (const auto& group : radioGroups_) {
    auto at = std::find_if(group.begin(), group.end(), [&](int id) { return widgets_.at(id) == watched; });
    if (at == group.end()) continue;
    const auto count = static_cast<std::ptrdiff_t>(group.size());
    const int next = group[static_cast<std::size_t>(((at - group.begin()) + step + count) % count)];
    widgets_.at(next)->setFocus(Qt::OtherFocusReason);
    form_.UserChecked(next, true);
    Follow();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// After a refused OK, or on opening again after its file was refused, the refused field gets
// the focus with its text selected.
void FormDialog::SelectRefused() {
  QWidget* widget = ControlWidget(form_.FocusControl());
  if (!widget) return;
  widget->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
}

}  // namespace beatloom
