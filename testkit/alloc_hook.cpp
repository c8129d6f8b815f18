#include "testkit/alloc_hook.h"

#include <cstdlib>

#include "textwin/memory.h"

namespace {
AllocHook alloc_hook = nullptr;
}

void set_alloc_hook(AllocHook hook) { alloc_hook = hook; }

void* mem_alloc(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    return alloc_hook ? alloc_hook(bytes) : std::malloc(bytes);
}

void mem_free(void* p) { std::free(p); }
