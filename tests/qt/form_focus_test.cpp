// Where the keyboard focus goes in a form, and that it can be seen.

#include <memory>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "context/file_names_dlg.h"
#include "io/file_system.h"
#include "gate/gate_forms.h"
#include "qt_host/qt_host.h"
#include "qt_host/status_overlay.h"
#include "qt/qt_test_app.h"
#include "rhythm/rhythm_forms.h"

namespace beatloom {
namespace {

using test::Control;
using test::WhenModal;

struct FormFocus : ::testing::Test {
  FormFocus() {
    frame.resize(900, 600);
    frame.show();
  }
  QWidget frame;
  StatusOverlay* overlay = new StatusOverlay(&frame);
  QtHost host{&frame, *overlay};
  SharedState shared;
  MemoryFileSystem files;
  bool cancelled = false;
};

// The control a widget stands for.
int IdOf(QWidget* widget) {
  return widget && widget->objectName().startsWith("control") ? widget->objectName().mid(7).toInt() : -1;
}

// The focus opens on the first field; Tab then goes top to bottom, left to right, round to it.
TEST_F(FormFocus, TheFocusStartsOnTheFirstFieldAndTabFollowsTheReadingOrder) {
  using Gate = CGateParamsDlg;
  using Names = CFileNamesDlg;
  using Pan = CPanPeriodDlg;
  const struct {
    const char* name;
    std::function<std::unique_ptr<Form>()> make;
    std::vector<int> order;  // from the first focus on
  } cases[] = {
      {"Enter File Names", [&] { return std::make_unique<Names>(shared, files); },
       {Names::kInputEdit, Names::kOutputEdit, kIdOk, kIdCancel, Names::kInputFileButton}},
      {"Enter Pan Period", [&] { return std::make_unique<Pan>(shared); }, {Pan::kSecondsEdit, Pan::kSamplesEdit, kIdOk, kIdCancel}},
      {"Gate Parameters", [&] { return std::make_unique<Gate>(cancelled, files); },
       {Gate::kIndependentEdit, Gate::kDependentButton, Gate::kDependentEdit, Gate::kOutputEdit,
        Gate::kEnvelopeFirst, Gate::kThresholdEdit, Gate::kOutputModeFirst, Gate::kReverseGateCheck,
        Gate::kPlayBackCheck, kIdOk, kIdCancel, Gate::kIndependentButton}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = c.make();
    std::vector<int> order;
    WhenModal([&](QWidget* dialog) {
      for (std::size_t i = 0; i < c.order.size() + 1; ++i) {
        order.push_back(IdOf(dialog->focusWidget()));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
      }
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    host.ShowModal(*form);
    std::vector<int> expected = c.order;
    expected.push_back(c.order.front());
    EXPECT_EQ(order, expected);
  }
}

// The first arrow in a group with no button checked checks the button it moves to.
TEST_F(FormFocus, TheFirstArrowInARadioGroupSelects) {
  CStereoOrMonoDlg form;
  int checked = -1;
  WhenModal([&](QWidget* dialog) {
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Down);
    checked = IdOf(dialog->focusWidget());
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  host.ShowModal(form);
  EXPECT_EQ(checked, CStereoOrMonoDlg::kKindButtons[1]);
  EXPECT_EQ(form.CheckState(CStereoOrMonoDlg::kKindButtons[1]), 1);
}

// An edit reached with Tab selects its text and shows it from its start, however narrow it is.
TEST_F(FormFocus, TabShowsAPresetFromItsStart) {
  CTimeParametersDlg form;
  form.m_repetitions = 5;
  form.m_maxTempo = 200.000002980232;
  form.m_minTempo = 100.000001490116;
  QString selected;
  int cursor = -1;
  bool narrow = false;
  WhenModal([&](QWidget* dialog) {
    auto* edit = Control<QLineEdit>(dialog, CTimeParametersDlg::kMaxTempoEdit);
    narrow = edit->width() < edit->fontMetrics().horizontalAdvance(edit->text());
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->focusWidget(), edit);
    selected = edit->selectedText();
    cursor = edit->cursorPosition();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  host.ShowModal(form);
  EXPECT_TRUE(narrow);
  EXPECT_EQ(selected, "200.000002980232");
  EXPECT_EQ(cursor, 0);
}

// A button with the focus has a frame in the highlight colour; without it, none.
TEST_F(FormFocus, AButtonWithTheFocusShowsIt) {
  CFileNamesDlg form(shared, files);
  QColor focused, unfocused, highlight;
  WhenModal([&](QWidget* dialog) {
    auto* ok = Control<QPushButton>(dialog, kIdOk);
    highlight = ok->palette().color(QPalette::Highlight);
    unfocused = ok->grab().toImage().pixelColor(1, ok->height() / 2);
    ok->setFocus(Qt::TabFocusReason);
    focused = ok->grab().toImage().pixelColor(1, ok->height() / 2);
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  host.ShowModal(form);
  EXPECT_EQ(focused, highlight);
  EXPECT_NE(unfocused, highlight);
}

}  // namespace
}  // namespace beatloom
