/*
 * Holds the one watch pointer, null until someone sets it.
 */
#include "device/device_watch.h"

const DeviceWatch* g_pDeviceWatch = nullptr;
