// The pictures beside the rhythm's choices follow the form as the user changes it.

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <cmath>

#include "qt/qt_test_app.h"
#include "qt_host/plot_view.h"
#include "qt_host/qt_host.h"
#include "qt_host/status_overlay.h"
#include "resources/form_help.h"
#include "rhythm/curve_plot.h"
#include "rhythm/rhythm_forms.h"
#include "rhythm/tempo_curve.h"

namespace beatloom {
namespace {

using test::Control;
using test::TypeInto;
using test::WhenModal;

constexpr std::int32_t kRate = 44100;
constexpr std::int64_t kBeatFrames = 22050;

struct Pictures : ::testing::Test {
  Pictures() {
    frame.resize(900, 600);
    frame.show();
  }
  // The picture of the dialog that is open, which lies beside every control, inside the dialog.
  static PlotView* PictureOf(QWidget* dialog) {
    auto* plot = dialog->findChild<PlotView*>("plot");
    EXPECT_NE(plot, nullptr);
    if (!plot) return nullptr;
    EXPECT_TRUE(dialog->rect().contains(plot->geometry()));
    for (QWidget* control : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (control != plot && control->isVisible()) {
        EXPECT_FALSE(control->geometry().intersects(plot->geometry())) << control->objectName().toStdString();
      }
    return plot;
  }
  // What the picture shows is what the form draws from its controls now.
  static void ExpectShowing(PlotView* plot, const Form& form) {
    const auto drawn = form.CurrentPlot();
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(plot->Shown().caption, drawn->caption);
    EXPECT_EQ(plot->Shown().marks, drawn->marks);
    EXPECT_EQ(plot->accessibleDescription(), PlotView::Describe(*drawn));
  }
  static void Click(QWidget* dialog, int control) { Control<QAbstractButton>(dialog, control)->click(); }

  QWidget frame;
  StatusOverlay* overlay = new StatusOverlay(&frame);
  QtHost host{&frame, *overlay};
  const double pi = std::acos(-1.0);
};

TEST_F(Pictures, TheTempoPictureFollowsTheShapeAndTheTypedTempos) {
  CTimeParametersDlg form;
  form.m_tempoShape = 0;
  form.m_minTempo = 60;
  form.m_maxTempo = 120;
  form.PlotFor(kRate, kBeatFrames, pi);
  WhenModal([&](QWidget* dialog) {
    PlotView* plot = PictureOf(dialog);
    ASSERT_NE(plot, nullptr);
    ExpectShowing(plot, form);
    const QString constant = plot->accessibleDescription();
    EXPECT_TRUE(constant.contains("beats start at 0.000, 0.500, 1.000, 1.500, 2.000 s")) << constant.toStdString();

    // The help mode tells the picture and each choice by its own text.
    EXPECT_EQ(plot->whatsThis().toStdString(), kPlotHelp);
    EXPECT_EQ(Control<QAbstractButton>(dialog, CTimeParametersDlg::kShapeButtons[5])->whatsThis().toStdString(),
              ControlHelp(CTimeParametersDlg::kForm, CTimeParametersDlg::kShapeButtons[5]));
    EXPECT_EQ(dialog->whatsThis().toStdString(), FormHelp(CTimeParametersDlg::kForm));
    Click(dialog, CTimeParametersDlg::kShapeButtons[5]);
    ExpectShowing(plot, form);
    EXPECT_NE(plot->accessibleDescription(), constant);

    TypeInto(dialog, CTimeParametersDlg::kMinTempoEdit, "30");
    ExpectShowing(plot, form);
    // Sine from 30 to 120 BPM: 2 + 0.72 + 0.52 + 0.52 + 0.72 s.
    EXPECT_EQ(plot->Shown().caption, "Projected time 0:04");
    TypeInto(dialog, CTimeParametersDlg::kMinTempoEdit, "3x");
    EXPECT_EQ(plot->Shown().caption, "Please enter a number.");
    EXPECT_TRUE(plot->Shown().lines.empty());
    Click(dialog, kIdCancel);
  });
  EXPECT_EQ(host.ShowModal(form), ModalResult::Cancel);
}

TEST_F(Pictures, TheAmplitudeAndPanPicturesFollowTheirChoices) {
  const TempoCurve curve(CurveShape::Sine, 60, 120, kBeats, pi);
  const BeatPlan plan = PlanBeats(curve, kRate, kBeatFrames);

  CFinalConsiderationsDlg amplitudes;
  amplitudes.m_amplitudeShape = 0;
  amplitudes.m_minAmplitude = 0.1f;
  amplitudes.m_maxAmplitude = 1.0f;
  amplitudes.PlotOver(plan, pi);
  WhenModal([&](QWidget* dialog) {
    PlotView* plot = PictureOf(dialog);
    ASSERT_NE(plot, nullptr);
    ExpectShowing(plot, amplitudes);
    for (int shape : {1, 7, 3}) {
      Click(dialog, CFinalConsiderationsDlg::kShapeButtons[static_cast<std::size_t>(shape)]);
      ExpectShowing(plot, amplitudes);
    }
    TypeInto(dialog, CFinalConsiderationsDlg::kMinEdit, "-1");
    EXPECT_EQ(plot->Shown().caption, std::string(kAmplitudeRefusal));
    Click(dialog, kIdCancel);
  });
  EXPECT_EQ(host.ShowModal(amplitudes), ModalResult::Cancel);

  CMonoToStereoDlg pan;
  pan.m_panMode = 0;
  pan.PlotOver(plan, kBeatFrames);
  WhenModal([&](QWidget* dialog) {
    PlotView* plot = PictureOf(dialog);
    ASSERT_NE(plot, nullptr);
    ExpectShowing(plot, pan);
    const QString sweep = plot->accessibleDescription();
    EXPECT_TRUE(sweep.contains("left from 1 to ")) << sweep.toStdString();
    Click(dialog, CMonoToStereoDlg::kModeButtons[3]);
    ExpectShowing(plot, pan);
    EXPECT_NE(plot->accessibleDescription(), sweep);
    Click(dialog, kIdCancel);
  });
  EXPECT_EQ(host.ShowModal(pan), ModalResult::Cancel);
}

// A form given nothing to draw from has no picture and keeps its own width.
TEST_F(Pictures, AFormWithNothingToDrawHasNoPicture) {
  CTimeParametersDlg form;
  WhenModal([&](QWidget* dialog) {
    EXPECT_EQ(dialog->findChild<PlotView*>("plot"), nullptr);
    Click(dialog, kIdCancel);
  });
  host.ShowModal(form);
}

}  // namespace
}  // namespace beatloom
