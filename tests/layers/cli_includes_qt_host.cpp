// Built only by the layers test, which expects it to fail: the two hosts do not see each other.
#include "cli/batch.h"
#include "qt_host/qt_host.h"
