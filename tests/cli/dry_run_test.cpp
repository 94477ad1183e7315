#include <gtest/gtest.h>

#include <regex>

#include "support/run_shell.h"
#include "support/temp_folder.h"

namespace beatloom::test {
namespace {

// The fields that info gives of a written file, in the dry run's JSON words.
std::string Described(const std::string& infoJson, std::uint64_t bytes) {
  std::smatch match;
  static const std::regex fields(
      R"re(\{"file": ("[^"]*"), "format": "[^"]*", "channels": (\d+), "sample_rate": (\d+), "frames": (\d+), "duration": ([0-9.]+))re");
  if (!std::regex_search(infoJson, match, fields)) return "unreadable: " + infoJson;
  return "{\"file\": " + match[1].str() + ", \"channels\": " + match[2].str() + ", \"sample_rate\": " + match[3].str() +
         ", \"frames\": " + match[4].str() + ", \"duration\": " + match[5].str() + ", \"bytes\": " +
         std::to_string(bytes) + "}";
}

// Every command's dry run reads and checks as the run does and writes nothing; what it says it
// would write is what the run then writes, as info reads it.
TEST(CliDryRun, EveryCommandTellsWhatItWouldWriteAndWritesNothing) {
  TempFolder folder;
  const std::string inputs =
      "sox -n -r 22050 -b 16 -c 1 in.wav synth 0.5 sine 440 && sox -n -r 22050 -b 16 -c 1 level.wav synth 0.5 sine 3 "
      "&& sox -n -r 22050 -b 16 -c 2 st.wav synth 0.3 sine 300 sine 500 && cp \"$BEAT\" beat.wav";
  const std::map<std::string, std::string> variables = {
      {"CLI", BEATLOOM_CLI}, {"BEAT", std::string(BEATLOOM_EXAMPLES_DIR) + "/beat.wav"}};
  ASSERT_EQ(RunShell(inputs, folder.path.string(), variables).status, 0);
  struct Row {
    std::string command;
    std::string output;
  };
  const std::vector<Row> rows = {
      {"convert st.wav out.wav --channels mix", "out.wav"},
      {"convert in.wav out.wav", "out.wav"},
      {"convert in.wav out.flac", "out.flac"},
      {"gate in.wav level.wav out.wav --stereo independent-integrator", "out.wav"},
      {"gate in.wav level.wav out.aiff --envelope sine", "out.aiff"},
      {"sequence in.wav level.wav in.wav out.wav", "out.wav"},
      {"sequence in.wav level.wav out.flac", "out.flac"},
      {"rhythm beat.wav out.wav --tempo 90 --output stereo", "out.wav"}};
  for (const auto& [command, output] : rows) {
    SCOPED_TRACE(command);
    const auto before = folder.Names();
    const auto dry = RunShell("\"$CLI\" " + command + " --dry-run --json", folder.path.string(), variables);
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(folder.Names(), before);

    const auto run = RunShell("\"$CLI\" -q " + command + " && \"$CLI\" info --json " + output, folder.path.string(),
                              variables);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dry.out, "[" + Described(run.out, folder.Get(output).size()) + "]\n");
    std::filesystem::remove(folder.path / output);
  }

  // In words, a file after a file; refused as the run refuses.
  auto result = RunShell("\"$CLI\" rhythm beat.wav out.wav --output two-mono --dry-run | tail -n 13",
                         folder.path.string(), variables);
  EXPECT_EQ(result.out,
            "file: out.wav\nchannels: 1\nsample rate: 44100\nframes: 66150\nduration: 1.500000\nbytes: 132344\n\n"
            "file: out2.wav\nchannels: 1\nsample rate: 44100\nframes: 66150\nduration: 1.500000\nbytes: 132344\n");
  // A name is one line however it is spelt.
  result = RunShell("\"$CLI\" convert in.wav \"$(printf 'a\\tb\\nc.wav')\" --dry-run | head -n 2", folder.path.string(),
                    variables);
  EXPECT_EQ(result.out, "file: a\\x09b\\x0ac.wav\nchannels: 2\n");
  // The rhythm writes nothing in a dry run, so an encoded file's size is not known: none is said.
  result = RunShell("\"$CLI\" rhythm beat.wav out.flac --dry-run --json | tail -n 1", folder.path.string(), variables);
  EXPECT_EQ(result.out, "[{\"file\": \"out.flac\", \"channels\": 1, \"sample_rate\": 44100, \"frames\": 66150, "
                        "\"duration\": 1.500000, \"bytes\": null}]\n");
  result = RunShell("\"$CLI\" convert st.wav gone/out.wav --dry-run", folder.path.string(), variables);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "Beatloom: Cannot create 'gone/out.wav': No such file or directory\n");
}

// --json on a real run: one JSON object on standard output once the run ends, each file written
// as it reads back, the warnings, or the reason nothing was written; the texts drawn go to
// standard error meanwhile. Where standard output carries the sound, the report goes to standard
// error after it.
TEST(CliDryRun, ARealRunReportsWhatItWroteAsJson) {
  TempFolder folder;
  const std::map<std::string, std::string> variables = {{"CLI", BEATLOOM_CLI}};
  ASSERT_EQ(RunShell("sox -n -r 22050 -b 16 -c 1 in.wav synth 0.5 sine 440 && "
                     "sox -n -r 22050 -b 16 -c 1 level.wav synth 0.5 sine 3 && "
                     "sox -n -r 44100 -b 24 -c 2 st.wav synth 0.25 sine 300",
                     folder.path.string())
                .status,
            0);
  // Each object checked by a JSON reader: the text below is what it parsed.
  const std::string parsed =
      " | python3 -c 'import json, sys; r = json.load(sys.stdin); print(r[\"command\"], r[\"warnings\"], "
      "r.get(\"reason\"), [(w[\"file\"], w[\"format\"], w[\"encoding\"], w[\"channels\"], w[\"sample_rate\"], "
      "w[\"frames\"], w[\"bytes\"]) for w in r[\"written\"]])'";
  const std::tuple<std::string, int, std::string, std::string> cases[] = {
      {"gate in.wav level.wav out.wav", 0,
       "gate [] None [('out.wav', 'WAV', '16-bit PCM', 1, 22050, 11025, 22094)]\n",
       "Processing. Please wait...\nProcess finished.\n"},
      {"convert st.wav mono.flac", 0, "convert [] None [('mono.flac', 'FLAC', '24-bit', 1, 44100, 11025, ", ""},
      {"convert in.wav cd.opus", 0,
       "convert [\"Beatloom: 'cd.opus': Opus takes no 22050 Hz; it is resampled to 24000 Hz.\"] None [('cd.opus', "
       "'Ogg', 'Opus', 2, 24000, 12000, ",
       "Beatloom: 'cd.opus': Opus takes no 22050 Hz; it is resampled to 24000 Hz.\n"},
      {"convert gone.wav out2.wav", 1, "convert [] Beatloom: Cannot open 'gone.wav': No such file or directory []\n",
       "Beatloom: Cannot open 'gone.wav': No such file or directory\n"},
  };
  for (const auto& [command, status, out, err] : cases) {
    SCOPED_TRACE(command);
    const auto result = RunShell("{ \"$CLI\" " + command + " --json 2>err.txt; echo $? >status.txt; }" + parsed,
                                 folder.path.string(), variables);
    EXPECT_TRUE(result.out.starts_with(out)) << result.out << result.err;
    const Bytes exited = folder.Get("status.txt");
    EXPECT_EQ(std::string(exited.begin(), exited.end()), std::to_string(status) + "\n");
    if (!err.empty()) {
      const Bytes said = folder.Get("err.txt");
      EXPECT_TRUE(std::string(said.begin(), said.end()).starts_with(err)) << std::string(said.begin(), said.end());
    }
  }
  EXPECT_FALSE(folder.Has("out2.wav"));
  const auto piped = RunShell("\"$CLI\" convert in.wav - --json 2>&1 >/dev/null" + parsed, folder.path.string(), variables);
  EXPECT_EQ(piped.out, "convert [] None [('-', 'WAV', '16-bit PCM', 2, 22050, 11025, 44144)]\n") << piped.err;
}

// A dry run refuses what the run refuses, with the same words: an encoder's rates included (the
// rhythm and the gate do not resample; convert and sequence do, to a rate the encoder takes).
TEST(CliDryRun, WhatTheRunRefusesTheDryRunRefuses) {
  TempFolder folder;
  const std::map<std::string, std::string> variables = {{"CLI", BEATLOOM_CLI}};
  ASSERT_EQ(RunShell("sox -n -r 22050 -b 16 -c 1 in.wav synth 2.5 sine 440 && "
                     "sox -n -r 96000 -b 16 -c 1 hi.wav synth 0.5 sine 440 && "
                     "sox -n -r 237376 -b 16 -c 1 odd.wav synth 0.5 sine 440 && sox odd.wav empty.wav trim 0 0",
                     folder.path.string(), variables)
                .status,
            0);
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"rhythm in.wav out.opus",
       "Cannot write 'out.opus': Opus takes only 8000, 12000, 16000, 24000 or 48000 Hz, and the sound is 22050 Hz"},
      {"rhythm in.wav out.wav --output two-mono --second out2.opus",
       "Cannot write 'out2.opus': Opus takes only 8000, 12000, 16000, 24000 or 48000 Hz, and the sound is 22050 Hz"},
      {"rhythm hi.wav out.mp3",
       "Cannot write 'out.mp3': MP3 takes only 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100 or 48000 Hz, "
       "and the sound is 96000 Hz"},
      {"rhythm odd.wav out.flac",
       "Cannot write 'out.flac': FLAC takes rates up to 65535 Hz, and up to 655350 Hz in steps of 10 Hz; the sound is "
       "237376 Hz"},
      {"convert empty.wav out.flac",
       "Cannot write 'out.flac': FLAC takes rates up to 65535 Hz, and up to 655350 Hz in steps of 10 Hz; the sound is "
       "237376 Hz"},
      {"gate hi.wav hi.wav out.mp3 --envelope square",
       "Cannot write 'out.mp3': MP3 takes only 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100 or 48000 Hz, "
       "and the sound is 96000 Hz"},
  };
  const auto before = folder.Names();
  for (const auto& [command, reason] : rows) {
    SCOPED_TRACE(command);
    for (const char* dry : {" --dry-run", ""}) {
      const auto result = RunShell("\"$CLI\" " + command + dry, folder.path.string(), variables);
      EXPECT_EQ(result.status, 1);
      EXPECT_NE(result.err.find("Beatloom: " + reason + "\n"), std::string::npos) << result.err;
      EXPECT_EQ(folder.Names(), before);
    }
  }
}

}  // namespace
}  // namespace beatloom::test
