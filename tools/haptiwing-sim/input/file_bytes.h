// Reads a whole file as it is, byte for byte: flights, INI files, the
// plug-in's log.
#pragma once

#include <filesystem>
#include <string>

namespace hsim {

// False, and `bytes` untouched, when the file cannot be opened or read; a
// folder is not a file, though some systems would open it.
bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes);

// Why ReadFileBytes failed for `path`, in words for the pilot: "no such
// file", "it is a folder", or the system's reason.
std::string UnreadableReason(const std::filesystem::path& path);

} // namespace hsim
