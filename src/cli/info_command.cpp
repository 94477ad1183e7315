#include <array>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "read/sound_info.h"
#include "cli/batch.h"
#include "cli/button_choice.h"
#include "cli/names_as_text.h"
#include "overview/overview.h"
#include "overview/overview_reader.h"
#include "io/samples.h"

namespace beatloom {
namespace {

// A value as printed, and as JSON writes it; none where the value does not exist.
struct Value {
  // When unset, the text form drops the whole line, --field leaves the place empty, and JSON still
  // writes the key with null.
  std::optional<std::string> text;
  std::string json = "null";
};

Value Number(std::uint64_t n) { return {std::to_string(n), std::to_string(n)}; }
// JsonString brings the quotes itself; Json writes the string as it stands, as it does numbers and
// flags.
Value Words(const std::string& text) { return {text, JsonString(text)}; }
Value Flag(bool on) { return {on ? "yes" : "no", on ? "true" : "false"}; }

// Keeps trailing zeros, so 1.5 becomes "1.500000", which JSON also takes as a number.
std::string Fixed6(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", x);
  return text;
}

// More would only repeat frames: a million columns is far wider than any window.
constexpr std::size_t kMostBuckets = 1'000'000;

// One table: the key printed, the key in JSON, the value. Documented in the man page.
struct Field {
  // The two keys may differ: the printed one can hold blanks, as in "sample rate", while the JSON
  // one is also what --field takes.
  const char* key;
  const char* jsonKey;
  std::function<Value(const SoundInfo&)> value;
};

// The order here is the order of output. The size must match the rows: a spare element would hold
// an empty function, and calling it throws.
const std::array<Field, 10> kFields{{
    {"format", "format", [](const SoundInfo& i) { return Words(i.format); }},
    {"channels", "channels", [](const SoundInfo& i) { return Number(static_cast<std::uint64_t>(i.channels)); }},
    {"sample rate", "sample_rate", [](const SoundInfo& i) { return Number(i.sampleRate); }},
    {"frames", "frames", [](const SoundInfo& i) { return Number(i.frames); }},
    {"duration", "duration",
     [](const SoundInfo& i) {
       // A sound without a duration gives an empty Value, not a zero.
       return i.durationSeconds ? Value{Fixed6(*i.durationSeconds), Fixed6(*i.durationSeconds)} : Value{};
     }},
    {"peak", "peak", [](const SoundInfo& i) { return Number(static_cast<std::uint64_t>(i.peak)); }},
    {"read as", "read_as",
     [](const SoundInfo& i) { return Words(i.reading == SoundReading::Exact ? "exact" : "equivalent"); }},
    {"data size stated", "data_size_stated",
     [](const SoundInfo& i) { return i.statedDataSize ? Number(*i.statedDataSize) : Value{}; }},
    {"data size held", "data_size_held",
     [](const SoundInfo& i) { return i.heldDataSize ? Number(*i.heldDataSize) : Value{}; }},
    {"data sizes agree", "data_sizes_agree",
     [](const SoundInfo& i) { return i.statedDataSize ? Flag(!i.DataSizesDisagree()) : Value{}; }},
}};


struct Described {
  SoundInfo info;
  std::unique_ptr<Overview> peaks;  // none unless asked for
};

// The file as DescribeSound tells it and, given `buckets`, the overview of the whole sound in
// that many columns, as a document window draws it, both from one read: the peak is then the
// overview's, and that of any values after the last whole frame.
Described Describe(FileSystem& files, const std::string& name, std::size_t buckets) {
  if (buckets == 0) return {DescribeSound(files, name), nullptr};
  SoundFile sound = OpenSound(files, name);
  Described described{DescribeLayout(sound), nullptr};
  SoundInfo& info = described.info;
  described.peaks = std::make_unique<Overview>(info.channels, info.frames, buckets);
  ReadOverview(*sound.stream, 0, *described.peaks);
  info.peak = described.peaks->PeakMagnitude();
  std::array<std::int16_t, 2> rest;
  for (std::size_t got; (got = ReadSamples(*sound.stream, rest)) > 0;)
    info.peak = std::max(info.peak, PeakMagnitude(std::span(rest).first(got)));
  AddDataSizes(files, name, info);
  return described;
}

// "bucket K: MIN MAX", one pair per channel, separated by ", ". A file's lines go out together.
void PrintText(const std::string& name, const SoundInfo& info, const Overview* peaks) {
  std::string text = "file: " + Printable(name) + '\n';
  for (const Field& field : kFields)
    if (auto value = field.value(info); value.text) text += std::string(field.key) + ": " + *value.text + '\n';
  for (std::size_t bucket = 0; peaks && bucket < peaks->Columns(); ++bucket) {
    text += "bucket " + std::to_string(bucket) + ':';
    for (int channel = 0; channel < peaks->Channels(); ++channel) {
      const Peak peak = peaks->At(bucket, channel);
      text += (channel ? ", " : " ") + std::to_string(peak.min) + ' ' + std::to_string(peak.max);
    }
    text += '\n';
  }
  std::cout << text;
}

// "peaks": one array per bucket, of one [min, max] per channel.
std::string Json(const std::string& name, const SoundInfo& info, const Overview* peaks) {
  std::string object = "{\"file\": " + JsonString(name);
  for (const Field& field : kFields) {
    // Every field brings its own leading comma, which works because "file" has already been
    // written.
    object += std::string(", \"") + field.jsonKey + "\": " + field.value(info).json;
  }
  // The key is left out, not null, when no peaks were asked for. One bucket of two channels gives
  // [[[-5, 7], [-3, 4]]]: buckets outside, channels inside them, then the pair.
  if (peaks) {
    object += ", \"peaks\": [";
    for (std::size_t bucket = 0; bucket < peaks->Columns(); ++bucket) {
      object += bucket ? ", [" : "[";
      for (int channel = 0; channel < peaks->Channels(); ++channel) {
        const Peak peak = peaks->At(bucket, channel);
        object += (channel ? ", [" : "[") + std::to_string(peak.min) + ", " + std::to_string(peak.max) + "]";
      }
      object += "]";
    }
    object += "]";
  }
  return object + "}";
}

// The values of the fields named by their JSON keys, in that order, a tab between them, for
// scripts; a value that does not exist is empty.
std::string FieldsLine(const std::string& name, const SoundInfo& info, const std::vector<std::string>& keys) {
  std::string line;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // The tab depends on the position and not on the value, so columns stay in place: 2 channels,
    // no duration and 500 frames give "2", two tabs, "500". A key given twice is printed twice.
    if (i > 0) line += '\t';
    // The name is not part of SoundInfo and so has no row in the table.
    if (keys[i] == "file") {
      line += Printable(name);
      continue;
    }
    for (const Field& field : kFields)
      if (keys[i] == field.jsonKey) line += field.value(info).text.value_or("");
  }
  return line;
}

// Must list just the keys FieldsLine knows; another one would pass the check and print as an empty
// value.
std::vector<std::string> FieldKeys() {
  std::vector<std::string> keys = {"file"};
  for (const Field& field : kFields) keys.emplace_back(field.jsonKey);
  return keys;
}

}  // namespace

void AddInfoOptions(CLI::App* command, Action& action) {
  auto names = std::make_shared<std::vector<std::string>>();
  auto json = std::make_shared<bool>(false);
  auto buckets = std::make_shared<std::size_t>(0);
  command->add_option("FILE", *names, "The sound files to read")->required();
  auto fields = std::make_shared<std::vector<std::string>>();
  auto* jsonFlag = command->add_flag("--json", *json, "One JSON array of objects");
  command
      ->add_option("--field", *fields,
                   "Print only the value of KEY (its JSON key), for each file a line, the values of several a "
                   "tab apart; may be repeated")
      ->type_name("KEY")
      ->check(OneOf(FieldKeys()))
      ->excludes(jsonFlag);
  command->add_option("--peaks", *buckets,
                      "The least and greatest value of each channel in N buckets of equal length, "
                      "as a document window draws them")
      ->type_name("N")
      ->check(CLI::Range(std::size_t{1}, kMostBuckets));
  command->callback([&action, names, json, buckets, fields] {
    action = [names, json, buckets, fields] {
      DiskFileSystem disk;
      StandardStreams files(disk);
      int status = 0;
      int printed = 0;
      std::vector<std::string> objects;
      for (const std::string& name : *names) {
        try {
          const auto [info, peaks] = Describe(files, name, *buckets);
          if (info.DataSizesDisagree())
            std::cerr << "Beatloom: '" << Printable(name) << "': its header states a data size of " << *info.statedDataSize
                      << " bytes; it holds " << *info.heldDataSize << '\n';
          if (info.announcedFrames)
            std::cerr << "Beatloom: '" << Printable(name) << "': its header announces " << *info.announcedFrames
                      << (*info.announcedFrames == 1 ? " frame; " : " frames; ") << info.frames << " decode\n";
          if (!fields->empty()) {
            std::cout << FieldsLine(name, info, *fields) << '\n';
          } else if (*json) {
            objects.push_back(Json(name, info, peaks.get()));
          } else {
            if (printed++ > 0) std::cout << '\n';
            PrintText(name, info, peaks.get());
          }
        } catch (const FileError& error) {
          // The file keeps its place among the others, with the reason in place of its fields.
          std::cerr << "Beatloom: " << Printable(error.what()) << '\n';
          status = 1;
          if (!fields->empty()) {
            std::cout << "error: " << Printable(error.what()) << '\n';
          } else if (*json) {
            objects.push_back("{\"file\": " + JsonString(name) + ", \"error\": " + JsonString(error.reason()) + "}");
          } else {
            if (printed++ > 0) std::cout << '\n';
            std::cout << "file: " << Printable(name) << "\nerror: " << Printable(error.reason()) << '\n';
          }
        }
      }
      if (*json) {
        std::cout << "[";
        for (std::size_t i = 0; i < objects.size(); ++i) std::cout << (i ? ",\n " : "") << objects[i];
        std::cout << "]\n";
      }
      return status;
    };
  });
}

}  // namespace beatloom
