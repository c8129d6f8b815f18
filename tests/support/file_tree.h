// What an install or an unpacked package put in a directory, as one list.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Every file and link under root, relative to it and sorted: "name*" an
// executable file, "name -> target" a symbolic link, "name" a plain file.
// Empty when root does not exist.
std::vector<std::string> file_tree(const std::filesystem::path& root);
