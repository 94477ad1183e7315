#pragma once

#include <memory>

#include "io/stream.h"

namespace beatloom {

// A writer that cannot seek back (one writing to a pipe) leaves the data size of a WAV file at 0,
// and that of an RF64 file at 0 in its ds64 chunk; libsndfile then reads no frames. For such a
// file with bytes after the data chunk's start, gives the source as it would be with the data
// running to the end of the file, so that it reads as the exact path reads a canonical file;
// a CAF file whose data size is -1 (CAF's own "to the end", as a writer to a pipe leaves it) the
// same; gives every other source, and a size of 0 that other chunks follow, as it is.
std::unique_ptr<Stream> CloseOpenDataSize(std::unique_ptr<Stream> source);

}  // namespace beatloom
