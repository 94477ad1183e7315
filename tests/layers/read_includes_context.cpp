// Built only by the layers test, which expects it to fail: read/ is below the command context.
#include "read/sound_reader.h"
#include "context/context.h"
