#pragma once

// "Generate Rhythm" on a beat held in memory, answered by a scripted user.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host/scripted_host.h"
#include "program/process.h"
#include "rhythm/rhythm_forms.h"
#include "rhythm/rhythm_run.h"
#include "support/wav_bytes.h"

namespace beatloom::test {

struct RhythmRun : ::testing::Test {
  RhythmRun() { process.shared.SetConstants(); }

  // Runs on `beat` as beat.wav into `output`; forms not scripted keep their presets.
  Outcome Run(const Bytes& beat, const std::string& output = "out.wav") {
    files.Put("beat.wav", beat);
    host.Script<CFileNamesDlg>({FormAction::Type(CFileNamesDlg::kInputEdit, "beat.wav"),
                                FormAction::Type(CFileNamesDlg::kOutputEdit, output)});
    auto context = process.Context(host);
    return OnGenerateRhythm(context, process.rhythm);
  }
  // The first showing of form `id`.
  const ScriptedHost::ShownForm& Shown(int id) const {
    for (const auto& form : host.Shown())
      if (form.id == id) return form;
    throw std::runtime_error("form not shown");
  }

  MemoryFileSystem files;
  Process process{files};
  ScriptedHost host;
};

}  // namespace beatloom::test
