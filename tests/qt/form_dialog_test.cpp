#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include "context/file_names_dlg.h"
#include "io/file_system.h"
#include "qt_host/dialog_units.h"
#include "qt_host/form_dialog.h"
#include "qt_host/qt_host.h"
#include "qt_host/status_overlay.h"
#include "qt/qt_test_app.h"
#include "rhythm/rhythm_forms.h"

namespace beatloom {
namespace {

using test::BuildPath;
using test::Control;
using test::WhenModal;

// Gives each test a shown frame for its windows to be placed against. Members are built in the
// order declared, so the frame must stay ahead of the overlay and the host, which take its
// address.
struct WindowHost : ::testing::Test {
  WindowHost() {
    frame.resize(900, 600);
    frame.show();
  }
  QWidget frame;
  StatusOverlay* overlay = new StatusOverlay(&frame);
  QtHost host{&frame, *overlay};
};

TEST_F(WindowHost, FileNamesFormBrowsesTypesAndAccepts) {
  QTemporaryDir folder;
  const QString chosen = folder.path() + "/take one.wav";  // not there yet: the dialog accepts it
  // The form is given this state to publish the names in; the end of the test finds both there
  // after OK.
  SharedState shared;
  MemoryFileSystem files;
  CFileNamesDlg form(shared, files);
  form.m_outputName = "old.wav";

  WhenModal([&](QWidget* dialog) {
    ASSERT_EQ(dialog->objectName(), "form103");
    EXPECT_EQ(dialog->windowTitle(), "Enter File Names");
    EXPECT_EQ(Control<QLineEdit>(dialog, 1002)->text(), "old.wav");

    // Has to be set up before the click on 1000 below, because that click does not return until
    // the file dialog has closed.
    WhenModal([&](QWidget* window) {
      auto* browse = qobject_cast<QFileDialog*>(window);
      ASSERT_NE(browse, nullptr);
      // Every file the reader opens is offered first; the title says what the file is for.
      EXPECT_EQ(browse->windowTitle(), "Input File");
      const QStringList filters = browse->nameFilters();
      ASSERT_EQ(filters.size(), 3);
      EXPECT_EQ(browse->selectedNameFilter(), filters[0]);
      EXPECT_TRUE(filters[0].startsWith("Sound files ("));
      // The filter is split into whole patterns, since a plain search for "*.aif" would also be
      // satisfied by "*.aiff".
      for (const char* extension : {"*.wav", "*.WAV", "*.flac", "*.aiff", "*.aif", "*.w64", "*.rf64", "*.ogg",
                                    "*.oga", "*.mp3", "*.caf", "*.au", "*.snd", "*.opus"})
        EXPECT_TRUE(filters[0].split(QRegularExpression("[ ()]")).contains(extension)) << extension;
      EXPECT_FALSE(filters[0].contains("*.raw"));
      EXPECT_EQ(filters.mid(1), (QStringList{"WAV files (*.wav *.WAV)", "All files (*)"}));
      // An input name is taken as typed; the save dialog, in contrast, adds an extension.
      EXPECT_EQ(browse->defaultSuffix(), "");
      auto* name = browse->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      browse->setDirectory(folder.path());
      name->clear();
      QTest::keyClicks(name, "take one.wav");
      QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(Control<QPushButton>(dialog, 1000), Qt::LeftButton);
    // The chosen file went into both edits; the user renames the output.
    EXPECT_EQ(Control<QLineEdit>(dialog, 1001)->text(), chosen);
    auto* output = Control<QLineEdit>(dialog, 1002);
    EXPECT_EQ(output->text(), chosen);
    // Selecting the text first makes the typing replace the path instead of adding to it.
    output->selectAll();
    QTest::keyClicks(output, "mixed.wav");
    EXPECT_TRUE(dialog->grab().save(BuildPath("form103.png")));
    QTest::mouseClick(Control<QPushButton>(dialog, kIdOk), Qt::LeftButton);
  });

  EXPECT_EQ(host.ShowModal(form), ModalResult::Ok);
  EXPECT_EQ(form.m_inputName, chosen.toStdString());
  EXPECT_EQ(form.m_outputName, "mixed.wav");
  // OK writes the names to the shared state as well as to the form's own members.
  EXPECT_EQ(shared.currentInputName, chosen.toStdString());
  EXPECT_EQ(shared.currentOutputName, "mixed.wav");
}

// "Create File" names its new file in a save dialog that asks before it replaces a file.
TEST_F(WindowHost, TheSaveDialogSavesAndAsksBeforeReplacing) {
  QTemporaryDir folder;
  // An empty file of that name on disk is what makes the dialog ask.
  QFile existing(folder.filePath("joined.wav"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  QString question;
  WhenModal([&](QWidget* window) {
    auto* browse = qobject_cast<QFileDialog*>(window);
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(browse->windowTitle(), "Create File");
    EXPECT_EQ(browse->acceptMode(), QFileDialog::AcceptSave);
    // Every format an output is written in, WAV first.
    EXPECT_EQ(browse->nameFilters(),
              (QStringList{"WAV files (*.wav *.WAV)", "FLAC files (*.flac *.FLAC)", "AIFF files (*.aiff *.AIFF *.aif *.AIF)",
                           "Wave64 files (*.w64 *.W64)", "RF64 files (*.rf64 *.RF64)", "CAF files (*.caf *.CAF)",
                           "AU files (*.au *.AU)", "Ogg Vorbis files (*.ogg *.OGG *.oga *.OGA)",
                           "Opus files (*.opus *.OPUS)", "MP3 files (*.mp3 *.MP3)", "All files (*)"}));
    auto* buttons = browse->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QStringList labels;
    // Button texts mark their shortcut letter with an ampersand, so "&Save" has to lose it before
    // the comparison.
    for (auto* button : buttons->buttons()) labels << button->text().remove('&');
    EXPECT_TRUE(labels.contains("Save")) << labels.join(", ").toStdString();
    browse->setDirectory(folder.path());
    auto* name = browse->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText("joined");  // the extension is added
    // The question opens while the Return key below is still being handled, and Yes lets the save
    // dialog close.
    WhenModal([&](QWidget* asked) {
      auto* box = qobject_cast<QMessageBox*>(asked);
      ASSERT_NE(box, nullptr);
      question = box->text();
      box->button(QMessageBox::Yes)->click();
    });
    QTest::keyClick(name, Qt::Key_Return);
  });
  // "joined" was entered and "joined.wav" comes back, the very path of the existing file.
  EXPECT_EQ(host.BrowseSaveWav("Create File"), existing.fileName().toStdString());
  EXPECT_TRUE(question.contains("joined.wav")) << question.toStdString();

  // Making the output does not ask again; any later output of that name is asked about.
  EXPECT_TRUE(host.MayReplace(existing.fileName().toStdString()));
  QString again;
  WhenModal([&](QWidget* asked) {
    auto* box = qobject_cast<QMessageBox*>(asked);
    ASSERT_NE(box, nullptr);
    again = box->windowTitle();
    box->button(QMessageBox::No)->click();
  });
  // The same name a second time opens a box of the host's own, and No makes the answer false.
  EXPECT_FALSE(host.MayReplace(existing.fileName().toStdString()));
  EXPECT_EQ(again, "Replace?");
}

// A name typed without an extension gets that of the format chosen in the dialog.
TEST_F(WindowHost, TheSaveDialogAddsTheChosenFormatsExtension) {
  QTemporaryDir folder;
  WhenModal([&](QWidget* window) {
    auto* browse = qobject_cast<QFileDialog*>(window);
    ASSERT_NE(browse, nullptr);
    browse->setDirectory(folder.path());
    auto* types = browse->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    // The user's choice, as the box reports it.
    types->setCurrentIndex(1);
    emit types->activated(1);
    emit types->textActivated(types->itemText(1));
    EXPECT_EQ(browse->selectedNameFilter(), "FLAC files (*.flac *.FLAC)");
    EXPECT_EQ(browse->defaultSuffix(), "flac");
    auto* name = browse->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText("joined");
    QTest::keyClick(name, Qt::Key_Return);
  });
  // The folder is empty, so nothing is asked before the name is returned.
  EXPECT_EQ(host.BrowseSaveWav("Create File"), QDir(folder.path()).filePath("joined.flac").toStdString());
}

TEST_F(WindowHost, APresetTooLongForItsEditShowsItsStart) {
  SharedState shared;
  MemoryFileSystem files;
  CFileNamesDlg form(shared, files);
  form.m_outputName = "/a/folder/with/a/long/name/that/does/not/fit/into/the/edit/take.wav";

  WhenModal([&](QWidget* dialog) {
    auto* output = Control<QLineEdit>(dialog, 1002);
    // First makes sure that the text really is too long, as the cursor check would otherwise prove
    // little.
    EXPECT_LT(output->width(), output->fontMetrics().horizontalAdvance(output->text()));
    // A line edit scrolls to keep its cursor in view, so a cursor at 0 shows the start of the
    // path.
    EXPECT_EQ(output->cursorPosition(), 0);
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  host.ShowModal(form);
}

// "Enter Pan Period" with its two fields and a range on the samples.
struct PanPeriod : Form, PanPeriodIds {
  // The members below get their initial values before this body runs, so the binds find 0.5 and
  // 100. The range check covers the samples alone.
  PanPeriod() : Form(kForm) {
    BindFloat(kSecondsEdit, seconds);
    BindInteger(kSamplesEdit, samples);
    CheckIntegerRange(kSamplesEdit, samples, 1, 1000);
  }
  float seconds = 0.5f;
  std::int32_t samples = 100;
};

TEST_F(WindowHost, RefusedFieldShowsTheMessageAndKeepsTheFormOpen) {
  PanPeriod form;
  std::vector<QString> messages;
  // Records title and text of each message, then closes it so that the click on OK can return.
  auto answerMessage = [&](QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(window);
    ASSERT_NE(box, nullptr);
    messages.push_back(box->windowTitle() + ": " + box->text());
    box->accept();
  };

  WhenModal([&](QWidget* dialog) {
    auto* samples = Control<QLineEdit>(dialog, PanPeriod::kSamplesEdit);
    EXPECT_EQ(samples->text(), "100");
    EXPECT_EQ(Control<QLineEdit>(dialog, PanPeriod::kSecondsEdit)->text(), "0.5");
    // The two texts fail for different reasons: "12a" is no integer, while 5000 is one but lies
    // outside 1 to 1000.
    for (const char* typed : {"12a", "5000"}) {
      samples->selectAll();
      QTest::keyClicks(samples, typed);
      // Set up anew in each round, as each refused OK raises a message of its own.
      WhenModal(answerMessage);
      QTest::mouseClick(Control<QPushButton>(dialog, kIdOk), Qt::LeftButton);
      EXPECT_TRUE(dialog->isVisible()) << typed;
      // The refused field has the focus with its whole text selected, ready to be typed over.
      EXPECT_EQ(dialog->focusWidget(), samples) << typed;
      EXPECT_EQ(samples->selectedText(), typed);
    }
    samples->selectAll();
    // Spaces around the number are accepted, and 42 lies within the range, so this time the form
    // closes.
    QTest::keyClicks(samples, " 42 ");
    QTest::keyClick(samples, Qt::Key_Return);  // Enter presses the default button
  });

  EXPECT_EQ(host.ShowModal(form), ModalResult::Ok);
  EXPECT_EQ(messages, (std::vector<QString>{"Beatloom: Please enter an integer.",
                                            "Beatloom: Please enter an integer between 1 and 1000."}));
  EXPECT_EQ(form.samples, 42);
}

TEST_F(WindowHost, EscapeAndTheCloseBoxCancelAndCopyNothingBack) {
  PanPeriod form;
  // Both rounds use the same form: the second opens it again after a cancel and must find its
  // presets untouched.
  for (bool closeBox : {false, true}) {
    WhenModal([&](QWidget* dialog) {
      QTest::keyClicks(Control<QLineEdit>(dialog, PanPeriod::kSamplesEdit), "7");
      QTest::keyClicks(Control<QLineEdit>(dialog, PanPeriod::kSecondsEdit), "9");
      if (closeBox)
        dialog->close();
      else
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(host.ShowModal(form), ModalResult::Cancel);
    EXPECT_EQ(form.samples, 100);
    EXPECT_EQ(form.seconds, 0.5f);
  }
}

// The keys as desktop users know them. Each rule runs on a form of its own, opened with its
// presets; the keys act on the widget that has the focus.
TEST_F(WindowHost, KeysWorkAsOnEveryDesktop) {
  using Shapes = CFinalConsiderationsDlg;
  auto shapes = [](int preset) {
    auto form = std::make_unique<Shapes>();
    form->m_amplitudeShape = preset;
    return form;
  };
  auto key = [](QWidget* dialog, Qt::Key pressed) { QTest::keyClick(dialog->focusWidget(), pressed); };
  SharedState shared;
  MemoryFileSystem files;
  QTemporaryDir folder;
  const QString chosen = folder.filePath("chosen.wav");

  const struct {
    const char* rule;
    std::function<std::unique_ptr<Form>()> make;
    std::function<void(QWidget* dialog, Form& form)> keys;
  } rules[] = {
      {"Enter after another button presses the default button, not that one again",
       [&] { return std::make_unique<CFileNamesDlg>(shared, files); },
       [&](QWidget* dialog, Form&) {
         WhenModal([&](QWidget* window) {
           auto* browse = qobject_cast<QFileDialog*>(window);
           ASSERT_NE(browse, nullptr);
           browse->setDirectory(folder.path());
           auto* name = browse->findChild<QLineEdit*>("fileNameEdit");
           ASSERT_NE(name, nullptr);
           name->setText("chosen.wav");
           QTest::keyClick(name, Qt::Key_Return);
         });
         auto* inputFile = Control<QPushButton>(dialog, CFileNamesDlg::kInputFileButton);
         inputFile->setFocus();
         QTest::keyClick(inputFile, Qt::Key_Space);
         ASSERT_EQ(Control<QLineEdit>(dialog, CFileNamesDlg::kInputEdit)->text(), chosen);
         // OK refuses the same name for input and output: the notice opens, over its form.
         WhenModal([&](QWidget* notice) {
           EXPECT_EQ(notice->objectName(), "form121");
           EXPECT_EQ(notice->frameGeometry().center(), dialog->frameGeometry().center());
           notice->close();
         });
         key(dialog, Qt::Key_Return);
         key(dialog, Qt::Key_Escape);
       }},
      {"the arrow keys select within a radio group",
       [&] { return shapes(0); },
       [&](QWidget* dialog, Form& form) {
         Control<QRadioButton>(dialog, Shapes::kShapeButtons[0])->setFocus();
         for (auto [pressed, selected] : {std::pair{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1},
                                          {Qt::Key_Right, 2}, {Qt::Key_Left, 1}}) {
           key(dialog, pressed);
           const int id = Shapes::kShapeButtons[selected];
           EXPECT_EQ(dialog->focusWidget(), Control<QRadioButton>(dialog, id)) << selected;
           for (int other : Shapes::kShapeButtons) EXPECT_EQ(form.CheckState(other), other == id ? 1 : 0) << selected;
         }
         key(dialog, Qt::Key_Return);
         EXPECT_EQ(static_cast<Shapes&>(form).m_amplitudeShape, 1);
       }},
      {"a radio group is one Tab stop, at its checked button",
       [&] { return shapes(5); },
       [&](QWidget* dialog, Form&) {
         std::set<QWidget*> stops;
         for (int i = 0; i < 20; ++i) {
           stops.insert(dialog->focusWidget());
           key(dialog, Qt::Key_Tab);
         }
         const std::set<QWidget*> expected = {
             Control<QWidget>(dialog, kIdOk), Control<QWidget>(dialog, kIdCancel), Control<QWidget>(dialog, Shapes::kMaxEdit),
             Control<QWidget>(dialog, Shapes::kMinEdit), Control<QWidget>(dialog, Shapes::kPlayCheck),
             Control<QWidget>(dialog, Shapes::kShapeButtons[5])};
         EXPECT_EQ(stops, expected);
         key(dialog, Qt::Key_Escape);
       }},
  };
  for (const auto& rule : rules) {
    SCOPED_TRACE(rule.rule);
    auto form = rule.make();
    WhenModal([&](QWidget* dialog) { rule.keys(dialog, *form); });
    host.ShowModal(*form);
    EXPECT_FALSE(form->IsOpen());
  }
}

// Every control sits where its template puts it, in dialog units of the form's font, and shows
// its whole text; the form's frame opens where its template says, pulled back onto the screen,
// and a notice opens centred on the window that raised it.
// The pictures (layout<id>.png) are saved for a look by eye.
TEST_F(WindowHost, FormsAreLaidOutFromTheirTemplates) {
  // Uses the plain Form with each template's id, so that the layout is tested without the
  // handlers' own form classes.
  for (const FormTemplate& layout : AllFormTemplates()) {
    const int id = layout.id;
    Form form(id);
    WhenModal([&](QWidget* dialog) {
      // Dialog units depend on the font, so they are taken from the dialog as it was opened.
      const DialogUnits units(dialog->font());
      // The template's size, wider where the whole caption needs more room.
      const int caption = QFontMetrics(QApplication::font()).horizontalAdvance(dialog->windowTitle());
      EXPECT_EQ(dialog->height(), units.Down(layout.height));
      // The width may exceed the template's, since a long caption widens the form; the height may
      // not.
      EXPECT_GE(dialog->width(), units.Across(layout.width));
      EXPECT_GE(dialog->width(), caption + FormDialog::kTitleBarRoom) << layout.caption;
      // Template positions count from the frame's client area, which is why its corner is mapped
      // to the screen.
      const QPoint corner = frame.mapToGlobal(QPoint(0, 0));
      const QRect screen = frame.screen()->availableGeometry();
      const QRect placed = dialog->frameGeometry();
      if (layout.notice) {
        EXPECT_EQ(placed.center(), frame.frameGeometry().center()) << "notice " << id;
      } else {
        EXPECT_EQ(placed.y(), corner.y() + units.Down(layout.y)) << "form " << id;
        // A QRect's right() is its last pixel, so one more is the first column past the screen. On
        // a screen 1000 wide starting at 0, a form 300 wide that its template puts at 800 opens at
        // 700.
        EXPECT_EQ(placed.x(), std::min(corner.x() + units.Across(layout.x), screen.right() + 1 - placed.width()))
            << "form " << id;
      }
      EXPECT_TRUE(screen.contains(placed)) << "form " << id;
      for (const auto& control : layout.controls) {
        // Controls without an id of their own cannot be looked up by it; the labels among them are
        // checked further down.
        if (control.id == kNoId) continue;
        auto* widget = Control<QWidget>(dialog, control.id);
        if (!widget) continue;
        EXPECT_EQ(widget->geometry(), units.ToPixels(control.x, control.y, control.width, control.height))
            << "form " << id << " control " << control.id;
        // A push button's hint asks for more room than its text needs; the text must fit.
        int needed = 0;
        // A push button needs its text and the style's margin; check boxes and radio buttons use
        // their minimum hint. Other controls stay at 0 and pass.
        if (auto* push = qobject_cast<QPushButton*>(widget))
          needed = push->fontMetrics().horizontalAdvance(push->text()) +
                   push->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push);
        else if (qobject_cast<QAbstractButton*>(widget))
          needed = widget->minimumSizeHint().width();
        EXPECT_LE(needed, widget->width()) << "form " << id << " control " << control.id << " cuts its text";
      }
      // Labels are merely required to lie inside the dialog, whether or not they have an id.
      for (auto* label : dialog->findChildren<QLabel*>())
        EXPECT_TRUE(dialog->rect().contains(label->geometry())) << label->text().toStdString();
      EXPECT_TRUE(dialog->grab().save(BuildPath(QStringLiteral("layout%1.png").arg(id))));
      // Closes the form so that ShowModal returns and the next template gets its turn.
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    host.ShowModal(form);
  }
}

}  // namespace
}  // namespace beatloom
