#include "qt_host/qt_host.h"

#include <utility>

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "host/form.h"
#include "qt_host/file_names.h"
#include "qt_host/form_dialog.h"
#include "qt_host/sound_player.h"
#include "qt_host/status_overlay.h"
#include "qt_host/wav_file_dialog.h"
#include "resources/strings.h"

namespace beatloom {

QtHost::QtHost(QWidget* dialogOwner, StatusOverlay& overlay)
    : dialogOwner_(dialogOwner), overlay_(overlay), player_(std::make_unique<SoundPlayer>()) {}

QtHost::~QtHost() = default;

// A dialog opened from inside a form belongs to that form.
QWidget* QtHost::Owner() const {
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal : dialogOwner_;
}

ModalResult QtHost::ShowModal(Form& form) {
  savedName_.clear();
  form.Open(*this);
  // Owner() is evaluated before this dialog is on screen, so a form opened from another form gets
  // that outer one as its parent.
  FormDialog dialog(form, QApplication::windowIcon(), Owner());
  dialog.exec();
  // Only the form closes its dialog; a loop ended from outside (the program quitting) counts
  // as Escape.
  if (form.IsOpen()) form.UserCancelled();
  // A form still open after the cancel has no result to return, so the command ends by exception.
  if (form.IsOpen())
    throw CommandAbandoned("\"" + std::string(form.Template().caption) + "\" was closed from outside");
  return form.Result();
}

std::optional<std::string> QtHost::BrowseWav(const std::string& title) {
  savedName_.clear();
  return Browse(WavDialogKind::Open, QString::fromStdString(title));
}

std::vector<std::string> QtHost::BrowseWavFiles(const std::string& title) {
  savedName_.clear();
  std::vector<std::string> paths;
  for (const QString& path : RunOpenSoundsDialog(Owner(), lastFolder_, QString::fromStdString(title))) {
    lastFolder_ = QFileInfo(path).absolutePath();
    paths.push_back(CoreName(path));
  }
  return paths;
}

std::optional<std::string> QtHost::BrowseSaveWav(const std::string& title) {
  auto path = Browse(WavDialogKind::Save, QString::fromStdString(title));
  // The dialog asked only about a file that was there.
  savedName_ = path && QFileInfo::exists(ToolkitName(*path)) ? *path : std::string();
  return path;
}

std::optional<std::string> QtHost::Browse(WavDialogKind kind, const QString& title) {
  auto path = RunWavDialog(Owner(), lastFolder_, kind, title);
  if (!path) return std::nullopt;
  lastFolder_ = QFileInfo(*path).absolutePath();
  return CoreName(*path);
}

void QtHost::DrawText(int x, int y, const std::string& text) {
  overlay_.Draw(QPoint(x, y), QString::fromStdString(text));
}

void QtHost::Notice(const std::string& caption, const std::string& text) {
  QMessageBox::warning(Owner(), QString::fromStdString(caption), QString::fromStdString(text));
}

// Without a sound output the user hears nothing, and is told so once.
void QtHost::Play(const std::string& path) { PlayFrom(path, 0); }

void QtHost::PlayFrom(const std::string& path, std::uint64_t first) {
  if (player_->Play(ToolkitName(path), first) || toldNoSound_) return;
  toldNoSound_ = true;
  Notice(std::string(kAppTitle), "No sound output is available; the file was written.");
}

void QtHost::Stop() { player_->Stop(); }

std::optional<double> QtHost::PlayedSeconds(const std::string& path) const {
  return player_->PlayedSeconds(ToolkitName(path));
}

bool QtHost::MayReplace(const std::string& path) {
  if (!savedName_.empty() && path == std::exchange(savedName_, std::string())) return true;
  const QString text = QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(ToolkitName(path));
  return QMessageBox::question(Owner(), QStringLiteral("Replace?"), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace beatloom
