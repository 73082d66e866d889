/*
 * Storage for the shared flight records; samples and flags start zeroed.
 */
#include "host/flight_records.h"

HostObjectRef g_UserAircraft;
FlightSample g_CurSample;
FlightSample g_PrevSample;
FlightFlags g_CurFlags;
FlightFlags g_PrevFlags;
