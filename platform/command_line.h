// What the programs and tools do alike on their command lines: the name
// their messages start with, --help and --version, and a wrong option.
// Unlike the platform's operations, whatever here returns an int returns
// the program's exit status, for main to return as it stands.
#pragma once

#include <getopt.h>

#include <string>

// Exit status of a program that could not do what it was asked.
inline constexpr int FAILURE_STATUS = 1;
// Exit status of a command line the program cannot take.
inline constexpr int USAGE_STATUS = 2;

// The name the program was run by (the last part of argv[0]), as every
// message on standard error begins with it.
std::string program_name();

// The system's version, as --version prints it.
const char* program_version();

// An argument that starts with "--" is a long option, never option letters.
bool is_long_option(const char* arg);

// "NAME VERSION" on standard output. Returns the exit status: 0, or
// FAILURE_STATUS when standard output cannot be written.
int print_version();

// The text on standard output as it stands. Returns the exit status: 0, or
// FAILURE_STATUS when standard output cannot be written.
int print_text(const char* text, std::size_t length);

// "NAME: message" on standard error, one line: a control character in it
// (an option's value as typed, say) shows as \n, \r, \t or \xHH, as does a
// byte that is no part of UTF-8, so that nothing reaches the terminal as a
// command.
void error_line(const std::string& message);

// error_line, then FAILURE_STATUS to return.
int command_error(const std::string& message);

// "NAME: message (see 'NAME --help')" on standard error; returns
// USAGE_STATUS.
int usage_error(const std::string& message);

// usage_error for an unknown long option, naming it.
int unknown_option(const char* arg);

// For what getopt_long returned when an option was wrong ('?', or ':' for
// one missing its value; opterr 0 and the option letters starting with ':'):
// usage_error naming the option as it was typed. Every long option must
// have a value above 255 in longopts, a long form of a letter too, so that
// the two are told apart.
int option_error(int result, char* const* argv, const option* longopts);
