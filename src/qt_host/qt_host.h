#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QString>

#include "host/host.h"
#include "qt_host/wav_file_dialog.h"

class QWidget;

namespace beatloom {

class SoundPlayer;
class StatusOverlay;

// The window host. Forms become modal dialogs rendered from their templates (FormDialog), the
// WAV file dialogs browse, texts go onto the status overlay, notices are message boxes and
// playback runs in the background.
//
// The program's main makes one for the whole program, over the main frame and its status
// surface, through the factory it hands to CBeatloomApp.
//
// Dialogs and message boxes belong to the modal window open at that moment, otherwise to
// `dialogOwner` (the main frame, which takes no input while they are open). Neither widget is
// owned; both must outlive the host.
class QtHost : public Host {
 public:
  QtHost(QWidget* dialogOwner, StatusOverlay& overlay);
  ~QtHost() override;
  QtHost(const QtHost&) = delete;
  QtHost& operator=(const QtHost&) = delete;

  ModalResult ShowModal(Form& form) override;
  std::optional<std::string> BrowseWav(const std::string& title) override;
  std::vector<std::string> BrowseWavFiles(const std::string& title) override;
  std::optional<std::string> BrowseSaveWav(const std::string& title) override;
  void DrawText(int x, int y, const std::string& text) override;
  void Notice(const std::string& caption, const std::string& text) override;
  void Play(const std::string& path) override;
  void PlayFrom(const std::string& path, std::uint64_t first) override;
  void Stop() override;
  std::optional<double> PlayedSeconds(const std::string& path) const override;
  // The save dialog's question, with No as the default answer; a name that the save dialog
  // confirmed was asked about there.
  bool MayReplace(const std::string& path) override;
  bool AsksAgain() const override { return true; }

 private:
  QWidget* Owner() const;
  std::optional<std::string> Browse(WavDialogKind kind, const QString& title);

  QWidget* dialogOwner_;
  StatusOverlay& overlay_;
  std::unique_ptr<SoundPlayer> player_;
  // The file dialog opens where the last one was confirmed.
  QString lastFolder_;
  // The existing file the save dialog last confirmed replacing, until the output is made or
  // another dialog or form opens.
  std::string savedName_;
  bool toldNoSound_ = false;
};

}  // namespace beatloom
