// The files of one replay, each written under a temporary name in the output
// folder and all renamed into place together once every one is complete, so
// that the folder holds the previous complete set or the new one: never a
// file cut short, never one flight's trace beside another's report. The
// temporary names are ".<name>.<process>.partial"; the tool removes those it
// made and touches nothing else in the folder.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hsim {

// One file of the set, buffered; after its first failure it takes no more
// bytes and keeps the reason.
class OutputFile {
public:
    OutputFile(std::filesystem::path finalPath, std::filesystem::path partialPath);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Formatting goes straight into the buffer; Written() hands it on when
    // it has grown.
    std::string& buffer() { return buffer_; }
    void Written();
    void Append(std::string_view bytes) {
        buffer_ += bytes;
        Written();
    }

    // Everything on disk and the file closed; false when anything failed.
    bool Close();
    const std::string& error() const { return error_; }
    const std::filesystem::path& finalPath() const { return finalPath_; }
    const std::filesystem::path& partialPath() const { return partialPath_; }

private:
    void Flush();
    void Fail(const char* what, int systemError);

    std::filesystem::path finalPath_;
    std::filesystem::path partialPath_;
    std::FILE* file_ = nullptr;
    std::string buffer_;
    std::string error_;
};

class OutputSet {
public:
    explicit OutputSet(std::filesystem::path folder);
    ~OutputSet(); // a set not committed leaves no file behind
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;

    // Creates the folder (and those above it) when needed.
    bool Prepare();
    // A new file of the set, named within the folder (or a folder of it,
    // "recordings/x.csv", made when missing).
    OutputFile& Add(const std::string& name);
    // Closes every file; when all are complete, renames them into place.
    bool Commit();
    // The same into the folder's subfolder `name` (created when needed),
    // leaving the files in the folder as they were.
    bool CommitInto(const std::string& name);
    // The first failure: the file and the system's reason.
    const std::string& error() const { return error_; }
    // The files' names, in the order added.
    const std::vector<std::string>& names() const { return names_; }

private:
    void Discard();
    std::filesystem::path FinalPathIn(const std::filesystem::path& target,
                                      const OutputFile& file) const;
    bool CommitTo(const std::filesystem::path& target);

    std::filesystem::path folder_;
    std::vector<std::string> names_;
    std::vector<std::unique_ptr<OutputFile>> files_;
    std::string error_;
};

} // namespace hsim
