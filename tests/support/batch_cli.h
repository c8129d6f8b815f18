// The calculator's command-line mode run as a script runs it, and its CSV
// summary read back by column name.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

// The calculator run with these arguments after its name (its path is the
// test's AMORTA_EXE), with environment entries added to the test's own.
inline ProgramRun amorta(std::vector<std::string> args, const std::vector<std::string>& environment = {}) {
    args.insert(args.begin(), AMORTA_EXE);
    return run_program(args, environment, 30);
}

// base with more after it.
inline std::vector<std::string> with(std::vector<std::string> base, const std::vector<std::string>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Records of a CSV without quoted fields, each ended by CR LF.
inline std::vector<std::vector<std::string>> records(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::size_t at = 0;
    for (std::size_t end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2) {
        std::vector<std::string> fields;
        std::stringstream line(csv.substr(at, end - at));
        for (std::string field; std::getline(line, field, ',');) fields.push_back(field);
        rows.push_back(fields);
    }
    EXPECT_EQ(at, csv.size()) << "a record without its CR LF";
    return rows;
}

// The CSV summary's one row by column name.
inline std::map<std::string, std::string> summary(const std::vector<std::string>& args) {
    const ProgramRun run = amorta(with(args, {"--format", "csv"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto rows = records(run.out);
    std::map<std::string, std::string> values;
    if (rows.size() != 2 || rows[0].size() != rows[1].size()) {
        ADD_FAILURE() << "not a header and one row:\n" << run.out;
        return values;
    }
    for (std::size_t k = 0; k < rows[0].size(); ++k) values[rows[0][k]] = rows[1][k];
    return values;
}
