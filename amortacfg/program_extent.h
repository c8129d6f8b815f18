// Whether a file is a whole executable: the length its ELF headers account
// for (the header, the program and section header tables, every segment's
// and every section's bytes in the file) against the length it has. A
// program cut short can still hold the settings record, and would not run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The bytes the ELF file at the start of bytes needs to be whole. Returns 0
// with needed set, or 1 with why when bytes do not start with an ELF header
// this reads (32 or 64 bits, either byte order).
int elf_extent(std::string_view bytes, uint64_t& needed, std::string& why);

// 0 when bytes are a whole ELF file, else 1 with why.
int check_whole_program(std::string_view bytes, std::string& why);
