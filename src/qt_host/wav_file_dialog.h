#pragma once

#include <optional>

#include <QFileDialog>
#include <QString>

namespace beatloom {

// Where a dialog's name goes: a file to read (or a name typed into a form), or a new file.
enum class WavDialogKind { Open, Save };

// The file dialogs every browse uses, on every desktop the same. Open: every sound file the
// commands read (SoundFilesFilter) first, then WAV files, no extension added, and a name that
// does not exist yet accepted as it is. Save: a "Save" button,
// ".wav" added to a name without an extension, and a question before a file is replaced.
void ConfigureWavDialog(QFileDialog& dialog, WavDialogKind kind);
// "Sound files (...)": every extension the reader opens, in both cases.
QString SoundFilesFilter();

// Runs the dialog; the full path confirmed, or nothing when cancelled.
std::optional<QString> RunWavDialog(QWidget* owner, const QString& folder, WavDialogKind kind,
                                    const QString& title = {});

// The dialog of "Open Sound...": one or more existing files, every sound file the reader opens
// listed first; the full paths confirmed in the order chosen, or none when cancelled.
QStringList RunOpenSoundsDialog(QWidget* owner, const QString& folder, const QString& title);

}  // namespace beatloom
