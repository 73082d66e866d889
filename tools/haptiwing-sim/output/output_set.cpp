/*
 * Writes a group of files under temporary names and renames them into place once all have closed
 * without error. Bytes pass from each file's buffer to disk in large blocks, and the first failure
 * stays with the file until CommitTo collects it. Prepare comes first, then Add for each file,
 * then one of the two commits. Every way out ends in Discard, which destroys the files, so
 * references from Add are dead after a commit.
 */
#include "output/output_set.h"

#include "shared/process_number.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace hsim {

namespace {

// Bytes gathered before each write: few system calls, little memory.
constexpr std::size_t kFlushSize = 1 << 18;

std::FILE* OpenForWriting(const fs::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}

} // namespace

OutputFile::OutputFile(fs::path finalPath, fs::path partialPath)
    : finalPath_(std::move(finalPath)), partialPath_(std::move(partialPath)) {
    // Cleared first, so that a value left by an earlier call is not reported as the reason for
    // this failure.
    errno = 0;
    file_ = OpenForWriting(partialPath_);
    if (file_ == nullptr) {
        Fail("cannot create", errno);
    }
    // A quarter more than the flush size lets the row that passes the limit fit without the buffer
    // growing.
    buffer_.reserve(kFlushSize + kFlushSize / 4);
}

OutputFile::~OutputFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void OutputFile::Written() {
    if (buffer_.size() >= kFlushSize) {
        Flush();
    }
}

void OutputFile::Flush() {
    // A file that failed to open has an error set, so the null file_ never reaches fwrite. The
    // buffer is emptied even after a failure, so callers can keep writing without memory piling
    // up.
    if (error_.empty() && !buffer_.empty()) {
        errno = 0;
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
            Fail("cannot write", errno);
        }
    }
    buffer_.clear();
}

bool OutputFile::Close() {
    // A second call finds an empty buffer and a null file_ and just gives the same answer again;
    // Discard relies on this.
    Flush();
    if (file_ != nullptr) {
        errno = 0;
        const bool flushed = std::fflush(file_) == 0;
        // fclose may change errno, so the reason for a failed flush is saved before it.
        const int flushError = errno;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!flushed || !closed) {
            Fail("cannot write", flushed ? errno : flushError);
        }
    }
    return error_.empty();
}

void OutputFile::Fail(const char* what, int systemError) {
    if (error_.empty()) {
        error_ = std::string(what) + " " + finalPath_.string() + ": " +
                 (systemError != 0 ? std::strerror(systemError) : "the system gave no reason");
    }
}

OutputSet::OutputSet(fs::path folder) : folder_(std::move(folder)) {}

OutputSet::~OutputSet() {
    Discard();
}

bool OutputSet::Prepare() {
    std::error_code error;
    if (fs::exists(folder_, error) && !fs::is_directory(folder_, error)) {
        error_ = "cannot write into " + folder_.string() + ": it is a file, not a folder";
        return false;
    }
    fs::create_directories(folder_, error);
    if (error) {
        error_ = "cannot create the folder " + folder_.string() + ": " + error.message();
        return false;
    }
    return true;
}

OutputFile& OutputSet::Add(const std::string& name) {
    names_.push_back(name);
    // A name within a folder of the set: its partial file beside it.
    const fs::path finalPath = folder_ / name;
    const fs::path folder = finalPath.parent_path();
    std::error_code ignored; // a folder that cannot be made fails the file's creation
    fs::create_directories(folder, ignored);
    // Each file is held by pointer, so the references handed out stay valid while the vector
    // grows.
    files_.push_back(std::make_unique<OutputFile>(
        finalPath,
        folder / ("." + finalPath.filename().string() + "." + ProcessNumber() + ".partial")));
    return *files_.back();
}

bool OutputSet::Commit() {
    return CommitTo(folder_);
}

bool OutputSet::CommitInto(const std::string& name) {
    const fs::path target = folder_ / name;
    std::error_code error;
    fs::create_directories(target, error);
    if (error) {
        error_ = "cannot create the folder " + target.string() + ": " + error.message();
        Discard();
        return false;
    }
    return CommitTo(target);
}

fs::path OutputSet::FinalPathIn(const fs::path& target, const OutputFile& file) const {
    // Its name within the set, a folder of it included ("recordings/x.csv").
    return target / file.finalPath().lexically_relative(folder_);
}

bool OutputSet::CommitTo(const fs::path& target) {
    // Every file is closed even after one has failed; only the first error is kept.
    for (const auto& file : files_) {
        if (!file->Close() && error_.empty()) {
            error_ = file->error();
        }
    }
    // A folder in a file's place would fail its rename after others were
    // done: look before renaming any.
    std::error_code error;
    for (const auto& file : files_) {
        const fs::path final = FinalPathIn(target, *file);
        if (error_.empty() && fs::is_directory(final, error)) {
            error_ = "cannot write " + final.string() + ": a folder has that name";
        }
    }
    if (!error_.empty()) {
        Discard();
        return false;
    }
    for (const auto& file : files_) {
        const fs::path final = FinalPathIn(target, *file);
        fs::create_directories(final.parent_path(), error);
        fs::rename(file->partialPath(), final, error);
        if (error && error_.empty()) {
            error_ = "cannot rename " + file->partialPath().string() + " to " + final.string() +
                     ": " + error.message();
        }
    }
    // Renamed files no longer exist under their partial names, so this removes only those whose
    // rename failed.
    Discard();
    return error_.empty();
}

void OutputSet::Discard() {
    std::error_code ignored;
    for (const auto& file : files_) {
        file->Close();
        fs::remove(file->partialPath(), ignored);
    }
    files_.clear();
}

} // namespace hsim
