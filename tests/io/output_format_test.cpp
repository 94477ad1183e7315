/*
 * Checks how an output name, an explicit format and an input's sample width settle what is
 * written. FormatOfName looks at the name alone and returns null for an extension it does not
 * know, while ChooseFormat puts an explicit format first and throws FileError where no format is
 * found. The width test then asks the formats it has looked up for the width they would take.
 */
#include "io/output_format.h"

#include <gtest/gtest.h>

#include "io/stream.h"

namespace beatloom {
namespace {

TEST(OutputFormat, TheNamesExtensionChoosesTheFormatInAnyCase) {
  // A dot begins an extension only inside the last path part and with text on both sides, so
  // "a.b/out", ".beat" and "out." fall back to wav. Of several extensions the last counts:
  // "x.tar.flac" is flac.
  const std::pair<const char*, const char*> cases[] = {
      {"out.wav", "wav"},      {"out.WAV", "wav"},   {"out", "wav"},          {"a.b/out", "wav"},
      {".beat", "wav"},        {"out.", "wav"},      {"take.flac", "flac"},   {"take.FLAC", "flac"},
      {"t.aif", "aiff"},       {"t.Aiff", "aiff"},   {"t.w64", "w64"},        {"t.rf64", "rf64"},
      {"t.caf", "caf"},        {"t.au", "au"},       {"t.ogg", "ogg"},        {"t.oga", "ogg"},
      {"t.opus", "opus"},      {"t.mp3", "mp3"},     {"dir.flac/take", "wav"}, {"x.tar.flac", "flac"},
  };
  for (const auto& [name, format] : cases) {
    const OutputFormat* found = FormatOfName(name);
    ASSERT_NE(found, nullptr) << name;
    EXPECT_EQ(found->name, format) << name;
  }
  // Null keeps an unknown extension apart from a missing one, which means wav.
  for (const char* name : {"out.xyz", "out.m4a", "take.wav.bak"}) EXPECT_EQ(FormatOfName(name), nullptr) << name;
}

TEST(OutputFormat, FormatOverridesTheExtensionAndAnUnknownOneIsRefusedByName) {
  OutputChoice choice;
  // "out.bin" would be refused by its name, so passing shows that the explicit format is looked at
  // first.
  choice.format = "FLAC";
  EXPECT_EQ(ChooseFormat("out.bin", choice).name, "flac");
  choice.format = "mp3";
  EXPECT_EQ(ChooseFormat("out.wav", choice).name, "mp3");
  try {
    ChooseFormat("out.xyz", OutputChoice{});
    FAIL() << "out.xyz was taken";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), "out.xyz");
    EXPECT_EQ(error.reason(), "its extension names no format Beatloom writes (" + WrittenExtensions() + ")");
  }
}

// The input's width where the format holds it, else the widest narrower one it holds.
TEST(OutputFormat, AFormatTakesTheNearestWidthItHolds) {
  const OutputFormat& flac = *FormatNamed("flac");
  EXPECT_EQ(flac.Nearest(SampleWidth::Pcm24), SampleWidth::Pcm24);
  EXPECT_EQ(flac.Nearest(SampleWidth::Pcm32), SampleWidth::Pcm24);
  EXPECT_EQ(flac.Nearest(SampleWidth::Float), SampleWidth::Pcm24);
  const OutputFormat& wav = *FormatNamed("wav");
  EXPECT_EQ(wav.Nearest(SampleWidth::Double), SampleWidth::Double);
  EXPECT_EQ(wav.Nearest(SampleWidth::Pcm16), SampleWidth::Pcm16);
  EXPECT_EQ(FormatOfName("x.mp3")->Nearest(SampleWidth::Float), SampleWidth::Float);  // one encoding takes all
}

}  // namespace
}  // namespace beatloom
