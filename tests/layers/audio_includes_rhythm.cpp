// Built only by the layers test, which expects it to fail: audio/ is below the handlers.
#include "audio/wav_header.h"
#include "rhythm/rhythm_run.h"
