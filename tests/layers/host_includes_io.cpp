// Built only by the layers test, which expects it to fail: host/ is below io/.
#include "host/host.h"
#include "io/stream.h"
