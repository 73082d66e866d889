/*
 * Looks a result code up by its exact 32 bits in one constant table and gives its name, its hex
 * text, or the name with the hex as fallback. The last form is built from the other two, so a new
 * table entry changes its answer as well.
 */
#include "shared/result_names.h"

#include "shared/number_format.h"

namespace hsim {

namespace {

struct NamedResult {
    std::uint32_t value;
    const char* name;
};

// Where DirectInput and COM give one value two names, the one DirectInput's
// documentation uses for what a device call answers.
constexpr NamedResult kNames[] = {
    {0x00000000u, "DI_OK"},
    {0x00000001u, "S_FALSE"},
    {0x00000003u, "DI_DOWNLOADSKIPPED"},
    {0x00000004u, "DI_EFFECTRESTARTED"},
    {0x00000008u, "DI_TRUNCATED"},
    {0x80004001u, "E_NOTIMPL"},
    {0x80004002u, "E_NOINTERFACE"},
    {0x80004003u, "E_POINTER"},
    {0x80004005u, "E_FAIL"},
    {0x80040110u, "DIERR_NOAGGREGATION"},
    {0x80040154u, "DIERR_DEVICENOTREG"},
    {0x80040201u, "DIERR_DEVICEFULL"},
    {0x80040202u, "DIERR_MOREDATA"},
    {0x80040203u, "DIERR_NOTDOWNLOADED"},
    {0x80040204u, "DIERR_HASEFFECTS"},
    {0x80040205u, "DIERR_NOTEXCLUSIVEACQUIRED"},
    {0x80040206u, "DIERR_INCOMPLETEEFFECT"},
    {0x80040207u, "DIERR_NOTBUFFERED"},
    {0x80040208u, "DIERR_EFFECTPLAYING"},
    {0x80040209u, "DIERR_UNPLUGGED"},
    {0x8004020Au, "DIERR_REPORTFULL"},
    {0x80070005u, "DIERR_OTHERAPPHASPRIO"},
    {0x80070006u, "E_HANDLE"},
    {0x8007000Cu, "DIERR_NOTACQUIRED"},
    {0x8007000Eu, "DIERR_OUTOFMEMORY"},
    {0x80070015u, "DIERR_NOTINITIALIZED"},
    {0x8007001Eu, "DIERR_INPUTLOST"},
    {0x80070057u, "DIERR_INVALIDPARAM"},
    {0x800700AAu, "DIERR_ACQUIRED"},
};

} // namespace

// The name is a string literal: it lives as long as the program and is not to be freed.
const char* ResultName(std::int32_t result) {
    // The table is unsigned, so -2147220991 becomes 0x80040201 and matches DIERR_DEVICEFULL.
    const auto value = static_cast<std::uint32_t>(result);
    for (const NamedResult& named : kNames) {
        if (named.value == value) {
            return named.name;
        }
    }
    return nullptr;
}

std::string ResultHex(std::int32_t result) {
    return Hex32(static_cast<std::uint32_t>(result));
}

std::string ResultNameOrHex(std::int32_t result) {
    const char* name = ResultName(result);
    // Null is tested first because a std::string must not be built from a null pointer.
    return name == nullptr ? ResultHex(result) : std::string(name);
}

} // namespace hsim
