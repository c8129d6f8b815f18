// Memory for window records and save-under buffers. Everything the window
// manager allocates goes through here: the tests link an allocator of their
// own in its place (testkit/alloc_hook.h) and make an allocation fail.
#pragma once
#include <cstddef>

// Like malloc (a size of 0 counts as 1): null when the memory is not there.
void* mem_alloc(std::size_t bytes);
void mem_free(void* p);
