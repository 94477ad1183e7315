// Built only by the layers test, which expects it to fail: wav/ is below read/.
#include "wav/wav_header.h"
#include "read/sound_reader.h"
