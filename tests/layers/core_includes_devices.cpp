// Must not build: core sits below devices and cannot see its headers.
#include "devices/polling/com_thread.h"
