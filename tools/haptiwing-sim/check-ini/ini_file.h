// An INI file as check-ini sees it: where its sections and keys stand, by the
// profile functions' own reading of the text, and the values the plug-in will
// get, asked of the platform's GetPrivateProfileIntA itself.
#pragma once

#include "platform/profile/profile_text.h"

#include <cstdint>
#include <string>

namespace hsim {

class IniFile {
public:
    // `path` is made absolute: Windows looks a bare name up elsewhere.
    IniFile(const std::string& path, const std::string& bytes);

    const std::string& bytes() const { return bytes_; }
    const profile::ProfileText& text() const { return text_; }
    // What GetPrivateProfileIntA answers for this file.
    std::uint32_t Value(const std::string& section, const std::string& key,
                        std::uint32_t defaultValue) const;

private:
    std::string path_;
    std::string bytes_;
    profile::ProfileText text_;
};

} // namespace hsim
