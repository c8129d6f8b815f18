// Values at every extreme typed into the entry screen and computed through
// the real main loop: the largest amounts and beyond, 999 payments, the
// largest and smallest rates, negative values typed with '-', and every
// pair of values left blank. Each compute ends with a result or "DATA IN
// ERROR", never both, and the calculator still ends on Esc; the sanitizer
// build runs the same arithmetic under UBSan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/shared/state.h"
#include "support/calc_session.h"
#include "textwin/input.h"

namespace {

struct Values {
    std::string principal, payment, count, rate;
};

// Keys that put each value into its field from the first one (a full field
// moves on by itself); a blank value leaves the field blank.
std::string keys_for(const Values& v) {
    std::string keys;
    auto field = [&keys](const std::string& text, size_t width) {
        keys += '\x19';  // Ctrl-Y: the field blank
        keys += text;
        if (text.size() < width) keys += '\t';
    };
    field(v.principal, AMOUNT_WIDTH);
    field(v.payment, AMOUNT_WIDTH);
    keys += '\t';  // escrow as it is
    field(v.count, COUNT_WIDTH);
    field(v.rate, RATE_WIDTH);
    return keys;
}

const std::vector<std::string> AMOUNTS = {"21474836.47", "99999999999.99", "-21474836.48", ".01", "5000-"};
const std::vector<std::string> COUNTS = {"999", "1", "-1"};
const std::vector<std::string> RATES = {"99.9999", ".0001", "-5.0"};

// Every case with one value blank (the one the loan solver works out) and
// with every pair blank, the others taken from the extremes above.
std::vector<Values> extreme_cases() {
    std::vector<Values> out;
    for (int blanks = 0; blanks < 16; ++blanks) {
        const int count = __builtin_popcount(blanks);
        if (count != 1 && count != 2) continue;
        for (const std::string& a : AMOUNTS)
            for (const std::string& p : AMOUNTS)
                for (const std::string& n : COUNTS)
                    for (const std::string& r : RATES) {
                        // Fewer combinations where two are blank: those never reach the schedule.
                        if (count == 2 && (a != p || n != COUNTS[0])) continue;
                        if (count == 1 && p != AMOUNTS[(&a - &AMOUNTS[0] + 1) % AMOUNTS.size()]) continue;
                        out.push_back({blanks & 1 ? "" : a, blanks & 2 ? "" : p, blanks & 4 ? "" : n,
                                       blanks & 8 ? "" : r});
                    }
    }
    return out;
}

bool shows(const std::string& screen, const char* text) { return screen.find(text) != std::string::npos; }

class EntryExtremesTest : public CalcScreenTest {};

TEST_F(EntryExtremesTest, EveryComputeGivesAResultOrDataInError) {
    int results = 0, errors = 0;
    for (int mode : {MODE_LOAN, MODE_SAVINGS}) {
        for (const Values& v : extreme_cases()) {
            SCOPED_TRACE((mode == MODE_LOAN ? "loan" : "savings") + std::string(" [") + v.principal + "] [" +
                         v.payment + "] [" + v.count + "] [" + v.rate + "]");
            SetUp();
            const std::vector<Seen> seen = run(mode, {type(keys_for(v)), press(KEY_F2)});
            ASSERT_GE(seen.size(), 3u);
            const std::string& after = seen[2].screen;
            const bool error = shows(after, "DATA IN ERROR"), result = shows(after, "[ Print: F8 ]");
            EXPECT_NE(error, result) << after;
            results += result;
            errors += error;
            TearDown();
        }
    }
    // Both outcomes occur: the extremes are not all refused, nor all taken.
    EXPECT_GT(results, 0);
    EXPECT_GT(errors, 0);
}

// Two values left blank in loan mode: nothing can be worked out, though the
// same loan with one blank is.
TEST_F(EntryExtremesTest, TwoBlankLoanValuesAreDataInError) {
    const Values full = {"10000.00", "888.49", "12", "12.00"};
    SetUp();
    const std::vector<Seen> one_blank = run(MODE_LOAN, {type(keys_for({"10000.00", "", "12", "12.00"})), press(KEY_F2)});
    ASSERT_GE(one_blank.size(), 3u);
    EXPECT_TRUE(shows(one_blank[2].screen, "888.49")) << one_blank[2].screen;
    TearDown();
    for (int first = 0; first < 4; ++first)
        for (int second = first + 1; second < 4; ++second) {
            Values v = full;
            std::string* parts[] = {&v.principal, &v.payment, &v.count, &v.rate};
            parts[first]->clear();
            parts[second]->clear();
            SCOPED_TRACE(std::to_string(first) + " and " + std::to_string(second) + " blank");
            SetUp();
            const std::vector<Seen> seen = run(MODE_LOAN, {type(keys_for(v)), press(KEY_F2)});
            ASSERT_GE(seen.size(), 3u);
            EXPECT_TRUE(shows(seen[2].screen, "DATA IN ERROR")) << seen[2].screen;
            TearDown();
        }
}

}  // namespace
