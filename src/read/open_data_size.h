#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "io/stream.h"

namespace beatloom {

// A writer that cannot seek back (one writing to a pipe) leaves the data size of a WAV file at 0,
// and that of an RF64 file at 0 in its ds64 chunk; libsndfile then reads no frames. For such a
// file with bytes after the data chunk's start, gives the source as it would be with the data
// running to the end of the file, so that it reads as the exact path reads a canonical file;
// a CAF file whose data size is -1 (CAF's own "to the end", as a writer to a pipe leaves it) the
// same; gives every other source, and a size of 0 that other chunks follow, as it is.
// A Wave64 file with chunks after its data chunk is given as ending with the data, which
// libsndfile would read to the end of the file.
std::unique_ptr<Stream> CloseOpenDataSize(std::unique_ptr<Stream> source);

// libsndfile stops every reading at the frame count a FLAC file states, which a writer may have
// got wrong: gives the source with the count left unstated, so that the frames are counted by
// decoding to the stream's end, and sets `stated` to the count it held. Any other source, and a
// FLAC file that states none, as it is.
std::unique_ptr<Stream> UnstateLength(std::unique_ptr<Stream> source, std::optional<std::uint64_t>& stated);

// The same for an Ogg stream, whose length libsndfile takes from the granule position of its last
// page: gives the source with that page's granule far past any length (its CRC made again), so
// that decoding runs to the stream's end, keeping every sample of the last packet. Any other
// source as it is.
std::unique_ptr<Stream> RaiseLastGranule(std::unique_ptr<Stream> source);

}  // namespace beatloom
