// A recording stops growing at a size limit: rows that would take the file
// past it, with the line that says so, are not written; that line is, and the
// file ends there. Writes are whole or a failure.
#pragma once

#include "platform/win32.h"

#include <cstddef>
#include <cstdint>

inline constexpr char kSizeLimitLine[] = "#!stopped the recording reached 512 MiB\n";

// Writes all `size` bytes to `file` and adds them to `written`; false, with
// the last error set, when the system wrote less.
bool WriteWhole(HANDLE file, const char* bytes, std::size_t size, std::uint64_t& written);

enum class RowsWritten { Written, Stopped, Failed };

// The rows gathered to `file`, whose first `written` bytes are written (and
// counted), when they and the closing line stay within `limit` bytes; else the
// closing line alone (Stopped). Failed: a write failed, with the last error set.
RowsWritten WriteRowsWithin(HANDLE file, std::uint64_t& written, const char* rows, std::size_t size,
                            std::uint64_t limit);
