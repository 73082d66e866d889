// What the record of each method keeps of its arguments and of what it
// handed back, written once for the simulated objects and the forwarding
// wrappers alike, so that both record a call the same way. Each takes the
// call's record, null while recording is off (nothing is kept then).
#pragma once

#include "sim/dinput/sim_state.h"

namespace simdi {
namespace detail {

void NoteDirectInput8Create(Call* call, HINSTANCE instance, DWORD version, REFIID riid,
                            LPUNKNOWN outer);
void NoteQueryInterface(Call* call, REFIID riid);
void NoteCreateDevice(Call* call, REFGUID instance, LPUNKNOWN outer);
void NoteEnumDevices(Call* call, DWORD devType, LPVOID context, DWORD flags);
void NoteEnumObjects(Call* call, LPVOID context, DWORD flags);
void NoteGetProperty(Call* call, REFGUID property, const DIPROPHEADER* header);
// With the value set, when the header is that of a DIPROPDWORD.
void NoteSetProperty(Call* call, REFGUID property, const DIPROPHEADER* header);
void NoteSetDataFormat(Call* call, LPCDIDATAFORMAT format);
void NoteSetCooperativeLevel(Call* call, HWND window, DWORD flags);
void NoteGetDeviceInfo(Call* call, const DIDEVICEINSTANCEA* info);
void NoteCreateEffect(Call* call, REFGUID type, LPCDIEFFECT params, LPUNKNOWN outer);
void NoteSendForceFeedbackCommand(Call* call, DWORD command);
void NoteGetParameters(Call* call, DWORD flags);
void NoteSetParameters(Call* call, LPCDIEFFECT params, DWORD flags);
void NoteStart(Call* call, DWORD iterations, DWORD flags);

// What a call that succeeded handed back: the object it created, the
// property's data it wrote, or the state it wrote (the force-feedback state,
// an effect's status).
void NoteCreated(Call* call, ObjectId created);
void NotePropertyWritten(Call* call, DWORD data);
void NoteStateWritten(Call* call, DWORD state);

} // namespace detail
} // namespace simdi
