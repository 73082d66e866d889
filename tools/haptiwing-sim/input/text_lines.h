// The lines of a text read from a stream a block at a time, each handed out
// as a view into the block, so that reading a line copies and allocates
// nothing. A line ends at LF, CR LF, or a CR alone (as some spreadsheets on
// the Mac save CSV files); a last line without an end counts.
#pragma once

#include <cstddef>
#include <istream>
#include <string_view>
#include <vector>

namespace hsim {

class TextLines {
public:
    explicit TextLines(std::istream& in) : in_(in) {}

    // The next line without its end, valid until the next call; false after
    // the last (or when the stream fails: see the stream's bad()).
    bool Next(std::string_view& line);

private:
    // The next piece up to an LF (without it), as getline gives it.
    bool NextPiece(std::string_view& piece);
    // Reads more of the stream behind what is left; false at its end.
    bool Refill();

    std::istream& in_;
    std::vector<char> block_;
    std::size_t begin_ = 0; // what is not handed out yet: [begin_, end_)
    std::size_t end_ = 0;
    std::string_view piece_; // the piece being cut at its CRs
    bool inPiece_ = false;
};

} // namespace hsim
