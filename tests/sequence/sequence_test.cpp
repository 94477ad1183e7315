#include "sequence/sequence.h"

#include <gtest/gtest.h>

#include "io/asking_file_system.h"
#include "host/scripted_host.h"
#include "program/process.h"
#include "support/wav_bytes.h"

namespace beatloom {
namespace {

using test::Bytes;
using test::Wav;

constexpr std::uint32_t kRate = 44100;

std::vector<std::int16_t> Ramp(std::size_t count, int start) {
  std::vector<std::int16_t> values(count);
  // The cast wraps large values into 16 bits: with start -30000, index 150,000 gives 420,000,
  // which is stored as 26,784. The values repeat only after 65,536 entries, so a lost or doubled
  // block of 100,000 would change the result.
  for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<std::int16_t>(start + 3 * static_cast<int>(i));
  return values;
}

std::vector<std::int16_t> Join(std::vector<std::int16_t> a, const std::vector<std::int16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Appends raw bytes behind a finished file and leaves its header alone, so header and data can be
// made to disagree.
Bytes Plus(Bytes bytes, std::initializer_list<std::uint8_t> more) {
  bytes.insert(bytes.end(), more);
  return bytes;
}

struct Sequence : ::testing::Test {
  Sequence() { process.shared.SetConstants(); }

  // An empty pick stands for a cancelled dialog. NotWritten is expected even when the name is
  // listed, because listing creates no output file.
  void Add(std::optional<std::string> pick) {
    host.AnswerBrowse(std::move(pick));
    auto context = process.Context(host);
    EXPECT_EQ(OnAddFile(context), Outcome::NotWritten);
  }
  Outcome Create(std::optional<std::string> output) {
    host.AnswerBrowse(std::move(output));
    // The context is built anew for each command, so the list can reach Create only through the
    // process.
    auto context = process.Context(host);
    return OnCreateFile(context);
  }
  // Column 5 holds the listed names and column 200 the completion message, so x alone tells the
  // two apart.
  std::vector<std::string> TextsAt(int x) const {
    std::vector<std::string> found;
    for (const auto& drawn : host.Texts())
      if (drawn.x == x) found.push_back(drawn.text);
    return found;
  }

  // The order of these members matters: asking refers to files and its callback uses host, and
  // process is built on asking. Tests that start afresh assign new values to files and host in
  // place, which keeps those references valid.
  MemoryFileSystem files;
  ScriptedHost host;
  // Replacing is asked about, as in the window program; unscripted answers replace.
  AskingFileSystem asking{files, [this](const std::string& name) { return host.MayReplace(name); }};
  Process process{asking};
};

TEST_F(Sequence, JoinsTheDataOfEveryFileUnderTheFirstHeader) {
  const auto big = Ramp(150'001, -30000);  // more than one 100,000-value chunk
  struct Case {
    const char* name;
    std::vector<Bytes> inputs;  // a.wav, b.wav, ...; listed in this order
    std::vector<std::string> listed;
    Bytes expected;
  };
  const Case cases[] = {
      {"10 + 6 mono samples", {Wav(1, kRate, Ramp(10, 1)), Wav(1, kRate, Ramp(6, 100))}, {"a.wav", "b.wav"},
       Wav(1, kRate, Join(Ramp(10, 1), Ramp(6, 100)))},
      {"8 + 4 stereo frames", {Wav(2, kRate, Ramp(16, 1)), Wav(2, kRate, Ramp(8, -50))}, {"a.wav", "b.wav"},
       Wav(2, kRate, Join(Ramp(16, 1), Ramp(8, -50)))},
      {"a file longer than a chunk", {Wav(1, kRate, big), Wav(1, kRate, {7, 8, 9})}, {"a.wav", "b.wav"},
       Wav(1, kRate, Join(big, {7, 8, 9}))},
      {"the same file twice", {Wav(1, kRate, {1, 2}), Wav(1, kRate, {3})}, {"a.wav", "b.wav", "a.wav"},
       Wav(1, kRate, {1, 2, 3, 1, 2})},
      // Later headers give only their layout, which must be the first one's.
      {"the first header describes the result", {Wav(1, kRate, {1, 2}), Plus(test::Header(1, kRate, 0), {3, 0, 4, 0})},
       {"a.wav", "b.wav"}, Wav(1, kRate, {1, 2, 3, 4})},
      {"a trailing odd byte is neither copied nor counted",
       {Plus(Wav(1, kRate, {1, 2}), {0x55}), Plus(Wav(1, kRate, {3}), {0x66})}, {"a.wav", "b.wav"},
       Wav(1, kRate, {1, 2, 3})},
      // The odd value copied would make every later frame begin with a right value.
      {"a stereo file ending in half a frame gives its whole frames",
       {Wav(2, kRate, {1, -1, 2, -2, 3}), Wav(2, kRate, {10, -10, 20, -20})}, {"a.wav", "b.wav"},
       Wav(2, kRate, {1, -1, 2, -2, 10, -10, 20, -20})},
      {"a bare header adds nothing", {Wav(2, kRate, {}), Wav(2, kRate, {5, 6})}, {"a.wav", "b.wav"},
       Wav(2, kRate, {5, 6})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host = ScriptedHost{};
    for (std::size_t i = 0; i < c.inputs.size(); ++i) files.Put(std::string(1, char('a' + i)) + ".wav", c.inputs[i]);
    for (const auto& name : c.listed) Add(name);
    EXPECT_EQ(Create("out.wav"), Outcome::Written);
    EXPECT_EQ(files.Get("out.wav"), c.expected);
    EXPECT_EQ(host.Texts().back().text, "Process complete.");
    EXPECT_EQ(host.Texts().back().x, 200);
    EXPECT_EQ(host.Texts().back().y, 200);
    EXPECT_TRUE(host.Notices().empty());
    EXPECT_EQ(process.shared.sequenceCount, 0);
  }
}

TEST_F(Sequence, TheOutputMayBeOneOfTheListedFiles) {
  files.Put("a.wav", Wav(1, kRate, {1, 2}));
  files.Put("b.wav", Wav(1, kRate, {3}));
  Add("a.wav");
  Add("b.wav");
  // The 3 comes from the old b.wav, so that file has to be read before the result takes its name.
  EXPECT_EQ(Create("b.wav"), Outcome::Written);
  EXPECT_EQ(files.Get("b.wav"), Wav(1, kRate, {1, 2, 3}));
}

TEST_F(Sequence, AddFileDrawsEachNameALineLowerAndNeverStartsOver) {
  files.Put("a.wav", Wav(1, kRate, {1}));
  Add("a.wav");
  Add({});  // a cancelled dialog changes nothing
  Add("/music/b.wav");
  EXPECT_EQ(process.shared.currentInputName, "/music/b.wav");
  // The file appears only after its name was listed: Add does not need it to exist, Create does.
  files.Put("/music/b.wav", Wav(1, kRate, {2}));
  EXPECT_EQ(Create("out.wav"), Outcome::Written);
  Add("c.wav");
  // Asserted, since the loop below indexes four texts.
  ASSERT_EQ(host.Texts().size(), 4u);
  const std::tuple<int, int, std::string> expected[] = {
      {5, 65, "a.wav"}, {5, 81, "/music/b.wav"}, {200, 200, "Process complete."}, {5, 97, "c.wav"}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(host.Texts()[i].x, std::get<0>(expected[i]));
    EXPECT_EQ(host.Texts()[i].y, std::get<1>(expected[i]));
    EXPECT_EQ(host.Texts()[i].text, std::get<2>(expected[i]));
  }
  EXPECT_EQ(process.shared.sequenceCount, 1);
  EXPECT_EQ(process.shared.sequenceNames[0], "c.wav");
  // Names start at 65 and step by 16, giving 65, 81 and 97, with 113 next. Create empties the list
  // but does not move the position back.
  EXPECT_EQ(process.shared.sequenceTextY, 113);
}

TEST_F(Sequence, TheTwentyFirstPickIsIgnoredAfterTheDialog) {
  for (int i = 0; i < 20; ++i) Add("f" + std::to_string(i) + ".wav");
  Add("late.wav");
  EXPECT_EQ(host.BrowseCount(), 21);
  EXPECT_EQ(process.shared.sequenceCount, 20);
  EXPECT_EQ(process.shared.sequenceNames[19], "f19.wav");
  // The ignored pick must leave the current name alone as well as the list.
  EXPECT_EQ(process.shared.currentInputName, "f19.wav");
  EXPECT_EQ(TextsAt(5).size(), 20u);
  EXPECT_EQ(process.shared.sequenceTextY, 65 + 20 * 16);
}

TEST_F(Sequence, EndsWithoutWritingAndEmptiesTheList) {
  const Bytes good = Wav(1, kRate, {1, 2});
  struct Case {
    const char* name;
    std::vector<std::string> listed;
    std::optional<std::string> output;
    int browses;  // save dialogs shown by "Create File"
    std::vector<std::string> notices;
  };
  const Case cases[] = {
      {"one listed file: no dialog", {"good.wav"}, "out.wav", 0,
       {"Beatloom: Only one file was listed, and the list is empty now. \"Create File\" joins two or more files "
        "added with \"Add File\"."}},
      {"none listed: no dialog", {}, "out.wav", 0,
       {"Beatloom: No file is listed. \"Create File\" joins two or more files added with \"Add File\"."}},
      {"a listed file that cannot be opened", {"good.wav", "missing.wav", "good.wav"}, "out.wav", 1,
       {"Beatloom: Cannot open 'missing.wav': No such file or directory"}},
      {"a listed file shorter than a header", {"good.wav", "short.wav"}, "out.wav", 1,
       {"Beatloom: Cannot read 'short.wav': Format not recognised"}},
      {"a stereo file after a mono one", {"good.wav", "stereo.wav"}, "out.wav", 1,
       {"Beatloom: Cannot join 'stereo.wav': it is stereo and 'good.wav' is mono"}},
      {"a file that is no sound file", {"good.wav", "notes.wav"}, "out.wav", 1,
       {"Beatloom: Cannot read 'notes.wav': Format not recognised"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host = ScriptedHost{};
    files = MemoryFileSystem{};
    files.Put("good.wav", good);
    // One byte less than the usual 44-byte WAV header, whereas notes.wav is long enough for one
    // but holds none.
    files.Put("short.wav", Bytes(43, 0));
    files.Put("stereo.wav", Wav(2, kRate, {1, 2}));
    files.Put("notes.wav", Bytes(100, 'x'));
    files.Put("out.wav", {0x6F, 0x6C, 0x64});
    for (const auto& name : c.listed) Add(name);
    // Add has shown dialogs too, so they are subtracted here; the save dialogs have their own
    // count.
    const int before = host.BrowseCount();
    EXPECT_EQ(Create(c.output), Outcome::NotWritten);
    EXPECT_EQ(host.BrowseCount() - before, c.browses);
    EXPECT_EQ(host.SaveBrowseCount(), c.browses);
    EXPECT_EQ(host.Notices(), c.notices);
    EXPECT_EQ(files.Get("out.wav"), (Bytes{0x6F, 0x6C, 0x64}));
    EXPECT_EQ(TextsAt(200), std::vector<std::string>{});
    EXPECT_EQ(process.shared.sequenceCount, 0);
  }
}

// A cancelled save dialog, or No to replacing a file, leaves the list for another try.
TEST_F(Sequence, ACancelledSaveDialogOrAKeptFileKeepsTheList) {
  files.Put("a.wav", Wav(1, kRate, {1, 2}));
  files.Put("out.wav", {0x6F, 0x6C, 0x64});
  Add("a.wav");
  Add("a.wav");
  EXPECT_EQ(Create(std::nullopt), Outcome::NotWritten);
  EXPECT_EQ(process.shared.sequenceCount, 2);
  host.AnswerReplace(false);
  EXPECT_EQ(Create("out.wav"), Outcome::NotWritten);
  EXPECT_EQ(process.shared.sequenceCount, 2);
  EXPECT_EQ(files.Get("out.wav"), (Bytes{0x6F, 0x6C, 0x64}));
  // Succeeds without listing anything again, which proves that both refusals kept the names and
  // their order.
  EXPECT_EQ(Create("joined.wav"), Outcome::Written);
  EXPECT_EQ(files.Get("joined.wav"), Wav(1, kRate, {1, 2, 1, 2}));
  EXPECT_EQ(process.shared.sequenceCount, 0);
  // Each dialog's title says what it is for.
  EXPECT_EQ(host.BrowseTitles(), (std::vector<std::string>{"Add File", "Add File", "Create File", "Create File",
                                                           "Create File"}));
}

// Another rate is joined as if it were the first file's, and the user is told.
TEST_F(Sequence, AFileOfAnotherRateIsJoinedWithAWarning) {
  files.Put("a.wav", Wav(1, kRate, {1, 2}));
  files.Put("b.wav", Wav(1, 48000, {3}));
  files.Put("c.wav", Wav(1, kRate / 2, {4}));
  files.Put("d.wav", Wav(1, kRate * 2, {5}));
  for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"}) Add(name);
  EXPECT_EQ(Create("out.wav"), Outcome::Written);
  EXPECT_EQ(files.Get("out.wav"), Wav(1, kRate, {1, 2, 3, 4, 5}));
  EXPECT_EQ(host.Notices(),
            (std::vector<std::string>{
                "Beatloom: 'b.wav' is 48000 Hz: joined at 44100 Hz without resampling, so it plays at 0.919 times "
                "its speed.",
                "Beatloom: 'c.wav' is 22050 Hz: joined at 44100 Hz without resampling, so it plays at twice its speed.",
                "Beatloom: 'd.wav' is 88200 Hz: joined at 44100 Hz without resampling, so it plays at half its speed."}));
}

// The list stays for another try, which writes once there is room.
TEST_F(Sequence, AFailedWriteIsReportedInsteadOfProcessComplete) {
  files.Put("a.wav", Wav(1, kRate, Ramp(100, 0)));
  files.Put("out.wav", {0x6F, 0x6C, 0x64});
  files.FailWritesAfter(100);
  Add("a.wav");
  Add("a.wav");
  EXPECT_EQ(Create("out.wav"), Outcome::NotWritten);
  EXPECT_EQ(host.Notices(), std::vector<std::string>{"Beatloom: Cannot write 'out.wav': No space left on device"});
  EXPECT_EQ(files.Get("out.wav"), (Bytes{0x6F, 0x6C, 0x64}));
  EXPECT_EQ(TextsAt(200), std::vector<std::string>{});
  EXPECT_EQ(process.shared.sequenceCount, 2);
  files.FailWritesAfter(1000000);
  EXPECT_EQ(Create("out.wav"), Outcome::Written);
  EXPECT_EQ(process.shared.sequenceCount, 0);
}

}  // namespace
}  // namespace beatloom
