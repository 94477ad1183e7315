/*
 * The form is driven by scripted user actions instead of a window, and the tests check its result,
 * its fields, the shared state and the notices shown. OK copies the edits into the fields and
 * publishes the output name, but refuses to close while both names are equal; Cancel copies
 * nothing. Browsing is different: it sets the shared input name at once, whatever the form's
 * result.
 */
#include "context/file_names_dlg.h"

#include <gtest/gtest.h>

#include "host/scripted_host.h"

namespace beatloom {
namespace {

using A = FormAction;
constexpr int kIn = CFileNamesDlg::kInputEdit;
constexpr int kOut = CFileNamesDlg::kOutputEdit;
constexpr int kBrowse = CFileNamesDlg::kInputFileButton;
const std::string kFilenameError = "Filename Error: Please Rename the output file before continuing.";

// The form is built from shared and files, so these must be declared before it.
struct FileNames : ::testing::Test {
  SharedState shared;
  MemoryFileSystem files;
  ScriptedHost host;
  CFileNamesDlg form{shared, files};
  // A script that ends with the form still open closes it with OK, which is why many tests never
  // press it. After a refused OK a script therefore needs an Escape to get out.
  ModalResult Show(std::vector<FormAction> actions) {
    host.Script<CFileNamesDlg>(std::move(actions));
    return host.ShowModal(form);
  }
};

TEST_F(FileNames, DifferentNamesCloseWithOkAndPublishTheOutputName) {
  EXPECT_EQ(Show({A::Type(kIn, "in.wav"), A::Type(kOut, "out.wav")}), ModalResult::Ok);
  EXPECT_EQ(form.m_inputName, "in.wav");
  EXPECT_EQ(form.m_outputName, "out.wav");
  EXPECT_EQ(shared.currentOutputName, "out.wav");
  EXPECT_TRUE(host.Notices().empty());
}

TEST_F(FileNames, EqualNamesAreRefusedAndTheFormStaysOpen) {
  // Both empty, then equal non-empty names: each OK shows the notice and the form stays open.
  const std::pair<const char*, const char*> cases[] = {{"", ""}, {"a.wav", "a.wav"}};
  for (auto [in, out] : cases) {
    // A new host and state for each pair keep the first refusal out of the second one's notices
    // and shown forms.
    ScriptedHost fresh;
    SharedState state;
    CFileNamesDlg dlg{state, files};
    fresh.Script<CFileNamesDlg>({A::Type(kIn, in), A::Type(kOut, out), A::Press(kIdOk), A::Escape()});
    EXPECT_EQ(fresh.ShowModal(dlg), ModalResult::Cancel);
    EXPECT_EQ(fresh.Notices(), std::vector<std::string>{kFilenameError});
    // The notice is a form too: 103 is the file names form and 121 the refusal shown over it.
    EXPECT_EQ(fresh.ShownIds(), (std::vector<int>{103, 121}));
    // The refused OK copied the edits and set the current output name; Cancel kept them.
    EXPECT_EQ(dlg.m_outputName, out);
    EXPECT_EQ(dlg.m_inputName, in);
    EXPECT_EQ(state.currentOutputName, out);
  }
}

TEST_F(FileNames, AnEmptyInputWithAnOutputIsAccepted) {
  // Only equality is judged, so an empty name passes as long as the other one differs.
  EXPECT_EQ(Show({A::Type(kOut, "out.wav")}), ModalResult::Ok);
  EXPECT_EQ(form.m_inputName, "");
}

TEST_F(FileNames, NamesDifferingOnlyInLetterCaseAreAccepted) {
  EXPECT_EQ(Show({A::Type(kIn, "Beat.wav"), A::Type(kOut, "beat.wav")}), ModalResult::Ok);
}

TEST_F(FileNames, BrowsingFillsBothEditsAndTheCurrentInputAtOnce) {
  host.AnswerBrowse("/music/beat.wav");
  // The browsed path goes into both edits, so pressing OK straight away meets equal names and is
  // refused. The user has to type an output name first.
  host.Script<CFileNamesDlg>({A::Press(kBrowse), A::Press(kIdOk), A::Escape()});
  EXPECT_EQ(host.ShowModal(form), ModalResult::Cancel);
  EXPECT_EQ(shared.currentInputName, "/music/beat.wav");
  EXPECT_EQ(host.Notices(), std::vector<std::string>{kFilenameError});
  EXPECT_EQ(form.m_inputName, "/music/beat.wav");
  EXPECT_EQ(form.m_outputName, "/music/beat.wav");
  EXPECT_EQ(host.BrowseTitles(), std::vector<std::string>{"Input File"});
}

TEST_F(FileNames, BrowsingThenCancellingKeepsTheCurrentInput) {
  host.AnswerBrowse("/music/beat.wav");
  EXPECT_EQ(Show({A::Press(kBrowse), A::Escape()}), ModalResult::Cancel);
  EXPECT_EQ(shared.currentInputName, "/music/beat.wav");
  EXPECT_EQ(form.m_inputName, "");  // Cancel copied nothing back
}

TEST_F(FileNames, ACancelledBrowseChangesNothing) {
  host.AnswerBrowse(std::nullopt);
  EXPECT_EQ(Show({A::Type(kIn, "a.wav"), A::Press(kBrowse), A::Type(kOut, "b.wav")}), ModalResult::Ok);
  EXPECT_EQ(form.m_inputName, "a.wav");
  // Typing an input name does not set the shared one, even after OK; only a completed browse does.
  EXPECT_EQ(shared.currentInputName, "");
}

TEST_F(FileNames, TheNextShowingStartsFromTheFieldsTheLastOneLeft) {
  // The refused OK has already copied the edits into the fields, and Escape leaves them there for
  // the second showing to load.
  Show({A::Type(kIn, "a.wav"), A::Type(kOut, "a.wav"), A::Press(kIdOk), A::Escape()});
  Show({A::Escape()});
  EXPECT_EQ(host.Shown().back().texts.at(kIn), "a.wav");
  EXPECT_EQ(host.Shown().back().texts.at(kOut), "a.wav");
}

}  // namespace
}  // namespace beatloom
