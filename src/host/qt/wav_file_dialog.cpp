#include "host/qt/wav_file_dialog.h"

#include <QFileInfo>

namespace beatloom {

void ConfigureWavDialog(QFileDialog& dialog) {
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Our own dialog on every desktop: some native ones insist that an opened file exists.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilter(QStringLiteral("Windows wav files (*.wav)"));
  dialog.setDefaultSuffix(QString());
  dialog.selectFile(QStringLiteral("*.wav"));
}

std::optional<QString> RunWavDialog(QWidget* owner, const QString& folder) {
  QFileDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("wavFileDialog"));
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  ConfigureWavDialog(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
}

}  // namespace beatloom
