// An output name that names an existing file is asked about before anything is written.

#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

#include "app_fixture.h"
#include "context/file_names_dlg.h"
#include "gate/gate_forms.h"
#include "qt/qt_test_app.h"
#include "rhythm/rhythm_forms.h"
#include "support/temp_folder.h"

namespace beatloom::test {
namespace {

using A = FormAction;
const std::string kBeat = BEATLOOM_EXAMPLES_DIR "/beat.wav";

// One command together with the answers to its forms. The answers are given before the command
// runs, because the forms come up while OnCommand is still working.
struct Case {
  const char* what;
  int command;
  std::function<void(ScriptedHost&, const std::string& out)> answer;
};

// The output named in the form that the command shows first.
void NameInFileNames(ScriptedHost& host, const std::string& out) {
  host.Script<CFileNamesDlg>({A::Type(CFileNamesDlg::kInputEdit, kBeat), A::Type(CFileNamesDlg::kOutputEdit, out)});
}
// The same sound serves as both inputs, since only the output name matters to these tests.
void NameInGateParams(ScriptedHost& host, const std::string& out) {
  host.Script<CGateParamsDlg>({A::Type(CGateParamsDlg::kIndependentEdit, kBeat),
                               A::Type(CGateParamsDlg::kDependentEdit, kBeat), A::Type(CGateParamsDlg::kOutputEdit, out)});
}

TEST(Replace, NoToTheQuestionLeavesTheExistingFileAsItWasForEveryCommand) {
  TempFolder folder;
  const std::vector<Case> cases = {
      {"a rhythm", kCmdGenerateRhythm, NameInFileNames},
      {"the second of two mono files", kCmdGenerateRhythm,
       [&](ScriptedHost& host, const std::string&) {
         // The name passed in is not used here: the first file is new and only the second,
         // out.wav, exists. The single question expected below must therefore be about the second
         // name.
         host.Script<CFileNamesDlg>(
             {A::Type(CFileNamesDlg::kInputEdit, kBeat), A::Type(CFileNamesDlg::kOutputEdit, folder / "new.wav")});
         host.Script<CStereoOrMonoDlg>({A::Check(CStereoOrMonoDlg::kKindButtons[2])});
         host.Script<CSecondMonoNameDlg>({A::Type(CSecondMonoNameDlg::kNameEdit, folder / "out.wav")});
       }},
      {"a gate", kCmdGate, NameInGateParams},
      {"a conversion", kCmdConversion, NameInFileNames},
      {"a joined file", kCmdCreateFile, [](ScriptedHost& host, const std::string& out) { host.AnswerBrowse(out); }},
  };
  const Bytes existing{1, 2, 3, 4};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written afresh for each case, so that one case's damage cannot hide in the next.
    folder.Put("out.wav", existing);
    AppUnderTest test;
    ASSERT_TRUE(test.Start());
    // "Create File" joins the files listed before it, so two are added first, each with its own
    // browse answer.
    if (c.command == kCmdCreateFile)
      for (int i = 0; i < 2; ++i) {
        test.host->AnswerBrowse(kBeat);
        test.Frame().OnCommand(kCmdAddFile);
      }
    c.answer(*test.host, folder / "out.wav");
    test.host->AnswerReplace(false);
    test.Frame().OnCommand(c.command);

    // Comparing the whole list checks the count too: a second question would fail as surely as a
    // wrong path.
    EXPECT_EQ(test.host->ReplaceQuestions(), std::vector<std::string>{folder / "out.wav"});
    EXPECT_EQ(folder.Get("out.wav"), existing);
    // Nothing else may be left in the folder either, such as new.wav from the mono pair, whose
    // first name was free to write.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.wav"});
    EXPECT_TRUE(test.Frame().Documents().subWindowList().isEmpty());
    EXPECT_TRUE(test.host->Notices().empty());
  }
}

// Yes replaces the file, asked about once, whichever way its format is written.
TEST(Replace, YesIsAskedOnceAndReplacesTheFileInEveryFormat) {
  TempFolder folder;
  const std::vector<Case> cases = {
      {"a rhythm", kCmdGenerateRhythm, NameInFileNames},
      {"a gate", kCmdGate, NameInGateParams},
      {"a conversion", kCmdConversion, NameInFileNames},
  };
  const Bytes existing{1, 2, 3, 4};
  // The extension of the output name picks the format, so each command runs once for WAV and once
  // for FLAC.
  for (const Case& c : cases)
    for (const char* out : {"out.wav", "out.flac"}) {
      SCOPED_TRACE(std::string(c.what) + " to " + out);
      folder.Put(out, existing);
      AppUnderTest test;
      ASSERT_TRUE(test.Start());
      c.answer(*test.host, folder / out);
      test.host->AnswerReplace(true);
      test.Frame().OnCommand(c.command);

      EXPECT_EQ(test.host->ReplaceQuestions(), std::vector<std::string>{folder / out});
      // Four bytes are no sound file in either format, so any real output differs from them.
      EXPECT_NE(folder.Get(out), existing);
      // The folder is shared by all rounds, so the output is taken away before the next one.
      std::remove((folder / out).c_str());
    }
}

// The window host asks with the save dialog's question; No is its default, Yes replaces. After
// No the form that named the file opens again, the name kept and selected.
TEST(Replace, TheWindowHostAsksAndEnterKeepsTheFile) {
  TempFolder folder;
  const Bytes existing{1, 2, 3, 4};
  for (const bool replace : {false, true}) {
    folder.Put("out.wav", existing);
    WindowHostApp program;
    ASSERT_TRUE(program.app.InitInstance({}));
    QString question;
    QString againSelected;
    auto answers = std::make_shared<Answers>(Answers{
        {"form103",
         [&](QWidget* d) {
           TypeInto(d, CFileNamesDlg::kInputEdit, QString::fromStdString(kBeat));
           TypeInto(d, CFileNamesDlg::kOutputEdit, QString::fromStdString(folder / "out.wav"));
           Control<QAbstractButton>(d, kIdOk)->click();
         }},
        {"form125",
         [&](QWidget* d) {
           WhenModal([&](QWidget* asked) {
             auto* box = qobject_cast<QMessageBox*>(asked);
             ASSERT_NE(box, nullptr);
             question = box->windowTitle() + ": " + box->text();
             if (replace) {
               box->button(QMessageBox::Yes)->click();
               return;
             }
             WhenModal([&](QWidget* again) {
               EXPECT_EQ(again->objectName(), "form103");
               auto* output = Control<QLineEdit>(again, CFileNamesDlg::kOutputEdit);
               EXPECT_EQ(again->focusWidget(), output);
               againSelected = output->selectedText();
               QTest::keyClick(again, Qt::Key_Escape);
             });
             QTest::keyClick(box, Qt::Key_Return);
           });
           Control<QAbstractButton>(d, kIdOk)->click();
         }},
    });
    AnswerForms(answers);
    program.Frame().OnCommand(kCmdConversion);
    EXPECT_TRUE(question.startsWith("Replace?: ")) << question.toStdString();
    EXPECT_TRUE(question.contains(QString::fromStdString(folder / "out.wav"))) << question.toStdString();
    EXPECT_EQ(folder.Get("out.wav") == existing, !replace);
    EXPECT_EQ(againSelected.toStdString(), replace ? "" : folder / "out.wav");
  }
}

}  // namespace
}  // namespace beatloom::test
