/*
 * Checks the peaks that draw a sound as a row of columns, each holding the least and greatest
 * sample per channel of the frames under it. Samples go in through Add in file order, columns
 * become done from the left, and At and PeakOver read them back. The first tests feed samples
 * directly and check the frame arithmetic of ColumnFrames; the last ones let ReadOverview fill an
 * overview from a WAV file held in memory.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stop_token>
#include <vector>

#include "io/stream.h"
#include "support/wav_bytes.h"
#include "overview/overview.h"
#include "overview/overview_reader.h"

namespace beatloom {
namespace {

using Peaks = std::vector<std::vector<Peak>>;  // a column's peaks, one per channel

// Copies just the columns that are done, so an overview left unfinished compares unequal by its
// length as well as by its values.
Peaks ColumnsOf(const Overview& overview) {
  Peaks columns(overview.ColumnsDone());
  for (std::size_t column = 0; column < columns.size(); ++column)
    for (int channel = 0; channel < overview.Channels(); ++channel) columns[column].push_back(overview.At(column, channel));
  return columns;
}

struct Case {
  const char* what;
  int channels;
  std::vector<std::int16_t> values;  // interleaved
  std::size_t columns;
  Peaks expected;
};

// Frames far apart, with the loud ones where the columns have to find them; 200 values or more
// take the vector loop.
std::vector<std::int16_t> Quiet(std::size_t values, std::vector<std::pair<std::size_t, std::int16_t>> loud) {
  std::vector<std::int16_t> all(values, 0);
  for (auto [at, value] : loud) all[at] = value;
  return all;
}

TEST(Overview, EachColumnHoldsTheLeastAndGreatestValueOfEveryFrameUnderIt) {
  // Peaks are written least first. In the stereo case three frames over two columns put the
  // boundary at 1.5, so frame 1 (7, -7) counts in both. In the long case value 300 is frame 150 on
  // the left, in column 1, and value 21 is frame 10 on the right, in column 0.
  const std::vector<Case> cases = {
      {"two values a column", 1, {1, -2, 3, 5, -4, 0}, 3, {{{-2, 1}}, {{3, 5}}, {{-4, 0}}}},
      {"a boundary inside the middle frame of a stereo file belongs to both columns", 2,
       {1, -1, 7, -7, 2, 3}, 2,
       {{{1, 7}, {-7, -1}}, {{2, 7}, {-7, 3}}}},
      {"more columns than frames: each holds the frame under it", 1, {5, -9}, 3,
       {{{5, 5}}, {{-9, 5}}, {{-9, -9}}}},
      {"silence", 2, {0, 0, 0, 0, 0, 0}, 2, {{{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}}},
      {"no frames is silence", 1, {}, 2, {{{0, 0}}, {{0, 0}}}},
      {"long stereo columns", 2, Quiet(600, {{2 * 150, 32767}, {2 * 10 + 1, -32768}}), 3,
       {{{0, 0}, {-32768, 0}}, {{0, 32767}, {0, 0}}, {{0, 0}, {0, 0}}}},
      {"a partial frame at the end is left out", 2, {1, 2, 3, 4, 99}, 1, {{{1, 3}, {2, 4}}}},
  };
  for (const Case& c : cases) {
    // The division rounds down, so five stereo values make two frames and the trailing 99 belongs
    // to none.
    const std::uint64_t frames = c.values.size() / c.channels;
    Overview whole(c.channels, frames, c.columns);
    whole.Add(c.values);
    EXPECT_TRUE(whole.Complete()) << c.what;
    EXPECT_EQ(ColumnsOf(whole), c.expected) << c.what;

    // The same, a frame at a time, as a stream's blocks may end anywhere between frames.
    Overview pieces(c.channels, frames, c.columns);
    // With no frames this loop never calls Add, and the columns must still come out done and
    // silent.
    for (std::uint64_t frame = 0; frame < frames; ++frame)
      pieces.Add(std::span(c.values).subspan(frame * c.channels, c.channels));
    EXPECT_EQ(ColumnsOf(pieces), c.expected) << c.what << ", a frame at a time";
  }
}

TEST(Overview, ASingleFullScaleSampleSurvivesEveryColumnCount) {
  const std::vector<std::int16_t> values = Quiet(1000, {{617, -32768}});
  // The counts lie on both sides of the 1000 frames: 1000 columns hold one frame each, 999 and
  // 1001 have boundaries that cut frames, and 4096 repeat frames over several columns.
  for (std::size_t columns : {1, 2, 7, 333, 999, 1000, 1001, 4096}) {
    Overview overview(1, values.size(), columns);
    overview.Add(values);
    int holding = 0;
    for (std::size_t column = 0; column < columns; ++column) {
      const Peak peak = overview.At(column, 0);
      const FrameSpan span = ColumnFrames(values.size(), columns, column);
      // The span is half open: its end is the first frame past the column.
      const bool under = span.first <= 617 && 617 < span.end;
      // A column of that frame alone has it for its maximum too.
      const Peak expected = !under ? Peak{0, 0} : span.end - span.first == 1 ? Peak{-32768, -32768} : Peak{-32768, 0};
      EXPECT_EQ(peak, expected) << columns << " columns, column " << column;
      holding += under;
    }
    EXPECT_GE(holding, 1) << columns << " columns";
    // The whole range must give the same peak however finely it was divided.
    EXPECT_EQ(overview.PeakOver({0, values.size()}, 0), (Peak{-32768, 0})) << columns << " columns";
  }
}

TEST(Overview, ColumnsTogetherCoverEveryFrameOnce_OrTwiceWhereABoundaryCutsIt) {
  // The start rounds down and the end rounds up. Ten frames over four columns are 2.5 each, so
  // column 0 ends at 3 and column 1 begins at 2, sharing frame 2; the boundary at 5 is exact and
  // shares nothing.
  EXPECT_EQ(ColumnFrames(10, 4, 0), (FrameSpan{0, 3}));
  EXPECT_EQ(ColumnFrames(10, 4, 1), (FrameSpan{2, 5}));
  EXPECT_EQ(ColumnFrames(10, 4, 2), (FrameSpan{5, 8}));
  EXPECT_EQ(ColumnFrames(10, 4, 3), (FrameSpan{7, 10}));
  // An hour and more of frames over many columns does not overflow.
  EXPECT_EQ(ColumnFrames(std::uint64_t{1} << 40, 1 << 20, (1 << 20) - 1),
            (FrameSpan{(std::uint64_t{1} << 40) - (1 << 20), std::uint64_t{1} << 40}));
}

TEST(Overview, PeakOverGathersTheColumnsUnderAWiderColumnOnceTheyAreDone) {
  Overview overview(1, 8, 4);  // two frames per column
  const std::vector<std::int16_t> values = {0, 1, 2, 3, 4, 5, 6, 7};
  overview.Add(std::span(values).first(4));
  EXPECT_EQ(overview.ColumnsDone(), 2u);
  // Frames 1 and 2 lie in columns 0 and 1, and the answer takes both columns whole: values 0 to 3,
  // not just 1 and 2.
  EXPECT_EQ(overview.PeakOver({1, 3}, 0), (Peak{0, 3}));
  // Frame 4 lies in column 2, which is not done yet, so there is no answer rather than a partial
  // one.
  EXPECT_EQ(overview.PeakOver({3, 5}, 0), std::nullopt);
  overview.Add(std::span(values).subspan(4));
  EXPECT_EQ(overview.PeakOver({3, 5}, 0), (Peak{2, 5}));
  EXPECT_EQ(overview.PeakOver({0, 8}, 0), (Peak{0, 7}));
}

MemoryStream Sound(int channels, const std::vector<std::int16_t>& values) {
  const test::Bytes bytes = test::Wav(channels, 8000, values);
  std::vector<std::byte> data(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) data[i] = std::byte{bytes[i]};
  return MemoryStream("sound.wav", std::move(data));
}

TEST(OverviewReader, ReadsTheFramesFromTheFirstOneAsked) {
  // Starting at frame 1 skips (1, -1), and the overview's own two frames end the reading before
  // (9, 9).
  MemoryStream sound = Sound(2, {1, -1, 7, -7, 2, 3, 9, 9});
  Overview overview(2, 2, 2);
  ReadOverview(sound, 1, overview);
  EXPECT_EQ(ColumnsOf(overview), (Peaks{{{7, 7}, {-7, -7}}, {{2, 2}, {3, 3}}}));
}

TEST(OverviewReader, ASoundShorterThanTheFramesAskedIsAnErrorNamingIt_AndAStopEndsTheReading) {
  MemoryStream sound = Sound(1, {1, 2, 3});
  // Four frames are asked of a sound that has three.
  Overview tooMany(1, 4, 2);
  try {
    ReadOverview(sound, 0, tooMany);
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), "sound.wav");
  }

  std::stop_source stop;
  // The stop is requested before the reading starts, so not even the first column may be done.
  stop.request_stop();
  Overview stopped(1, 3, 3);
  ReadOverview(sound, 0, stopped, stop.get_token());
  EXPECT_EQ(stopped.ColumnsDone(), 0u);
}

}  // namespace
}  // namespace beatloom
