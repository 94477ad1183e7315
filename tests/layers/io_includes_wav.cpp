// Built only by the layers test, which expects it to fail: io/ is below wav/.
#include "io/stream.h"
#include "wav/wav_header.h"
