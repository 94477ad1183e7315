#pragma once

#include <string>
#include <vector>

namespace beatloom {

// A small picture of what a form's choices will do: lines over a span of time, with marks at
// chosen times. Hosts draw it as it stands; the numbers are the command's own.
struct Plot {
  struct Point {
    double x;  // seconds from the start of the output
    double y;
  };
  struct Line {
    std::string name;
    std::vector<Point> points;
  };
  // What the vertical axis counts ("BPM", "gain").
  std::string unit;
  double xEnd = 0.0;
  double yLow = 0.0;
  double yHigh = 1.0;
  std::vector<Line> lines;
  // Where the beats start, in seconds.
  std::vector<double> marks;
  // One line under the picture: the projected time, or why there is no picture.
  std::string caption;
};

}  // namespace beatloom
