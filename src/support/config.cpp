#include "support/config.h"

GlobalOptions g_GlobalOptions = {0, 1, 0};
AircraftProfile g_AircraftProfile;

void ReadGlobalOptions() {}

void GetCurrentPlane() {}
