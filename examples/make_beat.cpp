// Writes examples/beat.wav: a synthesised drum hit, 0.3 s of mono 16-bit sound at 44100 Hz.
// A falling sine (the body of a kick drum) under a short burst of noise (the stick).
// Usage: make_beat OUTPUT.wav

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Shifting puts the lowest byte first whatever the byte order of the machine.
void Put32(std::vector<unsigned char>& b, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b.push_back((v >> (8 * k)) & 0xFF);
}
void Put16(std::vector<unsigned char>& b, std::uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_beat OUTPUT.wav\n");
    return 2;
  }
  const int rate = 44100;
  // Multiplies first: 132300 / 10 = 13230 frames, where 3 / 10 in integers would give 0.
  const int frames = rate * 3 / 10;
  const double pi = std::acos(-1.0);
  std::vector<std::int16_t> samples(frames);
  double phase = 0.0;
  std::uint32_t noise = 12345;
  for (int i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / rate;
    double pitch = 50.0 + 110.0 * std::exp(-t * 30.0);
    // Adds up the phase step by step, so the pitch can fall from 160 Hz towards 50 Hz without a
    // jump in the sine.
    phase += 2.0 * pi * pitch / rate;
    double body = std::sin(phase) * std::exp(-t * 12.0);
    noise = noise * 1664525u + 1013904223u;
    // The upper 24 bits scaled to -0.5 up to just under 0.5, fading by a factor e every 2.5 ms.
    double click = (static_cast<double>(noise >> 8) / (1u << 24) - 0.5) * std::exp(-t * 400.0);
    // Ramps up from 0 over the first 40 samples, so the sound starts without a step.
    double attack = std::fmin(1.0, i / 40.0);
    // At most 28000 * (0.85 + 0.25) = 30800, which fits 16 bits.
    samples[i] = static_cast<std::int16_t>(std::lround(28000.0 * attack * (0.85 * body + 0.5 * click)));
  }

  std::vector<unsigned char> b = {'R', 'I', 'F', 'F'};
  Put32(b, 36 + frames * 2);
  for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) b.push_back(c);
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, 1);
  Put32(b, rate);
  Put32(b, rate * 2);
  Put16(b, 2);
  Put16(b, 16);
  for (char c : {'d', 'a', 't', 'a'}) b.push_back(c);
  Put32(b, frames * 2);
  for (std::int16_t s : samples) Put16(b, static_cast<std::uint16_t>(s));

  std::FILE* out = std::fopen(argv[1], "wb");
  // Buffered bytes may fail only at the close, so its result counts too.
  if (!out || std::fwrite(b.data(), 1, b.size(), out) != b.size() || std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
