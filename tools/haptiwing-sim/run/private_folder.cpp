/*
 * Claims a folder by trying numbered names until one is newly made, and deletes it in the
 * destructor. path_ also marks ownership: it is set only once the folder is ours, so a failed
 * constructor removes nothing.
 */
#include "run/private_folder.h"

#include "shared/process_number.h"

#include <system_error>

namespace fs = std::filesystem;

namespace hsim {

PrivateFolder::PrivateFolder() {
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error) {
        error_ = "no temporary folder: " + error.message();
        return;
    }
    static unsigned next = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const fs::path candidate =
            temporary / ("haptiwing-sim-" + ProcessNumber() + "-" + std::to_string(next++));
        // True only when this call made it: a folder left by another run
        // is not ours.
        if (fs::create_directory(candidate, error)) {
            path_ = candidate;
            return;
        }
        // A folder that already exists gives false without an error, and the next number is tried;
        // a real error ends the search.
        if (error) {
            error_ = "cannot create " + candidate.string() + ": " + error.message();
            return;
        }
    }
    error_ = "cannot create a folder in " + temporary.string() + ": every name is taken";
}

PrivateFolder::~PrivateFolder() {
    if (!path_.empty()) {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
}

} // namespace hsim
