// The command-line mode's CSV and JSON summaries against what the entry
// screen shows for the same values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/shared/state.h"
#include "support/batch_run.h"
#include "support/compute_request.h"
#include "support/print_fixture.h"

namespace {

constexpr Entry PAYMENT_LEFT_OUT = {'L', "100000.00", "", "360", "8.25", "S"};

class ScreenFigures : public PrintTest, public testing::WithParamInterface<Entry> {};

TEST_P(ScreenFigures, CsvAndJsonSummaryEqualTheEntryScreen) {
    const Entry& e = GetParam();
    enter(e);
    ASSERT_EQ(compute_request(calc_state, false), 0);
    const CalcState& s = calc_state;
    const std::vector<std::pair<std::string, std::string>> screen = screen_figures(s);
    std::vector<std::string> args = args_of(e);
    args.insert(args.end(), {"--format", "csv"});
    const Table csv = parse_csv(amorta(args).out);
    ASSERT_EQ(csv.size(), 2u);
    args.back() = "json";
    const nlohmann::json json = nlohmann::json::parse(amorta(args).out);
    for (const auto& [name, value] : screen) {
        SCOPED_TRACE(name);
        const auto column = std::find(csv[0].begin(), csv[0].end(), name);
        ASSERT_NE(column, csv[0].end());
        EXPECT_EQ(csv[1][column - csv[0].begin()], value);
        ASSERT_TRUE(json.contains(name));
        EXPECT_TRUE(json[name].is_number());
        EXPECT_EQ(std::llround(json[name].get<double>() * 10000), std::llround(std::stod(value) * 10000));
    }
}

INSTANTIATE_TEST_SUITE_P(BatchMode, ScreenFigures,
                         testing::Values(PrintTest::LOAN, PAYMENT_LEFT_OUT, RULE78, SAVINGS_BEGIN, PrintTest::SAVINGS,
                                         Entry{'L', "10000.00", "888.49", "12", "", "S"},
                                         Entry{'L', "", "751.27", "360", "8.25", "S"},
                                         Entry{'L', "20000.00", "500.00", "", "6", "S"}),
                         [](const testing::TestParamInfo<Entry>& info) {
                             const Entry& e = info.param;
                             std::string name = std::string(e.mode == 'L' ? "Loan" : "Savings") + "_" + e.principal +
                                                "_" + e.payment + "_" + e.count + "_" + e.rate + "_" + e.type;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
