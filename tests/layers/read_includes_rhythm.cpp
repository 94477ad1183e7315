// Built only by the layers test, which expects it to fail: read/ is below the handlers.
#include "read/sound_reader.h"
#include "rhythm/rhythm_run.h"
