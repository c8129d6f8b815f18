#include "support/file_tree.h"

#include <unistd.h>

#include <algorithm>

namespace fs = std::filesystem;

std::vector<std::string> file_tree(const fs::path& root) {
    std::vector<std::string> entries;
    if (!fs::exists(root)) return entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        if (entry.is_symlink())
            entries.push_back(name + " -> " + fs::read_symlink(entry.path()).string());
        else if (entry.is_regular_file())
            entries.push_back(name + (::access(entry.path().c_str(), X_OK) == 0 ? "*" : ""));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}
