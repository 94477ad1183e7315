#include <cstdio>
#include <iostream>

#include "audio/wav_info.h"
#include "cli/batch.h"

namespace beatloom {

void AddInfoCommand(CLI::App& app, Action& action) {
  auto* command = app.add_subcommand("info", "Print what a WAV file's header says and what its samples hold.");
  auto file = std::make_shared<std::string>();
  command->add_option("FILE", *file, "The WAV file to read")->required();
  command->callback([&action, file] {
    action = [file] {
      try {
        DiskFileSystem files;
        auto stream = files.OpenRead(*file);
        WavInfo info = ReadWavInfo(*stream);
        char duration[32];
        std::snprintf(duration, sizeof duration, "%.6f", info.durationSeconds);
        std::cout << "channels: " << info.channels << '\n'
                  << "sample rate: " << info.sampleRate << '\n'
                  << "bits per sample: " << info.bitsPerSample << '\n'
                  << "data size: " << info.dataSize << '\n'
                  << "frames: " << info.frames << '\n'
                  << "duration: " << duration << '\n'
                  << "peak: " << info.peak << '\n';
        return 0;
      } catch (const FileError& error) {
        std::cerr << "Beatloom: " << error.what() << '\n';
        return 1;
      }
    };
  });
}

}  // namespace beatloom
