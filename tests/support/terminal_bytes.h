// Looking into the bytes a program sent to its terminal.
#pragma once
#include <string>

bool has(const std::string& bytes, const std::string& part);
// How often part stands in bytes, without overlaps.
int count(const std::string& bytes, const std::string& part);
// The characters the bytes draw, their escape sequences and controls left out.
std::string drawn_text(const std::string& bytes);
