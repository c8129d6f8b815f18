#include "textwin/memory.h"

#include <cstdlib>

void* mem_alloc(std::size_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }

void mem_free(void* p) { std::free(p); }
