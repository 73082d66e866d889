// Copies a file byte for byte. std::filesystem::copy_file is not used: MinGW's
// refuses to overwrite an existing file even when told to.
#pragma once

#include <string>

namespace standin {

// True when `to` now holds exactly the bytes of `from` (an empty file too).
bool CopyFileBytes(const std::string& from, const std::string& to);

} // namespace standin
