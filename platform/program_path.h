// Finding a program by name, as a shell does, without running anything.
#pragma once

#include <string>

// The program a name stands for: the name itself when it holds a '/', else
// the first executable regular file of that name in the directories of
// PATH (an empty entry is the working directory). 0 with *path set, or
// ENOENT when there is none.
int platform_find_program(const char* name, std::string* path);
