#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/run_cli.h"
#include "support/wav_bytes.h"

namespace beatloom::test {
namespace {

namespace fs = std::filesystem;

struct Folder {
  Folder() : path(fs::temp_directory_path() / ("beatloom-cli-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
  void Put(const std::string& name, const Bytes& bytes) const {
    std::ofstream(path / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  Bytes Get(const std::string& name) const {
    std::ifstream in(path / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool Has(const std::string& name) const { return fs::exists(path / name); }
  fs::path path;
};

std::vector<std::int16_t> Ramp(std::size_t count) {
  std::vector<std::int16_t> values(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<std::int16_t>(i * 37);
  return values;
}

// What soxi says of a file: "channels samples", or "" when soxi is not installed.
std::string Soxi(const fs::path& file) {
  std::string command = "soxi -c '" + file.string() + "' && soxi -s '" + file.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  ::pclose(pipe);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

bool HaveSoxi() { return std::system("command -v soxi >/dev/null 2>&1") == 0; }

TEST(CliConvert, WritesTheOtherLayoutThatSoxReadsBack) {
  Folder folder;
  folder.Put("mono.wav", Wav(1, 22050, Ramp(1000)));
  folder.Put("stereo.wav", Wav(2, 22050, Ramp(1001)));
  const std::tuple<std::vector<std::string>, std::string, std::size_t> cases[] = {
      {{"convert", "mono.wav", "both.wav"}, "2 1000", 4000},
      {{"convert", "mono.wav", "left.wav", "--channels", "left"}, "2 1000", 4000},
      {{"convert", "stereo.wav", "down.wav", "--channels", "right"}, "1 500", 1000},
  };
  for (const auto& [args, soxi, dataSize] : cases) {
    SCOPED_TRACE(args[2]);
    auto result = RunCli(args, folder.path.string());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    Bytes written = folder.Get(args[2]);
    ASSERT_EQ(written.size(), 44 + dataSize);
    EXPECT_EQ(Le32(written, 40), dataSize);
    if (HaveSoxi()) {
      EXPECT_EQ(Soxi(folder.path / args[2]), soxi);
    }
  }
  EXPECT_EQ(Values(folder.Get("left.wav"))[2], 37);
  EXPECT_EQ(Values(folder.Get("left.wav"))[3], 0);
  if (!HaveSoxi()) GTEST_SKIP() << "soxi is not installed: the outputs were not read back by sox";
}

TEST(CliConvert, RefusalsExitOneAndWrongUsageTwo) {
  Folder folder;
  folder.Put("in.wav", Wav(1, 8000, {1, 2}));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"convert", "in.wav", "in.wav"}, 1, "Filename Error: Please Rename the output file before continuing.\n"},
      {{"convert", "in.wav", "./in.wav"}, 1,
       "Beatloom: Cannot write './in.wav': it is the input file; choose another output name.\n"},
      {{"convert", "gone.wav", "out.wav"}, 1, "Beatloom: Cannot open 'gone.wav': No such file or directory\n"},
      {{"convert", "in.wav", "out.wav", "--channels", "centre"}, 2, ""},
      {{"convert", "in.wav"}, 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    auto result = RunCli(c.args, folder.path.string());
    EXPECT_EQ(result.status, c.status);
    if (!c.err.empty()) {
      EXPECT_EQ(result.err, c.err);
    }
    EXPECT_FALSE(folder.Has("out.wav"));
  }
  EXPECT_EQ(folder.Get("in.wav"), Wav(1, 8000, {1, 2}));
}

TEST(CliSequence, JoinsTheInputsAndPrintsWhatItDrew) {
  Folder folder;
  folder.Put("a.wav", Wav(2, 44100, Ramp(600)));
  folder.Put("b.wav", Wav(2, 44100, Ramp(200)));
  auto result = RunCli({"sequence", "out.wav", "a.wav", "b.wav", "a.wav"}, folder.path.string());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "a.wav\nb.wav\na.wav\nProcess complete.\n");
  EXPECT_EQ(result.err, "");
  std::vector<std::int16_t> joined = Ramp(600);
  for (auto v : Ramp(200)) joined.push_back(v);
  for (auto v : Ramp(600)) joined.push_back(v);
  EXPECT_EQ(folder.Get("out.wav"), Wav(2, 44100, joined));
  if (!HaveSoxi()) GTEST_SKIP() << "soxi is not installed: the output was not read back by sox";
  EXPECT_EQ(Soxi(folder.path / "out.wav"), "2 700");
}

// On disk the kernel copies from the very file being replaced: it must be read whole first.
TEST(CliSequence, TheOutputMayBeAListedFileWhateverItsSpelling) {
  Folder folder;
  folder.Put("a.wav", Wav(1, 8000, Ramp(300'000)));
  folder.Put("b.wav", Wav(1, 8000, {1, 2, 3}));
  auto result = RunCli({"sequence", "./a.wav", "a.wav", "b.wav", "a.wav"}, folder.path.string());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  std::vector<std::int16_t> joined = Ramp(300'000);
  for (auto v : {1, 2, 3}) joined.push_back(static_cast<std::int16_t>(v));
  for (auto v : Ramp(300'000)) joined.push_back(v);
  EXPECT_EQ(folder.Get("a.wav"), Wav(1, 8000, joined));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path)) ++entries;
  EXPECT_EQ(entries, 2u) << "no temporary file is left beside the output";
}

TEST(CliSequence, RefusalsExitOneAndWrongUsageTwo) {
  Folder folder;
  folder.Put("a.wav", Wav(1, 8000, {1, 2}));
  std::vector<std::string> tooMany{"sequence", "out.wav"};
  for (int i = 0; i < 21; ++i) tooMany.push_back("a.wav");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  };
  const Case cases[] = {
      {{"sequence", "out.wav", "a.wav", "gone.wav"}, 1, "a.wav\ngone.wav\n",
       "Beatloom: Cannot open 'gone.wav': No such file or directory\n"},
      {{"sequence", "missing/out.wav", "a.wav", "a.wav"}, 1, "a.wav\na.wav\n",
       "Beatloom: Cannot create 'missing/out.wav': No such file or directory\n"},
      {{"sequence", "out.wav", "a.wav"}, 2, "", ""},
      {tooMany, 2, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.size());
    auto result = RunCli(c.args, folder.path.string());
    EXPECT_EQ(result.status, c.status);
    if (c.status == 1) {
      EXPECT_EQ(result.out, c.out);
      EXPECT_EQ(result.err, c.err);
    }
    EXPECT_FALSE(folder.Has("out.wav"));
  }
}

}  // namespace
}  // namespace beatloom::test
