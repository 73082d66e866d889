/*
 * Holds the parsed text of an INI file and asks Windows for its values.
 */
#include "check-ini/ini_file.h"

#include "platform/win32.h"

#include <filesystem>

namespace hsim {

// text_ is read from bytes_, so bytes_ must stay declared before it.
IniFile::IniFile(const std::string& path, const std::string& bytes)
    : path_(std::filesystem::absolute(path).string()), bytes_(bytes),
      text_(profile::ReadProfileText(bytes_)) {}

std::uint32_t IniFile::Value(const std::string& section, const std::string& key,
                             std::uint32_t defaultValue) const {
    return GetPrivateProfileIntA(section.c_str(), key.c_str(), static_cast<INT>(defaultValue),
                                 path_.c_str());
}

} // namespace hsim
