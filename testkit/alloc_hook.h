// The window library's allocator as the tests and the fuzz targets have it:
// one they can make fail, to watch the out-of-memory paths run. Linked
// ahead of the library, this file's mem_alloc and mem_free stand in for
// its own (textwin/memory.h), which the programs keep.
#pragma once
#include <cstddef>

// An allocator returns memory that mem_free can hand to free(), or null.
using AllocHook = void* (*)(std::size_t bytes);

// Installs an allocator; null goes back to malloc. headless_begin puts
// malloc back, so a hook never outlives the case that installed it.
void set_alloc_hook(AllocHook hook);
