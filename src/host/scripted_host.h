#pragma once

#include <cstdint>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/form.h"
#include "host/host.h"

namespace beatloom {

// One thing the user does in a form.
struct FormAction {
  enum class Kind { Type, Check, Uncheck, Press, Escape };
  Kind kind;
  int control = kNoId;
  std::string text;
  // Who gave this answer ("--min-tempo 'fast'"), named before the form's refusal of it.
  std::string source;

  static FormAction Type(int control, std::string text) { return {Kind::Type, control, std::move(text), {}}; }
  static FormAction Check(int control) { return {Kind::Check, control, {}, {}}; }
  static FormAction Uncheck(int control) { return {Kind::Uncheck, control, {}, {}}; }
  static FormAction Press(int control) { return {Kind::Press, control, {}, {}}; }
  static FormAction Escape() { return {Kind::Escape, kNoId, {}, {}}; }
  FormAction From(std::string who) && {
    source = std::move(who);
    return std::move(*this);
  }
};

// A host that plays the user from a script and records what the command showed. Each showing
// of a form takes the next script queued for that form and then presses OK if the form is still
// open; a form that stays open even then abandons the command (CommandAbandoned). A notice of
// a refused control begins with the source of the answer that set its text, if it has one.
class ScriptedHost : public Host {
 public:
  struct DrawnText {
    int x, y;
    std::string text;
  };
  // The controls of a form as the command preset them, when it opened.
  struct ShownForm {
    int id;
    std::map<int, std::string> texts;
    std::map<int, int> checks;
    // The control selected as it opened (kNoId for none).
    int selected = kNoId;
    // The form's picture as the user left it, when asked to keep the pictures.
    std::optional<Plot> plot;
  };

  void Script(int formId, std::vector<FormAction> actions);
  // The same for the form `F`, a form class or its table of numbers.
  template <class F>
  void Script(std::vector<FormAction> actions) {
    Script(F::kForm, std::move(actions));
  }
  void AnswerBrowse(std::optional<std::string> path) { browseAnswers_.push_back(std::move(path)); }
  // The next answers to "Replace?"; once they run out, every file is replaced.
  void AnswerReplace(bool replace) { replaceAnswers_.push_back(replace); }
  // Forms whose file was refused are shown again, as the window host shows them.
  void AskAgain() { asksAgain_ = true; }
  bool AsksAgain() const override { return asksAgain_; }
  // Keeps the picture of every form that draws one as it closes.
  void KeepPlots() { keepsPlots_ = true; }

  ModalResult ShowModal(Form& form) override;
  std::optional<std::string> BrowseWav(const std::string& title) override;
  // Answered like the open dialog, from the same queue.
  std::optional<std::string> BrowseSaveWav(const std::string& title) override;
  void DrawText(int x, int y, const std::string& text) override { texts_.push_back({x, y, text}); }
  void Notice(const std::string& caption, const std::string& text) override;
  // Playback "plays" from Play until Stop or FinishPlaying, its position the time since Play.
  void Play(const std::string& path) override;
  void PlayFrom(const std::string& path, std::uint64_t first) override;
  void Stop() override;
  std::optional<double> PlayedSeconds(const std::string& path) const override;
  // The sound playing comes to its end.
  void FinishPlaying() { playing_.reset(); }
  bool MayReplace(const std::string& path) override;

  const std::vector<DrawnText>& Texts() const { return texts_; }
  // "Caption: text", one a notice, in order.
  const std::vector<std::string>& Notices() const { return notices_; }
  const std::vector<std::string>& Played() const { return played_; }
  int Stops() const { return stops_; }
  // The frame each playback started from, one a Play.
  const std::vector<std::uint64_t>& PlayedFrom() const { return playedFrom_; }
  // The files whose replacing was asked about, in order.
  const std::vector<std::string>& ReplaceQuestions() const { return replaceQuestions_; }
  const std::vector<ShownForm>& Shown() const { return shown_; }
  // The controls of the form as the user left it when it last closed; null if it never did.
  const ShownForm* LastClosed(int formId) const;
  template <class F>
  const ShownForm* LastClosed() const {
    return LastClosed(F::kForm);
  }
  std::vector<int> ShownIds() const;
  // Dialogs shown: every kind, and save dialogs alone.
  int BrowseCount() const { return browseCount_; }
  int SaveBrowseCount() const { return saveBrowseCount_; }
  // The titles of the dialogs shown, in order.
  const std::vector<std::string>& BrowseTitles() const { return browseTitles_; }

 private:
  void Apply(Form& form, const FormAction& action);
  static ShownForm Controls(const Form& form);

  // The forms being shown, innermost last, with the source of each control's text.
  struct Showing {
    const Form* form;
    std::map<int, std::string> sources;
  };
  std::vector<Showing> showing_;

  std::map<int, std::deque<std::vector<FormAction>>> scripts_;
  std::deque<std::optional<std::string>> browseAnswers_;
  std::deque<bool> replaceAnswers_;
  std::vector<std::string> replaceQuestions_;
  std::vector<DrawnText> texts_;
  std::vector<std::string> notices_;
  std::vector<std::string> played_;
  std::vector<std::uint64_t> playedFrom_;
  std::vector<ShownForm> shown_;
  std::vector<ShownForm> closed_;
  std::vector<std::string> browseTitles_;
  int browseCount_ = 0;
  int saveBrowseCount_ = 0;
  int stops_ = 0;
  bool asksAgain_ = false;
  bool keepsPlots_ = false;
  std::optional<std::string> playing_;
  std::chrono::steady_clock::time_point playStarted_;
};

}  // namespace beatloom
