// Built only by the layers test, which expects it to fail: the window host is below app/.
#include "qt_host/qt_host.h"
#include "app/main_frame.h"
