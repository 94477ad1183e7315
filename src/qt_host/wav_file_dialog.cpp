#include "qt_host/wav_file_dialog.h"

#include <QFileInfo>
#include <QStringList>

#include "io/output_format.h"
#include "read/sound_formats.h"

namespace beatloom {

QString SoundFilesFilter() {
  QStringList patterns;
  for (const std::string& extension : SoundFileExtensions()) {
    const QString lower = QString::fromStdString(extension);
    // These extensions come without a dot, unlike those of the output formats below: "wav" gives
    // "*.wav" and "*.WAV".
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
    // Every format an output is written in, WAV first; a name typed without an extension gets
    // the chosen filter's.
    QStringList filters;
    // Runs parallel to filters: the suffix at an index belongs to the filter at the same index, so
    // both must be filled in the same pass.
    QStringList suffixes;
    for (const OutputFormat& format : OutputFormats()) {
      QString patterns;
      for (std::string_view extension : format.extensions) {
        // An empty extension would turn into the pattern "*" and make the filter match every file.
        if (extension.empty()) continue;
        const QString own = QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()));
        patterns += (patterns.isEmpty() ? "*" : " *") + own + " *" + own.toUpper();
      }
      filters << QString::fromUtf8(format.words.data(), static_cast<qsizetype>(format.words.size())) + " files (" +
                     patterns + ")";
      // The first extension of a format must be non-empty and start with its dot, which is cut off
      // here: ".wav" becomes "wav". On an empty one substr(1) throws.
      suffixes << QString::fromUtf8(format.extensions[0].substr(1).data(),
                                    static_cast<qsizetype>(format.extensions[0].size() - 1));
    }
    dialog.setNameFilters(filters << all);
    dialog.setDefaultSuffix(suffixes.front());
    // The lists are captured by copy because they are gone by the time the user picks a filter.
    // The copied filters include "All files" at the end, one place past the last suffix, so the
    // range check sends that choice to the first format's suffix.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters, suffixes](const QString& filter) {
      const qsizetype index = filters.indexOf(filter);
      dialog.setDefaultSuffix(index >= 0 && index < suffixes.size() ? suffixes[index] : suffixes.front());
    });
    return;
  }
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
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
  // A cancel and an empty selection both count as no choice.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
}

QStringList RunOpenSoundsDialog(QWidget* owner, const QString& folder, const QString& title) {
  QFileDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("openSoundsDialog"));
  dialog.setWindowTitle(title);
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  ConfigureWavDialog(dialog, WavDialogKind::Open);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  QStringList chosen;
  if (dialog.exec() != QDialog::Accepted) return chosen;
  for (const QString& path : dialog.selectedFiles()) chosen << QFileInfo(path).absoluteFilePath();
  return chosen;
}

}  // namespace beatloom
