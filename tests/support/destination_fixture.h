// The print destinations under the headless screen: the fixture that puts
// the report's own write back after each test, writers that fail as told,
// and the blocks a report goes out in.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/report_output.h"
#include "support/print_fixture.h"

// The page length's row of the print dialog, as it stands and when refused.
inline constexpr const char* LINES_LABEL = "Lines Per Page...........: ";
inline constexpr const char* LINES_REFUSED = "Lines Per Page (7 to 255): ";

inline constexpr std::size_t BLOCK = 4096;

// The write under the report: fails the first `failures` times with
// `error`, and runs `first` before its first call.
struct FailingWriter {
    static inline int failures = 0;
    static inline int error = 0;
    static inline void (*first)() = nullptr;
    static int write(int fd, const char* data, std::size_t length, int ms, std::size_t* written) {
        if (first) {
            auto run = first;
            first = nullptr;
            run();
        }
        if (failures > 0) {
            --failures;
            *written = 0;
            return error;
        }
        return report_write(fd, data, length, ms, written);
    }
    static void install(int count, int err, void (*before)() = nullptr) {
        failures = count;
        error = err;
        first = before;
        set_report_write(write);
    }
};

class Destinations : public PrintTest {
protected:
    void TearDown() override {
        set_report_write(nullptr);
        PrintTest::TearDown();
    }
};

// A report's blocks as they go out: as many whole lines as fit BLOCK bytes
// each.
inline std::vector<std::string> blocks_of(const std::string& report) {
    std::vector<std::string> blocks;
    for (std::size_t at = 0; at < report.size();) {
        const std::size_t end = report.size() - at <= BLOCK ? report.size() : report.rfind('\n', at + BLOCK - 1) + 1;
        blocks.push_back(report.substr(at, end - at));
        at = end;
    }
    return blocks;
}

inline std::size_t lines_in(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// What the user is told at the end of a report that went on past Ignore.
inline std::string not_written(std::size_t lines, std::size_t of) {
    return std::to_string(lines) + " of " + std::to_string(of) + " lines were not written";
}


// The write under the report fails at the given calls (1 the first) with
// error, else writes; watch, when set, sees each call first.
struct FailAtCalls {
    static inline std::vector<int> failing;
    static inline int error = 0;
    static inline int calls = 0;
    static inline void (*watch)(int call) = nullptr;   // runs before each call
    static int write(int fd, const char* data, std::size_t length, int ms, std::size_t* written) {
        ++calls;
        if (watch) watch(calls);
        if (std::find(failing.begin(), failing.end(), calls) != failing.end()) {
            *written = 0;
            return error;
        }
        return report_write(fd, data, length, ms, written);
    }
    static void install(std::vector<int> at, int err) {
        failing = std::move(at);
        error = err;
        calls = 0;
        set_report_write(write);
    }
};

// A reader of the test's own on a named pipe, gone before the report's
// first write: every write meets a broken pipe.
struct GoneReader {
    static inline int fd = -1;
    static void leave() {
        close(fd);
        fd = -1;
    }
};
