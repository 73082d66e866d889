/*
 * Appends gathered rows to a recording and keeps the running byte count that decides, before each
 * batch, whether the rows or only the closing line goes out.
 */
#include "recorder/recording_size_limit.h"

bool WriteWhole(HANDLE file, const char* bytes, std::size_t size, std::uint64_t& written) {
    DWORD done = 0;
    if (!WriteFile(file, bytes, static_cast<DWORD>(size), &done, nullptr) || done != size) {
        return false;
    }
    // Counted only after a whole write: a failed one may leave bytes in the file that the count
    // lacks.
    written += size;
    return true;
}

RowsWritten WriteRowsWithin(HANDLE file, std::uint64_t& written, const char* rows, std::size_t size,
                            std::uint64_t limit) {
    // The closing line's room counts its terminator too: the file stays below
    // the limit.
    if (written + size + sizeof kSizeLimitLine > limit) {
        return WriteWhole(file, kSizeLimitLine, sizeof kSizeLimitLine - 1, written)
                   ? RowsWritten::Stopped
                   : RowsWritten::Failed;
    }
    if (size > 0 && !WriteWhole(file, rows, size, written)) {
        return RowsWritten::Failed;
    }
    return RowsWritten::Written;
}
