// The lines of a text, read from a file a block at a time or held in memory
// whole, each handed out as a view into the bytes held, so that reading a
// line copies and allocates nothing. A line ends at LF, CR LF, or a CR alone
// (as some spreadsheets on the Mac save CSV files); a last line without an
// end counts.
//
// A reader that scans its lines itself (a flight file's rows) works on the
// bytes not handed out yet, [Rest(), End()), behind which a '\0' always
// stands, so that its scan can stop at that byte instead of testing the end
// at every step.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace hsim {

class TextLines {
public:
    // Bytes read from a file at a time; more only for a line longer than that.
    static constexpr std::size_t kBlockSize = 1 << 16;

    // The file's lines, read from where it stands; the file stays the caller's.
    explicit TextLines(std::FILE* file);
    // The lines of `text`, which must outlive this.
    explicit TextLines(const std::string& text);

    // The next line without its end, valid until the next call; false after
    // the last (or when the file cannot be read further: see Failed()).
    bool Next(std::string_view& line);

    const char* Rest() const { return rest_; }
    const char* End() const { return end_; }
    // Where the line that starts at `from` ends: its LF or CR, or End().
    const char* LineEnd(const char* from) const;
    // Reads on until the line at Rest() is held whole; where its text ends.
    const char* HoldLine();
    // Whether the line whose text ends at `lineEnd` is held whole, its end
    // included (a CR at the end of the bytes held may be the first of a CR LF).
    bool HoldsWhole(const char* lineEnd) const {
        return ended_ || (lineEnd != end_ && (*lineEnd == '\n' || lineEnd + 1 != end_));
    }
    // Moves past the line whose text ends at `lineEnd` and past its end.
    void Pass(const char* lineEnd) {
        rest_ = lineEnd;
        if (rest_ != end_) {
            const bool crLf = *rest_ == '\r' && rest_ + 1 != end_ && rest_[1] == '\n';
            rest_ += crLf ? 2 : 1;
        }
    }
    // Reads more of the file behind what is left (which moves: Rest() and
    // End() change); false when the file has no more.
    bool ReadMore();

    // Whether reading the file failed (rather than ended).
    bool Failed() const { return failed_; }

private:
    std::FILE* file_ = nullptr;
    std::vector<char> block_; // a file's bytes; a text in memory is not copied
    const char* rest_ = nullptr;
    const char* end_ = nullptr;
    bool ended_ = true; // nothing more to read
    bool failed_ = false;
};

} // namespace hsim
