#include "host/scripted_host.h"

namespace beatloom {

void ScriptedHost::Script(int formId, std::vector<FormAction> actions) {
  scripts_[formId].push_back(std::move(actions));
}

ScriptedHost::ShownForm ScriptedHost::Controls(const Form& form) {
  ShownForm shown{form.Id(), {}, {}, form.FocusControl(), std::nullopt};
  for (const auto& control : form.Template().controls) {
    if (control.id == kNoId) continue;
    if (control.kind == ControlKind::Edit) shown.texts[control.id] = form.Text(control.id);
    if (control.kind == ControlKind::Radio || control.kind == ControlKind::CheckBox)
      shown.checks[control.id] = form.CheckState(control.id);
  }
  return shown;
}

ModalResult ScriptedHost::ShowModal(Form& form) {
  form.Open(*this);
  shown_.push_back(Controls(form));

  std::vector<FormAction> actions;
  auto queued = scripts_.find(form.Id());
  if (queued != scripts_.end() && !queued->second.empty()) {
    actions = std::move(queued->second.front());
    queued->second.pop_front();
  }
  showing_.push_back({&form, {}});
  struct Leave {
    std::vector<Showing>& showing;
    ~Leave() { showing.pop_back(); }
  } leave{showing_};

  if (form.Template().notice) {
    std::string text;
    for (const auto& control : form.Template().controls)
      if (control.kind == ControlKind::Static) text += (text.empty() ? "" : " ") + std::string(control.text);
    Notice(std::string(form.Template().caption), text);
  }

  for (const auto& action : actions) {
    if (!form.IsOpen()) break;
    if (action.source.empty()) {
      Apply(form, action);
      continue;
    }
    // The texts that an answer sets, itself or through the form, are that answer's.
    auto& sources = showing_.back().sources;
    sources[action.control] = action.source;
    const ShownForm before = Controls(form);
    Apply(form, action);
    for (const auto& [control, text] : Controls(form).texts)
      if (before.texts.at(control) != text) sources[control] = action.source;
  }
  if (form.IsOpen()) form.UserPressed(kIdOk);
  if (form.IsOpen())
    throw CommandAbandoned("\"" + std::string(form.Template().caption) + "\" refused its answers");
  closed_.push_back(Controls(form));
  if (keepsPlots_) closed_.back().plot = form.CurrentPlot();
  return form.Result();
}

void ScriptedHost::Apply(Form& form, const FormAction& action) {
  switch (action.kind) {
    case FormAction::Kind::Type: form.UserTyped(action.control, action.text); break;
    case FormAction::Kind::Check: form.UserChecked(action.control, true); break;
    case FormAction::Kind::Uncheck: form.UserChecked(action.control, false); break;
    case FormAction::Kind::Press: form.UserPressed(action.control); break;
    case FormAction::Kind::Escape: form.UserCancelled(); break;
  }
}

std::optional<std::string> ScriptedHost::BrowseWav(const std::string& title) {
  ++browseCount_;
  browseTitles_.push_back(title);
  if (browseAnswers_.empty()) return std::nullopt;
  auto answer = std::move(browseAnswers_.front());
  browseAnswers_.pop_front();
  return answer;
}

std::optional<std::string> ScriptedHost::BrowseSaveWav(const std::string& title) {
  // BrowseWav counts this dialog too, so browseCount_ covers both kinds.
  ++saveBrowseCount_;
  return BrowseWav(title);
}

void ScriptedHost::Play(const std::string& path) { PlayFrom(path, 0); }

void ScriptedHost::PlayFrom(const std::string& path, std::uint64_t first) {
  played_.push_back(path);
  playedFrom_.push_back(first);
  playing_ = path;
  playStarted_ = std::chrono::steady_clock::now();
}

void ScriptedHost::Stop() {
  ++stops_;
  playing_.reset();
}

std::optional<double> ScriptedHost::PlayedSeconds(const std::string& path) const {
  // With nothing playing, playing_ is empty and equals no path, so the answer is nullopt then too.
  if (playing_ != path) return std::nullopt;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - playStarted_).count();
}

void ScriptedHost::Notice(const std::string& caption, const std::string& text) {
  std::string source;
  if (!showing_.empty()) {
    const Showing& top = showing_.back();
    // The control with the focus is taken as the refused one. With source "--min-tempo 'fast'",
    // caption "Error" and text "Bad", the notice reads "Error: --min-tempo 'fast': Bad"; without a
    // source, "Error: Bad".
    auto refused = top.sources.find(top.form->FocusControl());
    if (refused != top.sources.end()) source = refused->second;
  }
  notices_.push_back(caption + ": " + (source.empty() ? "" : source + ": ") + text);
}

const ScriptedHost::ShownForm* ScriptedHost::LastClosed(int formId) const {
  for (auto form = closed_.rbegin(); form != closed_.rend(); ++form)
    if (form->id == formId) return &*form;
  return nullptr;
}

std::vector<int> ScriptedHost::ShownIds() const {
  std::vector<int> ids;
  for (const auto& form : shown_) ids.push_back(form.id);
  return ids;
}

bool ScriptedHost::MayReplace(const std::string& path) {
  replaceQuestions_.push_back(path);
  if (replaceAnswers_.empty()) return true;
  const bool replace = replaceAnswers_.front();
  replaceAnswers_.pop_front();
  return replace;
}

}  // namespace beatloom
