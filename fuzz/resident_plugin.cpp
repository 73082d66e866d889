#include "fuzz/resident_plugin.h"

#include <dlfcn.h>
#include <elf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzzing {

namespace {

[[noreturn]] void Fatal(const std::string& what) {
    std::fprintf(stderr, "resident plug-in: %s\n", what.c_str());
    std::abort();
}

// Byte by byte and without AddressSanitizer's checks: the sections hold the
// redzones it puts between globals, which are not to be touched as data but
// are copied here like the rest.
__attribute__((no_sanitize("address"))) void
CopyRaw(volatile unsigned char* to, const volatile unsigned char* from, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        to[i] = from[i];
    }
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

ResidentPlugin::ResidentPlugin() : library_(standin::PluginLibrary::DefaultPath()) {
    if (!library_.ok()) {
        Fatal(library_.error());
    }
    Dl_info module{};
    if (dladdr(reinterpret_cast<void*>(library_.exports().DLLInit), &module) == 0) {
        Fatal("dladdr found no module");
    }
    // The plug-in's globals are its .data and .bss; the other writable
    // sections (the GOT, the coverage counters, relocated read-only data)
    // are not its state.
    const std::string file = FileBytes(module.dli_fname);
    if (file.size() < sizeof(Elf64_Ehdr)) {
        Fatal(std::string("cannot read ") + module.dli_fname);
    }
    Elf64_Ehdr header;
    std::memcpy(&header, file.data(), sizeof header);
    const auto section = [&](std::size_t index) {
        Elf64_Shdr entry;
        std::memcpy(&entry, file.data() + header.e_shoff + index * header.e_shentsize,
                    sizeof entry);
        return entry;
    };
    const Elf64_Shdr names = section(header.e_shstrndx);
    auto* base = static_cast<unsigned char*>(module.dli_fbase);
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr entry = section(i);
        const char* name = file.data() + names.sh_offset + entry.sh_name;
        if (std::strcmp(name, ".data") != 0 && std::strcmp(name, ".bss") != 0) {
            continue;
        }
        Region region{base + entry.sh_addr, std::vector<unsigned char>(entry.sh_size)};
        CopyRaw(region.atLoad.data(), region.address, entry.sh_size);
        regions_.push_back(std::move(region));
    }
    if (regions_.empty()) {
        Fatal("no .data or .bss in the plug-in");
    }
    // The copy stays loaded until the program ends, however it ends: its
    // file is not needed any more.
    std::remove(module.dli_fname);
}

void ResidentPlugin::RestoreLoadState() {
    for (Region& region : regions_) {
        CopyRaw(region.address, region.atLoad.data(), region.atLoad.size());
    }
}

} // namespace fuzzing
