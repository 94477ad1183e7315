#pragma once

#include <exception>
#include <string>

#include <sndfile.h>

#include "io/stream.h"

namespace beatloom {

// libsndfile's virtual I/O over one of our streams. A failure of the stream cannot cross
// libsndfile's C code: it is kept, reported to libsndfile as an error, and thrown by Rethrow()
// once libsndfile returns.
class SndfileIo {
 public:
  explicit SndfileIo(Stream& stream) : stream_(stream) {}

  // Opens `stream` in `mode`; throws FileError naming it with libsndfile's reason.
  SNDFILE* Open(int mode, SF_INFO& info, const std::string& action);
  void Rethrow();

  Stream& stream_;
  std::exception_ptr failure_;
};

// libsndfile's reason, without the full stop the notices end without.
std::string SndfileReason(SNDFILE* file);

}  // namespace beatloom
