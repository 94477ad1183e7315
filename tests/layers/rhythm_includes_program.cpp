// Built only by the layers test, which expects it to fail: the handlers are below program/.
#include "rhythm/rhythm_run.h"
#include "program/process.h"
