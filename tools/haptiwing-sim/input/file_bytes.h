// Reads a whole file as it is, byte for byte: flights, INI files, the
// plug-in's log.
#pragma once

#include <filesystem>
#include <string>

namespace hsim {

// False, and `bytes` untouched, when the file cannot be opened or read.
bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes);

} // namespace hsim
