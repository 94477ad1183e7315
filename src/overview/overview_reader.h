#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>

#include "io/stream.h"
#include "overview/overview.h"

namespace beatloom {

// Reads the frames from `first` on of a sound as OpenSound gives it into `overview`, as many as
// the overview holds, a block at a time: memory stays fixed whatever the sound's length.
// `added`, if given, is called after each block. Once `stop` is requested it ends between
// blocks, leaving the overview incomplete. A failed read, or a sound that ends before those
// frames, throws FileError naming it.
void ReadOverview(Stream& sound, std::uint64_t first, Overview& overview, std::stop_token stop = {},
                  const std::function<void()>& added = {});

}  // namespace beatloom
