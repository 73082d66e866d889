/*
 * Static storage starts zeroed, so every wrapper is a no-op until the table is filled.
 */
#include "host/host_api.h"

HostApiTable g_HostApiTable;
