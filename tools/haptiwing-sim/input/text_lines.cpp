#include "input/text_lines.h"

#include <cstring>

namespace hsim {

TextLines::TextLines(std::FILE* file) : file_(file), block_(kBlockSize + 1), ended_(false) {
    rest_ = end_ = block_.data();
    block_[0] = '\0';
}

TextLines::TextLines(const std::string& text)
    : rest_(text.data()), end_(text.data() + text.size()) {}

const char* TextLines::LineEnd(const char* from) const {
    // Lines are short: a plain scan for either end beats two searches.
    const char* at = from;
    while (at != end_ && *at != '\n' && *at != '\r') {
        ++at;
    }
    return at;
}

bool TextLines::ReadMore() {
    if (ended_) {
        return false;
    }
    // What is left moves to the front; a line longer than half the block
    // grows it, so that a read is never small.
    const std::size_t left = static_cast<std::size_t>(end_ - rest_);
    if (left > 0 && rest_ != block_.data()) {
        std::memmove(block_.data(), rest_, left);
    }
    if (block_.size() - 1 - left < kBlockSize / 2) {
        block_.resize(left + kBlockSize + 1);
    }
    const std::size_t room = block_.size() - 1 - left;
    const std::size_t got = std::fread(block_.data() + left, 1, room, file_);
    if (got < room) {
        ended_ = true;
        failed_ = std::ferror(file_) != 0;
    }
    rest_ = block_.data();
    end_ = rest_ + left + got;
    block_[left + got] = '\0';
    return got > 0;
}

const char* TextLines::HoldLine() {
    const char* lineEnd = LineEnd(rest_);
    while (!HoldsWhole(lineEnd)) {
        const std::size_t scanned = static_cast<std::size_t>(lineEnd - rest_);
        ReadMore();
        lineEnd = LineEnd(rest_ + scanned);
    }
    return lineEnd;
}

bool TextLines::Next(std::string_view& line) {
    const char* const lineEnd = HoldLine();
    if (rest_ == end_) {
        return false;
    }
    line = std::string_view(rest_, static_cast<std::size_t>(lineEnd - rest_));
    Pass(lineEnd);
    return true;
}

} // namespace hsim
