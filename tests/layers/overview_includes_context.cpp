// Built only by the layers test, which expects it to fail: overview/ stands on read/ alone.
#include "overview/overview.h"
#include "context/context.h"
