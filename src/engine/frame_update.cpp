#include "engine/frame_update.h"

void __cdecl DLLIdle(float /*fFrameTime*/) {}
