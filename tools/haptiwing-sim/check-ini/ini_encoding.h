// The encoding an INI file is saved in, told by its byte order mark, and how
// the plug-in's profile functions read it: Windows' (which the native build
// copies) and Wine's, which recognise different marks.
#pragma once

#include <string>
#include <string_view>

namespace hsim {

enum class IniEncoding { Plain, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian };

IniEncoding DetectIniEncoding(std::string_view bytes);

// "UTF-16 BE with a byte order mark", ...
const char* IniEncodingName(IniEncoding encoding);

// Whether Windows and Wine read the file alike: only a plain file and a
// UTF-16 LE one are.
bool ReadAlikeByWindowsAndWine(IniEncoding encoding);

// check-ini's first line: the encoding and whether Windows and Wine read it
// alike; the difference itself is told once, in a warning.
std::string IniEncodingLine(IniEncoding encoding);

} // namespace hsim
