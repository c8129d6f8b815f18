// The calculator run in its command-line mode, and its CSV read back.
#pragma once

#include <gtest/gtest.h>

#include <csv.h>

#include <string>
#include <vector>

#include "calc/shared/state.h"
#include "support/print_fixture.h"
#include "support/batch_cli.h"
#include "support/run_program.h"

using Table = std::vector<std::vector<std::string>>;

// A loan of the rule of 78s.
inline constexpr Entry RULE78 = {'L', "10000.00", "888.49", "12", "12", "7"};

// The command line of an entry as the form holds it.
inline std::vector<std::string> args_of(const Entry& e) {
    std::vector<std::string> args = {e.mode == 'L' ? "--loan" : "--savings"};
    const std::pair<const char*, const char*> values[] = {
        {"--amount", e.principal}, {"--payment", e.payment}, {"--payments", e.count}, {"--rate", e.rate}};
    for (const auto& [name, value] : values)
        if (*value) args.insert(args.end(), {name, value});
    if (*e.type == '7') args.push_back("--rule78");
    if (*e.type == 'B') args.push_back("--begin");
    return args;
}

// RFC 4180 read back with libcsv, strictly: a stray quote or a record
// without its end is an error.
inline Table parse_csv(const std::string& text) {
    struct Reading {
        Table table;
        std::vector<std::string> record;
    } reading;
    csv_parser parser;
    EXPECT_EQ(csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI), 0);
    const auto field = [](void* data, size_t size, void* out) {
        static_cast<Reading*>(out)->record.emplace_back(static_cast<const char*>(data), size);
    };
    const auto end = [](int, void* out) {
        Reading& r = *static_cast<Reading*>(out);
        r.table.push_back(r.record);
        r.record.clear();
    };
    EXPECT_EQ(csv_parse(&parser, text.data(), text.size(), field, end, &reading), text.size())
        << csv_strerror(csv_error(&parser));
    EXPECT_EQ(csv_fini(&parser, field, end, &reading), 0);
    csv_free(&parser);
    return reading.table;
}
