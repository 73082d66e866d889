/*
 * Runs one call with the processor's trap flag set, so that nearly every instruction raises a
 * single-step exception, and sorts the addresses in a vectored handler. StepIdle sets the image
 * ranges and clears the counts, SteppedCall raises the flag, and OnSingleStep keeps it raised
 * until execution reaches StopStepping. Ranges and counts are file-wide because the handler
 * receives only the exception, so one StepIdle may run at a time.
 */
#include "bench/frame/step_count.h"

#include <windows.h>

namespace framebench {

namespace {

constexpr DWORD kTrapFlag = 0x100;

struct ImageRange {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    bool Holds(std::uintptr_t address) const { return address >= begin && address < end; }
};

ImageRange g_plugin;
ImageRange g_program;
StepCounts g_counts;

ImageRange ImageOf(const void* address) {
    MEMORY_BASIC_INFORMATION region = {};
    VirtualQuery(address, &region, sizeof region);
    // For an address in a loaded module this is the module's base, where its DOS header lies, so
    // any address inside the image will do.
    const auto* base = static_cast<const unsigned char*>(region.AllocationBase);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto begin = reinterpret_cast<std::uintptr_t>(base);
    return {begin, begin + nt->OptionalHeader.SizeOfImage};
}

// Where stepping ends: its first instruction is not counted.
__attribute__((noinline)) void StopStepping() {
    asm volatile("");
}

LONG CALLBACK OnSingleStep(EXCEPTION_POINTERS* exception) {
    if (exception->ExceptionRecord->ExceptionCode != EXCEPTION_SINGLE_STEP) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    const std::uintptr_t eip = exception->ContextRecord->Eip;
    if (eip == reinterpret_cast<std::uintptr_t>(&StopStepping)) {
        exception->ContextRecord->EFlags &= ~kTrapFlag;
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    if (g_plugin.Holds(eip)) {
        ++g_counts.plugin;
        // An image at 0x10000000 stepped at 0x10001234 counts under 0x1234, wherever it was
        // loaded.
        ++g_counts.pluginOffsets[static_cast<std::uint32_t>(eip - g_plugin.begin)];
    } else if (g_program.Holds(eip)) {
        ++g_counts.host;
    } else {
        ++g_counts.other;
    }
    // The flag is cleared when the exception is raised; without this, stepping would end after one
    // instruction.
    exception->ContextRecord->EFlags |= kTrapFlag;
    return EXCEPTION_CONTINUE_EXECUTION;
}

// The instructions here that call idle and then reach StopStepping count as the host's.
__attribute__((noinline)) void SteppedCall(void(__cdecl* idle)(float), float frameTime) {
    asm volatile("pushfl\n\torl %0, (%%esp)\n\tpopfl" : : "i"(kTrapFlag) : "memory", "cc");
    idle(frameTime);
    StopStepping();
}

} // namespace

StepCounts StepIdle(void(__cdecl* idle)(float), float frameTime, const void* pluginCode) {
    g_plugin = ImageOf(pluginCode);
    g_program = ImageOf(reinterpret_cast<const void*>(&StopStepping));
    g_counts = StepCounts{};
    void* handler = AddVectoredExceptionHandler(1, &OnSingleStep);
    SteppedCall(idle, frameTime);
    // Stepping is already over, as StopStepping's trap cleared the flag.
    RemoveVectoredExceptionHandler(handler);
    return g_counts;
}

} // namespace framebench
