#pragma once

#include <optional>

#include <QFileDialog>
#include <QString>

namespace beatloom {

// The one file-open dialog every browse button uses: initial name "*.wav", the one type
// "Windows wav files (*.wav)", no extension added, and a name that does not exist yet is
// accepted as it is.
void ConfigureWavDialog(QFileDialog& dialog);

// Runs the dialog; the full path confirmed, or nothing when cancelled.
std::optional<QString> RunWavDialog(QWidget* owner, const QString& folder);

}  // namespace beatloom
