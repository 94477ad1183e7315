/*
 * Sets up and runs Qt's file dialog for opening or saving a sound, and gives back an absolute
 * path. RunWavDialog passes its dialog through ConfigureWavDialog, which sets mode, filters and
 * suffix by kind.
 */
#include "host/qt/wav_file_dialog.h"

#include <QFileInfo>
#include <QStringList>

#include "audio/sound_formats.h"

namespace beatloom {

QString SoundFilesFilter() {
  QStringList patterns;
  for (const std::string& extension : SoundFileExtensions()) {
    const QString lower = QString::fromStdString(extension);
    // An extension "wav" adds the patterns "*.wav" and "*.WAV".
    patterns << "*." + lower << "*." + lower.toUpper();
  }
  return QStringLiteral("Sound files (%1)").arg(patterns.join(' '));
}

void ConfigureWavDialog(QFileDialog& dialog, WavDialogKind kind) {
  // Our own dialog on every desktop: some native ones insist that an opened file exists.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const QString wav = QStringLiteral("WAV files (*.wav *.WAV)");
  const QString all = QStringLiteral("All files (*)");
  if (kind == WavDialogKind::Save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({wav, all});
    // A name typed without an extension gets one: "take" becomes "take.wav".
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    return;
  }
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // AnyFile, not ExistingFile, so that a name not yet on disk can be accepted.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({SoundFilesFilter(), wav, all});
  dialog.setDefaultSuffix(QString());
}

std::optional<QString> RunWavDialog(QWidget* owner, const QString& folder, WavDialogKind kind, const QString& title) {
  QFileDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("wavFileDialog"));
  if (!title.isEmpty()) dialog.setWindowTitle(title);
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  ConfigureWavDialog(dialog, kind);
  // Cancelling and an empty selection both give nullopt, so first() below has an element to
  // return.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
}

}  // namespace beatloom
