// Built only by the layers test, which expects it to fail: the handlers are siblings.
#include "rhythm/rhythm_run.h"
#include "gate/gate_run.h"
