#include "input/text_lines.h"

#include <cstring>

namespace hsim {

namespace {

constexpr std::size_t kBlockSize = 1 << 16;

} // namespace

bool TextLines::Refill() {
    if (!in_) {
        return false;
    }
    // What is left moves to the front; a line longer than the block grows it.
    const std::size_t left = end_ - begin_;
    if (left > 0 && begin_ > 0) {
        std::memmove(block_.data(), block_.data() + begin_, left);
    }
    begin_ = 0;
    end_ = left;
    if (block_.size() < left + kBlockSize) {
        block_.resize(left + kBlockSize);
    }
    in_.read(block_.data() + end_, static_cast<std::streamsize>(block_.size() - end_));
    const auto got = static_cast<std::size_t>(in_.gcount());
    end_ += got;
    return got > 0;
}

bool TextLines::NextPiece(std::string_view& piece) {
    std::size_t searched = begin_;
    while (true) {
        const void* lf = searched < end_
                             ? std::memchr(block_.data() + searched, '\n', end_ - searched)
                             : nullptr;
        if (lf != nullptr) {
            const auto at = static_cast<std::size_t>(static_cast<const char*>(lf) - block_.data());
            piece = std::string_view(block_.data() + begin_, at - begin_);
            begin_ = at + 1;
            return true;
        }
        const std::size_t scanned = end_ - begin_;
        if (!Refill()) {
            if (begin_ == end_) {
                return false;
            }
            piece = std::string_view(block_.data() + begin_, end_ - begin_);
            begin_ = end_;
            return true;
        }
        searched = begin_ + scanned;
    }
}

bool TextLines::Next(std::string_view& line) {
    if (!inPiece_) {
        if (!NextPiece(piece_)) {
            return false;
        }
        inPiece_ = true;
    }
    const std::size_t cr = piece_.find('\r');
    if (cr == std::string_view::npos) {
        line = piece_;
        inPiece_ = false;
    } else {
        line = piece_.substr(0, cr);
        piece_.remove_prefix(cr + 1);
        inPiece_ = !piece_.empty();
    }
    return true;
}

} // namespace hsim
