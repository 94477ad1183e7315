// A header field that cannot hold its value refuses the run before anything is written, whichever
// command would write it, and names the field.
#include <gtest/gtest.h>

#include "io/file_system.h"
#include "support/command_session.h"
#include "support/wav_bytes.h"

namespace beatloom {
namespace {

using test::CommandSession;

// Two billion frames a second of mono fit the byte rate field (4 bytes less than 2^32 a second
// for two channels do not): mono outputs are written, stereo ones refused.
constexpr std::uint32_t kRate = 2000000000;
constexpr const char* kRefusal =
    "Beatloom: Cannot write 'out.wav': its byte rate field cannot hold 8000000000 (2000000000 Hz x 4 bytes a frame)\n";

struct Case {
  const char* name;
  Outcome (*run)(CommandSession&);
  bool stereo;
};

TEST(FieldLimits, AByteRateItsFieldCannotHoldIsRefusedBeforeWriting) {
  const Case cases[] = {
      {"mono to stereo", [](CommandSession& s) { return s.Convert("in.wav", "out.wav"); }, true},
      {"rhythm in stereo", [](CommandSession& s) { return s.Rhythm("in.wav", "out.wav", CStereoOrMonoDlg::kKindButtons[1]); }, true},
      {"rhythm in mono", [](CommandSession& s) { return s.Rhythm("in.wav", "out.wav"); }, false},
      {"gate in stereo",
       [](CommandSession& s) { return s.Gate("in.wav", "dep.wav", "out.wav", CGateParamsDlg::kCombineForStereo); }, true},
      {"gate in mono", [](CommandSession& s) { return s.Gate("in.wav", "dep.wav", "out.wav"); }, false},
  };
  for (const auto& r : cases) {
    SCOPED_TRACE(r.name);
    MemoryFileSystem files;
    const std::vector<std::int16_t> values(1000, 5000);
    files.Put("in.wav", test::Wav(1, kRate, values));
    files.Put("dep.wav", test::Wav(1, kRate, values));
    files.Put("out.wav", test::Wav(1, 8000, {1, 2, 3}));
    CommandSession session(files);

    const Outcome outcome = r.run(session);

    if (r.stereo) {
      EXPECT_EQ(outcome, Outcome::NotWritten);
      EXPECT_EQ(session.AllNotices(), kRefusal);
      EXPECT_EQ(files.Get("out.wav"), test::Wav(1, 8000, {1, 2, 3}));
    } else {
      EXPECT_EQ(outcome, Outcome::Written) << session.AllNotices();
      EXPECT_EQ(test::Le32(files.Get("out.wav"), 28), 2u * kRate);
    }
  }
}

}  // namespace
}  // namespace beatloom
