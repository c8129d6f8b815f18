// Memory for window records and save-under buffers. Everything the window
// manager allocates goes through here, so a test can make an allocation
// fail and watch the out-of-memory paths run.
#pragma once
#include <cstddef>

// An allocator returns memory that mem_free can hand to free(), or null.
using AllocHook = void* (*)(std::size_t bytes);

// Installs an allocator; null goes back to malloc.
void set_alloc_hook(AllocHook hook);

void* mem_alloc(std::size_t bytes);
void mem_free(void* p);
