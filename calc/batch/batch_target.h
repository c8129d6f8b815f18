// Where the non-interactive mode writes: standard output, or the file that
// -o names, which is replaced whole once everything is written (a failed
// run leaves it as it was and no temporary file beside it).
#pragma once

#include <string>

#include "calc/batch/batch_options.h"
#include "platform/file_output.h"

struct BatchTarget {
    int fd = -1;           // what the text formats write to
    std::string name;      // for messages: the file as given, or "standard output"
    FileReplacement file;  // with -o
    bool to_file = false;
};

// Opens the request's target. Returns 0, else 1 with error naming the file
// and why it cannot be written.
int open_batch_target(const BatchRequest& request, BatchTarget& target, std::string& error);

// Whether the target is a terminal (a binary format is not written there).
bool batch_target_is_terminal(const BatchTarget& target);

// The file a writer that takes a name (the workbook) writes: the temporary
// file to be renamed into place, or empty when the target is a descriptor
// only (standard output, a device, a FIFO).
std::string batch_target_path(const BatchTarget& target);

// Copies the file at path to the target's descriptor, then removes it.
// Returns 0 or the errno of the step that failed.
int copy_to_batch_target(const std::string& path, BatchTarget& target);

// Ends the output: with write_error 0 the file is put in place; otherwise,
// or when that fails, it is removed. Returns 0, else 1 with error.
int close_batch_target(BatchTarget& target, int write_error, std::string& error);

// A scratch file for a writer that takes a name, in TMPDIR: 0 with path
// set, else the errno.
int make_scratch_file(std::string& path);
