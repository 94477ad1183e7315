#include <gtest/gtest.h>

#include "support/run_shell.h"
#include "support/temp_folder.h"

namespace beatloom::test {
namespace {

// Players of our own, alone in the search path: each notes what it was given once it has
// "played" for a while, or fails.
TEST(CliPlay, PlayingFallsThroughThePlayersFoundAndTellsWhatWentWrong) {
  TempFolder folder;
  std::vector<std::int16_t> tone(4000);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>(i % 40 < 20 ? 9000 : -9000);
  folder.Put("a.wav", Wav(1, 8000, tone));
  const std::string setUp =
      "mkdir -p none ok fails && "
      "printf '#!/bin/sh\\n/bin/sleep 0.3\\necho \"${0##*/} $*\" >> played.txt\\n' > ok/paplay && "
      "printf '#!/bin/sh\\necho \"${0##*/} $*\" >> played.txt\\n' > ok/play && "
      "printf '#!/bin/sh\\necho cannot connect >&2\\nexit 3\\n' > fails/pw-play && cp ok/paplay fails/ && "
      "mkdir -p broken && cp fails/pw-play broken/ && "
      "printf '#!/bin/sh\\necho \"${0##*/} $*\" >> played.txt\\necho no device\\nkill -9 $$\\n' > broken/aplay && "
      "chmod +x ok/* fails/* broken/*";
  ASSERT_EQ(RunShell(setUp, folder.path.string()).status, 0);
  const std::map<std::string, std::string> cli = {{"CLI", BEATLOOM_CLI}};
  struct Case {
    std::string path, command, played, err;
  };
  const Case cases[] = {
      {"ok", "rhythm --play -- a.wav -x.wav", "paplay ./-x.wav\n", ""},
      {"ok", "gate a.wav a.wav g.wav --play", "paplay g.wav\n", ""},
      // A player that fails is followed by the next one found; what the players print is not shown.
      {"fails", "rhythm a.wav x.wav --play", "paplay x.wav\n", ""},
      {"broken", "rhythm a.wav x.wav --play", "aplay -q x.wav\n",
       "Beatloom: --play: no player could play 'x.wav' (pw-play exited with status 3, aplay was ended by signal 9); it "
       "was written but not played.\n"},
      {"none", "rhythm a.wav x.wav --play", "",
       "Beatloom: --play: no player found (pw-play, paplay, aplay, play); 'x.wav' was written but not played.\n"},
      {"ok", "rhythm a.wav - --play", "",
       "Beatloom: --play: the output went to standard output; there is no file to play.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const auto result = RunShell("rm -f played.txt; PATH=\"$PWD/" + c.path + "\" \"$CLI\" -q " + c.command +
                                     " > /dev/null; status=$?; cat played.txt 2>/dev/null; exit $status",
                                 folder.path.string(), cli);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, c.played);
    EXPECT_EQ(result.err, c.err);
  }
}

}  // namespace
}  // namespace beatloom::test
