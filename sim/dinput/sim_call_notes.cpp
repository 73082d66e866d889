/*
 * Copies the arguments and results of simulated DirectInput calls into a Call record. Each
 * function fills only the fields that its kind of call uses and leaves the others as they were, so
 * a field such as flags or guid has to be read together with the kind of call. A null Call means
 * that nothing is to be recorded, and every function accepts it.
 */
#include "sim/dinput/sim_call_notes.h"

namespace simdi {
namespace detail {

void NoteDirectInput8Create(Call* call, HINSTANCE instance, DWORD version, REFIID riid,
                            LPUNKNOWN outer) {
    if (call != nullptr) {
        call->instance = reinterpret_cast<std::uintptr_t>(instance);
        call->version = version;
        call->guid = riid;
        // Only whether an outer object was passed is kept, not the pointer.
        call->outerGiven = outer != nullptr;
    }
}

void NoteQueryInterface(Call* call, REFIID riid) {
    if (call != nullptr) {
        call->guid = riid;
    }
}

void NoteCreateDevice(Call* call, REFGUID instance, LPUNKNOWN outer) {
    if (call != nullptr) {
        call->guid = instance;
        call->outerGiven = outer != nullptr;
    }
}

void NoteEnumDevices(Call* call, DWORD devType, LPVOID context, DWORD flags) {
    if (call != nullptr) {
        call->deviceClass = devType;
        call->flags = flags;
        call->context = reinterpret_cast<std::uintptr_t>(context);
    }
}

void NoteEnumObjects(Call* call, LPVOID context, DWORD flags) {
    if (call != nullptr) {
        call->flags = flags;
        call->context = reinterpret_cast<std::uintptr_t>(context);
    }
}

void NoteGetProperty(Call* call, REFGUID property, const DIPROPHEADER* header) {
    if (call != nullptr) {
        call->property = PropertyNumber(property);
        // Without a header, propertyHeader keeps what it held before.
        if (header != nullptr) {
            call->propertyHeader = *header;
        }
    }
}

void NoteSetProperty(Call* call, REFGUID property, const DIPROPHEADER* header) {
    NoteGetProperty(call, property, header);
    // The value after the header is read only when both sizes declare a DIPROPDWORD, 16 bytes of
    // header in 20. For a larger structure such as DIPROPRANGE, or a wrong size, the header is
    // still noted but propertyData is left alone, since the memory behind it may hold something
    // else or end early.
    if (call != nullptr && header != nullptr && header->dwHeaderSize == sizeof(DIPROPHEADER) &&
        header->dwSize == sizeof(DIPROPDWORD)) {
        call->propertyData = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
    }
}

void NoteSetDataFormat(Call* call, LPCDIDATAFORMAT format) {
    if (call != nullptr) {
        // A null format is noted as size 0, which looks the same as a format that declares 0.
        call->dataSize = format != nullptr ? format->dwDataSize : 0;
    }
}

void NoteSetCooperativeLevel(Call* call, HWND window, DWORD flags) {
    if (call != nullptr) {
        call->window = window;
        call->flags = flags;
    }
}

void NoteGetDeviceInfo(Call* call, const DIDEVICEINSTANCEA* info) {
    if (call != nullptr) {
        // Reads just the size, which the caller has to fill in before the call; a null pointer is
        // noted as 0.
        call->recordSize = info != nullptr ? info->dwSize : 0;
    }
}

void NoteCreateEffect(Call* call, REFGUID type, LPCDIEFFECT params, LPUNKNOWN outer) {
    if (call != nullptr) {
        call->guid = type;
        call->outerGiven = outer != nullptr;
        if (params != nullptr) {
            // Creation has no flags argument to say which members count, so every flag bit is set
            // here; NoteSetParameters passes the caller's own flags instead.
            CopyEffectParams(*params, static_cast<DWORD>(-1), call->effect);
        }
    }
}

void NoteSendForceFeedbackCommand(Call* call, DWORD command) {
    if (call != nullptr) {
        // The command shares the flags field, as this call has no flags of its own.
        call->flags = command;
    }
}

void NoteGetParameters(Call* call, DWORD flags) {
    if (call != nullptr) {
        call->flags = flags;
    }
}

void NoteSetParameters(Call* call, LPCDIEFFECT params, DWORD flags) {
    if (call != nullptr) {
        call->flags = flags;
        if (params != nullptr) {
            CopyEffectParams(*params, flags, call->effect);
        }
    }
}

void NoteStart(Call* call, DWORD iterations, DWORD flags) {
    if (call != nullptr) {
        call->iterations = iterations;
        call->flags = flags;
    }
}

void NoteCreated(Call* call, ObjectId created) {
    if (call != nullptr) {
        call->created = created;
    }
}

// Uses the same field as NoteSetProperty, so propertyData holds the value whether it was written
// to the caller or came from it.
void NotePropertyWritten(Call* call, DWORD data) {
    if (call != nullptr) {
        call->propertyData = data;
    }
}

void NoteStateWritten(Call* call, DWORD state) {
    if (call != nullptr) {
        call->stateWritten = state;
    }
}

} // namespace detail
} // namespace simdi
