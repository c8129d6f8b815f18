#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calc/state.h"

namespace {

// A text field: its width and, after it, the terminating zero.
std::string field(const char* text, std::size_t width) {
    EXPECT_EQ(text[width], '\0');
    return std::string(text, width);
}

TEST(CalcState, ProgramStartZeroFillsEverything) {
    CalcState s;
    std::memset(s.principal_text, 'x', sizeof s.principal_text);
    s.terms.num_payments = 7;
    s.results.range_balance = 5;
    calc_init(s, 'L');
    EXPECT_EQ(s.mode, MODE_LOAN);
    EXPECT_EQ(s.terms.num_payments, 0);
    EXPECT_EQ(s.results.range_balance, 0);
    const CalcState zero{};
    EXPECT_EQ(std::memcmp(s.principal_text, zero.principal_text, sizeof s.principal_text), 0);
    EXPECT_EQ(s.principal_text[0], '\0');
    EXPECT_EQ(s.lines_per_page_text[0], '\0');
}

TEST(CalcState, ModeLetters) {
    const struct {
        int given;
        int16_t stored;
        bool loan;
    } cases[] = {{'L', 'L', true}, {'A', 'A', false}, {'S', 'A', false}, {0, 'A', false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        CalcState s;
        calc_init(s, c.given);
        EXPECT_EQ(s.mode, c.stored);
        EXPECT_EQ(is_loan(s), c.loan);
    }
}

TEST(CalcState, StartAndResetValues) {
    const struct {
        int mode;
        const char* type;
    } modes[] = {{'L', "S"}, {'A', "E"}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.type);
        CalcState s;
        calc_init(s, m.mode);
        reset_entries(s);
        EXPECT_EQ(field(s.principal_text, 14), std::string(14, '_'));
        EXPECT_EQ(field(s.payment_text, 14), std::string(14, '_'));
        EXPECT_EQ(field(s.escrow_text, 14), std::string(11, ' ') + ".00");
        EXPECT_EQ(field(s.num_payments_text, 3), "___");
        EXPECT_EQ(field(s.rate_text, 7), "_______");
        EXPECT_EQ(field(s.periods_per_year_text, 3), " 12");
        EXPECT_EQ(field(s.from_text, 3), "  1");
        EXPECT_EQ(field(s.thru_text, 3), "999");
        EXPECT_EQ(field(s.type_code, 1), m.type);
        EXPECT_EQ(s.terms.periods_per_year, 12);
        EXPECT_EQ(s.terms.period_from, 1);
        EXPECT_EQ(s.terms.period_thru, 1);
    }
}

TEST(CalcState, ResetLeavesOtherNumbersAndResults) {
    CalcState s;
    calc_init(s, 'L');
    s.terms.principal = 1000000;
    s.terms.num_payments = 12;
    s.results.range_interest = 66186;
    std::memcpy(s.range_interest_text, "        661.86", 14);
    std::memcpy(s.lines_per_page_text, " 66", 3);
    std::memcpy(s.principal_text, "     10,000.00", 14);
    reset_entries(s);
    EXPECT_EQ(s.terms.principal, 1000000);
    EXPECT_EQ(s.terms.num_payments, 12);
    EXPECT_EQ(s.results.range_interest, 66186);
    EXPECT_EQ(field(s.range_interest_text, 14), "        661.86");
    EXPECT_EQ(field(s.lines_per_page_text, 3), " 66");
    EXPECT_EQ(field(s.principal_text, 14), std::string(14, '_'));
}

}  // namespace
