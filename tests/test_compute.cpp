#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calc/shared/busy_text.h"
#include "calc/screen/compute.h"
#include "calc/print/schedule_hooks.h"
#include "calc/shared/state.h"
#include "support/compute_request.h"
#include "textwin/numtext.h"

namespace {

std::string blanks(int n) { return std::string(n, ' '); }

// Takes the array by reference so that its size is known. All N - 1 characters are returned,
// padding included, which lets the tests check alignment; the last byte is the terminator.
template <std::size_t N>
std::string text_of(const char (&text)[N]) {
    return std::string(text, N - 1);
}

// Types into a field and leaves it, as the entry form does: the typed
// characters over underscores, then the numeric re-format.
template <std::size_t N>
void type_into(char (&text)[N], const std::string& typed, unsigned type) {
    // Leaves the terminator in the last byte alone. The typed text must not be longer than N - 1,
    // since the copy below has no check of its own.
    std::memset(text, '_', N - 1);
    std::memcpy(text, typed.data(), typed.size());
    // The re-format can change what was typed: "8" in the rate field becomes "  .0008". Tests that
    // need the raw characters to reach read_entry_texts() copy them into the field directly
    // instead.
    reformat_number(text, N - 1, type);
}

// The cents a shown amount stands for, read digit by digit (any width).
int64_t cents_shown(const char* text) {
    // Commas, points, blanks and signs are skipped, so "1,234.56" gives 123456. A field full of
    // asterisks gives 0, and a negative amount loses its sign.
    int64_t value = 0;
    for (; *text; ++text)
        if (*text >= '0' && *text <= '9') value = value * 10 + (*text - '0');
    return value;
}

constexpr unsigned AMOUNT = 0x3A;
constexpr unsigned COUNT = 0x18;
constexpr unsigned RATE = 0x1C;

// A null member is a field never visited, which keeps its start text; an empty string is a field
// entered and left blank, which still goes through the re-format. The tables below fill these
// members by position, so their order matters.
struct Typed {
    const char* principal = nullptr;
    const char* payment = nullptr;
    const char* escrow = nullptr;
    const char* count = nullptr;
    const char* rate = nullptr;
    const char* periods = nullptr;
    const char* from = nullptr;
    const char* thru = nullptr;
};

// The mode is 'L' for a loan and 'A' for savings. The reset has to come before the typing, so that
// it gives start texts to the unvisited fields without wiping the typed ones.
CalcState entered(int mode, const Typed& t) {
    CalcState s;
    calc_init(s, mode);
    reset_entries(s);
    if (t.principal) type_into(s.principal_text, t.principal, AMOUNT);
    if (t.payment) type_into(s.payment_text, t.payment, AMOUNT);
    if (t.escrow) type_into(s.escrow_text, t.escrow, AMOUNT);
    if (t.count) type_into(s.num_payments_text, t.count, COUNT);
    if (t.rate) type_into(s.rate_text, t.rate, RATE);
    if (t.periods) type_into(s.periods_per_year_text, t.periods, COUNT);
    if (t.from) type_into(s.from_text, t.from, COUNT);
    if (t.thru) type_into(s.thru_text, t.thru, COUNT);
    return s;
}

TEST(Compute, ReadEntryTextsAmountsRatesAndCounts) {
    const struct {
        const char* payment_text;
        int32_t payment;
    } payments[] = {
        {"12345         ", 12345}, {"123.45        ", 12345}, {"123.4567      ", 12345},
        {"______________", 0},     {"        123.45", 12345}, {"     -1,234.56", -123456},
    };
    for (const auto& c : payments) {
        SCOPED_TRACE(c.payment_text);
        CalcState s = entered('L', {});
        std::memcpy(s.payment_text, c.payment_text, 14);
        LoanTerms t;
        ASSERT_EQ(read_entry_texts(s, t), 0);
        EXPECT_EQ(t.payment, c.payment);
        EXPECT_EQ(t.escrow, 0);  // the start text of the escrow field
        EXPECT_EQ(t.net_payment, c.payment);
    }
}

TEST(Compute, ReadEntryTextsRateTypedWithoutPointIsFourDecimals) {
    const struct {
        const char* typed;
        std::string shown;
        double rate;
    } cases[] = {
        {"8", blanks(2) + ".0008", 0.0008},
        {"8.25", blanks(1) + "8.2500", 8.25},
        {"", blanks(2) + ".0000", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CalcState s = entered('L', {.rate = c.typed});
        EXPECT_EQ(text_of(s.rate_text), c.shown);
        LoanTerms t;
        read_entry_texts(s, t);
        EXPECT_DOUBLE_EQ(t.annual_rate, c.rate);
    }
    CalcState never_visited = entered('L', {});
    LoanTerms t;
    read_entry_texts(never_visited, t);
    EXPECT_EQ(t.annual_rate, 0.0);
}

TEST(Compute, ReadEntryTextsNetPaymentIsPaymentLessEscrow) {
    CalcState s = entered('L', {.payment = "105.00", .escrow = "5.00"});
    LoanTerms t;
    ASSERT_EQ(read_entry_texts(s, t), 0);
    EXPECT_EQ(t.payment, 10500);
    EXPECT_EQ(t.escrow, 500);
    EXPECT_EQ(t.net_payment, 10000);
}

TEST(Compute, ReadEntryTextsFallbacksAndFirstClamps) {
    const struct {
        int mode;
        const char *count, *periods, *from, *thru;
        int32_t periods_per_year, period_from, period_thru;
        const char *periods_text, *from_text, *thru_text;
    } cases[] = {
        {'L', "12", "0", "1", "12", 12, 1, 12, " 12", "  1", " 12"},
        {'L', "12", "-3", "0", "12", 12, 1, 12, " 12", "  1", " 12"},
        {'L', "360", "4", "400", "999", 4, 360, 360, "  4", "360", "360"},
        {'L', "", "12", "5", "999", 12, 5, 999, " 12", "  5", "999"},
        {'A', "12", "12", "20", "999", 12, 20, 999, " 12", " 20", "999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.count) + " " + c.from + " " + c.thru);
        CalcState s = entered(c.mode, {.count = c.count, .periods = c.periods, .from = c.from, .thru = c.thru});
        LoanTerms t;
        read_entry_texts(s, t);
        EXPECT_EQ(t.periods_per_year, c.periods_per_year);
        EXPECT_EQ(t.period_from, c.period_from);
        EXPECT_EQ(t.period_thru, c.period_thru);
        EXPECT_EQ(text_of(s.periods_per_year_text), c.periods_text);
        EXPECT_EQ(text_of(s.from_text), c.from_text);
        EXPECT_EQ(text_of(s.thru_text), c.thru_text);
    }
    // A field emptied before the compute reads as 0 too.
    CalcState emptied = entered('L', {});
    std::memcpy(emptied.periods_per_year_text, "   ", 3);
    LoanTerms t;
    read_entry_texts(emptied, t);
    EXPECT_EQ(t.periods_per_year, 12);
    EXPECT_EQ(text_of(emptied.periods_per_year_text), " 12");
}

TEST(Compute, ReadEntryTextsAmountsBeyondThirtyTwoBitsAreRefused) {
    const struct {
        const char *principal, *payment, *escrow;
        int result;
    } cases[] = {
        {"21474836.47", "", ".00", 0},
        {"21474836.48", "", ".00", 1},
        {"", "99999999999999", ".00", 1},
        {"", "", "-21474836.49", 1},
        {"", "-21474836.48", ".00", 0},
        {"", "21474836.47", "-.01", 1},  // the net payment does not fit
        {"", "-21474836.48", ".01", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.principal) + "|" + c.payment + "|" + c.escrow);
        CalcState s = entered('L', {});
        std::memcpy(s.principal_text, c.principal, std::strlen(c.principal));
        std::memcpy(s.payment_text, c.payment, std::strlen(c.payment));
        std::memset(s.escrow_text, ' ', 14);
        std::memcpy(s.escrow_text, c.escrow, std::strlen(c.escrow));
        LoanTerms t;
        EXPECT_EQ(read_entry_texts(s, t), c.result);
    }
}

// One set of entries with the field texts expected after the compute. An empty string in results
// means that this result is not compared.
struct ComputeCase {
    const char* name;
    int mode;
    Typed typed;
    std::string principal_text, payment_text, count_text, rate_text, from_text, thru_text;
    std::string results[5];  // interest, principal, balance, last payment, total
};

TEST(Compute, ComputeRequestTextsInResultsOut) {
    const ComputeCase cases[] = {
        {"payment computed, thru clamped",
         'L',
         {"100000.00", "", "", "360", "8.25", "12", "1", "999"},
         blanks(4) + "100,000.00", blanks(8) + "751.27", "360", blanks(1) + "8.2500", "  1", "360",
         {"", blanks(4) + "100,000.00", blanks(11) + ".00", "", ""}},
        {"payment with escrow",
         'L',
         {"10000.00", "", "15.00", "12", "12.00", "12", "1", "12"},
         blanks(5) + "10,000.00", blanks(8) + "903.49", " 12", "12.0000", "  1", " 12",
         {blanks(8) + "661.86", blanks(5) + "10,000.00", blanks(11) + ".00", blanks(8) + "903.47",
          blanks(5) + "10,841.86"}},
        {"range 4 to 6",
         'L',
         {"10000.00", "888.49", "", "12", "12.00", "12", "4", "6"},
         blanks(5) + "10,000.00", blanks(8) + "888.49", " 12", "12.0000", "  4", "  6",
         {blanks(8) + "203.87", blanks(6) + "2,461.60", blanks(6) + "5,149.20", blanks(8) + "888.47",
          blanks(5) + "10,661.86"}},
        {"rate computed",
         'L',
         {"10000.00", "888.49", "", "12", "", "12", "1", "999"},
         blanks(5) + "10,000.00", blanks(8) + "888.49", " 12", "12.0005", "  1", " 12",
         {"", blanks(5) + "10,000.00", blanks(11) + ".00", "", ""}},
        {"from above thru",
         'L',
         {"100000.00", "", "", "360", "8.25", "12", "50", "10"},
         blanks(4) + "100,000.00", blanks(8) + "751.27", "360", blanks(1) + "8.2500", " 50", " 50",
         {"", "", "", "", ""}},
        {"savings with a fee",
         'A',
         {"1000.00", "105.00", "5.00", "12", "6.00", "12", "1", "999"},
         blanks(6) + "1,000.00", blanks(8) + "105.00", " 12", blanks(1) + "6.0000", "  1", " 12",
         {blanks(9) + "95.23", blanks(6) + "1,200.00", blanks(6) + "2,295.23", blanks(6) + "2,161.89",
          blanks(6) + "2,295.23"}},
    };
    for (const ComputeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CalcState s = entered(c.mode, c.typed);
        ASSERT_EQ(compute_request(s, false), 0);
        EXPECT_EQ(text_of(s.principal_text), c.principal_text);
        EXPECT_EQ(text_of(s.payment_text), c.payment_text);
        EXPECT_EQ(text_of(s.num_payments_text), c.count_text);
        EXPECT_EQ(text_of(s.rate_text), c.rate_text);
        EXPECT_EQ(text_of(s.from_text), c.from_text);
        EXPECT_EQ(text_of(s.thru_text), c.thru_text);
        const std::string results[5] = {text_of(s.range_interest_text), text_of(s.range_principal_text),
                                        text_of(s.range_balance_text), text_of(s.last_payment_text),
                                        text_of(s.total_payments_text)};
        for (int k = 0; k < 5; ++k) {
            if (c.results[k].empty()) continue;
            EXPECT_EQ(results[k], c.results[k]) << "result " << k + 1;
        }
        EXPECT_EQ(s.terms.net_payment, s.terms.payment - s.terms.escrow);
        EXPECT_GE(s.terms.period_from, 1);
        EXPECT_LE(s.terms.period_from, s.terms.period_thru);
        EXPECT_LE(s.terms.period_thru, s.terms.num_payments);
    }
}

// The screen shows its busy text around the solver, failing or not.
TEST(Compute, ComputeRequestShowsTheSolversBusyText) {
    static std::vector<std::string> shown;
    calc_busy_text = [](const char* text) { shown.push_back(text); };
    for (const Typed& typed : {Typed{"10000.00", "", "", "12", "12.00", "12", "1", "12"},
                               Typed{"10000.00", "", "", "12", "", "12", "1", "12"}}) {
        shown.clear();
        CalcState s = entered('L', typed);
        LoanTerms t;
        prepare_compute(s, t);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), "Computing Unknowns...");
    }
    calc_busy_text = nullptr;
}

TEST(Compute, ComputeRequestFailureKeepsWhatWasTyped) {
    const Typed failing[] = {
        {"10000.00", "", "", "12", "", "12", "1", "12"},          // two values missing
        {"21474836.48", "", "", "12", "12.00", "12", "1", "12"},  // too large to hold
        {"10000.00", "", "", "12", "100.5", "12", "1", "12"},     // a rate its field cannot show
        {"10000.00", "", "", "12", "500000.", "12", "1", "12"},   // and beyond 32 bits scaled
        {"", "100.00", "150.00", "12", "12.00", "12", "1", "12"}, // escrow above the payment
        {"20000000.00", ".03", "", "", ".0001", "999", "1", "1"}, // over 32767 payments
    };
    for (const Typed& typed : failing) {
        SCOPED_TRACE(typed.principal + std::string("|") + typed.rate);
        CalcState s = entered('L', typed);
        const std::string principal = text_of(s.principal_text), payment = text_of(s.payment_text);
        const std::string rate = text_of(s.rate_text);
        EXPECT_EQ(compute_request(s, false), 1);
        EXPECT_EQ(text_of(s.principal_text), principal);
        EXPECT_EQ(text_of(s.payment_text), payment);
        EXPECT_EQ(text_of(s.rate_text), rate);
    }
    // The rate is kept exactly as typed rather than cut to its last digits.
    EXPECT_EQ(text_of(entered('L', {.rate = "100.5"}).rate_text), "100.5__");
}

TEST(Compute, ComputeRequestSavingsWithoutPaymentsShowsTheStartingBalance) {
    CalcState s = entered('A', {"1000.00", "100.00", "", "12", "6.00", "12", "1", "999"});
    ASSERT_EQ(compute_request(s, false), 0);
    ASSERT_EQ(text_of(s.range_balance_text), blanks(6) + "2,295.23");
    type_into(s.num_payments_text, "0", COUNT);
    ASSERT_EQ(compute_request(s, false), 0);
    EXPECT_EQ(text_of(s.range_balance_text), blanks(6) + "1,000.00");
    EXPECT_EQ(text_of(s.total_payments_text), blanks(6) + "1,000.00");
}

TEST(Compute, ComputeRequestLargestAmountStillComputes) {
    CalcState s = entered('L', {"21474836.47", "", "", "360", "8.25", "12", "1", "999"});
    ASSERT_EQ(compute_request(s, false), 0);
    EXPECT_EQ(text_of(s.principal_text), blanks(1) + "21,474,836.47");
    EXPECT_EQ(s.results.range_principal, 2147483647);
}

// Sums beyond the 32-bit money range are carried exactly: shown in full
// while their digits fit the field, as asterisks beyond, never wrapped.
TEST(Compute, ComputeRequestWideResultsShowInFullWhereTheyFit) {
    const std::string stars(14, '*');
    CalcState largest = entered('L', {"21474836.47", "", "", "360", "7.5", "12", "1", "999"});
    ASSERT_EQ(compute_request(largest, false), 0);
    EXPECT_EQ(text_of(largest.total_payments_text), blanks(1) + "54,055,864.31");
    EXPECT_EQ(largest.results.total_payments, 5405586431);

    CalcState loan = entered('L', {"20000000.00", "", "", "360", "12.00", "12", "1", "999"});
    ASSERT_EQ(compute_request(loan, false), 0);
    EXPECT_GT(loan.results.total_payments, int64_t{INT32_MAX});
    EXPECT_EQ(text_of(loan.range_principal_text), blanks(1) + "20,000,000.00");
    // Interest and total both shown in full, and they agree with each other.
    EXPECT_EQ(cents_shown(loan.total_payments_text), cents_shown(loan.range_interest_text) + 2000000000);
    EXPECT_EQ(cents_shown(loan.total_payments_text), loan.results.total_payments);

    CalcState saved = entered('A', {"20000000.00", "20000000.00", "", "360", "12.00", "12", "1", "999"});
    ASSERT_EQ(compute_request(saved, false), 0);
    EXPECT_EQ(text_of(saved.range_principal_text), stars);  // 7,200,000,000.00 needs 16
    EXPECT_EQ(text_of(saved.range_balance_text), stars);
    EXPECT_EQ(text_of(saved.last_payment_text), stars);
    EXPECT_EQ(text_of(saved.total_payments_text), stars);
}

// A cancelled print set-up still shows the results of the entries on the
// screen, never those of an earlier compute.
TEST(Compute, ComputeRequestCancelledPrintStillComputesTheResults) {
    CalcState s = entered('L', {"10000.00", "", "", "12", "12.00", "12", "1", "12"});
    std::memcpy(s.last_payment_text, "  earlier text", 14);
    s.results.last_payment = 4242;
    static int lines = 0;
    ScheduleHooks hooks;
    hooks.begin_print = [](CalcState&) { return false; };
    hooks.print_row = [](const ScheduleRow&, const LoanResults&) { return ++lines > 0; };
    EXPECT_EQ(compute_request(s, true, hooks), 0);
    EXPECT_EQ(text_of(s.payment_text), blanks(8) + "888.49");
    EXPECT_EQ(text_of(s.last_payment_text), blanks(8) + "888.47");
    EXPECT_EQ(text_of(s.total_payments_text), blanks(5) + "10,661.86");
    EXPECT_EQ(lines, 0);
}

TEST(Compute, ComputeRequestEveryComputeStartsTheDivisorAfresh) {
    CalcState s = entered('L', {"10000.00", "", "", "12", "12.00", "12", "1", "12"});
    s.type_code[0] = '7';
    LoanResults w;
    ASSERT_EQ(compute_request(s, false), 0);
    const std::string first = text_of(s.range_interest_text);
    ASSERT_EQ(compute_request(s, false, schedule_hooks, &w), 0);
    EXPECT_EQ(w.period_number_sum, 78);
    EXPECT_EQ(text_of(s.range_interest_text), first);
    EXPECT_EQ(first, blanks(8) + "661.86");
}

// 1,000.00 at 12 % with a payment of 300.00 and 12 payments typed, worked
// by hand (1 % a month, each interest to the cent): 10.00 -> 710.00; 7.10 ->
// 417.10; 4.17 -> 121.27; then 121.27 + 1.21 = 122.48 ends the loan in
// period 4, interest 22.48. Rule of 78's spreads the 22.48 over the 4
// periods, 4/10 to 1/10 of it: 8.99, 6.74, 4.50, 2.25, balances 708.99,
// 415.73, 120.23. The 4 payments made are written back, the range cut to
// them; computed again the texts stay as they are.
TEST(Compute, ComputeRequestLargerPaymentWritesThePaymentsMadeBack) {
    const struct {
        const char* name;
        char type;
        const char *from, *thru;
        std::string from_text, results[5];  // interest, principal, balance, last payment, total
    } cases[] = {
        {"standard, 1 to 999", 'S', "1", "999", "  1",
         {blanks(9) + "22.48", blanks(6) + "1,000.00", blanks(11) + ".00", blanks(8) + "122.48",
          blanks(6) + "1,022.48"}},
        {"standard, 3 to 10", 'S', "3", "10", "  3",
         {blanks(10) + "5.38", blanks(8) + "417.10", blanks(11) + ".00", blanks(8) + "122.48",
          blanks(6) + "1,022.48"}},
        {"Rule of 78's, 1 to 999", '7', "1", "999", "  1",
         {blanks(9) + "22.48", blanks(6) + "1,000.00", blanks(11) + ".00", blanks(8) + "122.48",
          blanks(6) + "1,022.48"}},
        {"Rule of 78's, 3 to 10", '7', "3", "10", "  3",
         {blanks(10) + "6.75", blanks(8) + "415.73", blanks(11) + ".00", blanks(8) + "122.48",
          blanks(6) + "1,022.48"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalcState s = entered('L', {"1000.00", "300.00", "", "12", "12.00", "12", c.from, c.thru});
        s.type_code[0] = c.type;
        for (int pass = 1; pass <= 2; ++pass) {
            SCOPED_TRACE(pass);
            ASSERT_EQ(compute_request(s, false), 0);
            EXPECT_EQ(text_of(s.num_payments_text), "  4");
            EXPECT_EQ(text_of(s.from_text), c.from_text);
            EXPECT_EQ(text_of(s.thru_text), "  4");
            EXPECT_EQ(text_of(s.payment_text), blanks(8) + "300.00");
            const std::string results[5] = {text_of(s.range_interest_text), text_of(s.range_principal_text),
                                            text_of(s.range_balance_text), text_of(s.last_payment_text),
                                            text_of(s.total_payments_text)};
            for (int k = 0; k < 5; ++k) EXPECT_EQ(results[k], c.results[k]) << "result " << k + 1;
        }
    }
}

// Values that would take figures below zero admit no answer: a loan payment
// that its escrow takes whole, a savings fee above the deposit, a negative
// deposit. A fee equal to the deposit leaves the interest alone: 1,000.00
// at 6 % (0.5 % a month, each interest to the cent) earns 5.00, 5.03, 5.05,
// 5.08, 5.10, 5.13, 5.15, 5.18, 5.20, 5.23, 5.26, 5.28 = 61.69.
TEST(Compute, ComputeRequestValuesThatWouldGoBelowZeroAreDataInError) {
    const struct {
        int mode;
        Typed typed;
    } refused[] = {
        {'L', {"1000.00", "10.00", "20.00", "12", "12.00", "12", "1", "999"}},
        {'L', {"1000.00", "20.00", "20.00", "12", "12.00", "12", "1", "999"}},
        {'A', {"1000.00", "10.00", "20.00", "12", "6.00", "12", "1", "999"}},
        {'A', {"1000.00", "-5.00", "", "12", "6.00", "12", "1", "999"}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.mode)) + " " + c.typed.payment + " less " + c.typed.escrow);
        CalcState s = entered(c.mode, c.typed);
        const std::string count = text_of(s.num_payments_text);
        EXPECT_EQ(compute_request(s, false), 1);
        EXPECT_EQ(text_of(s.num_payments_text), count);
    }
    CalcState even = entered('A', {"1000.00", "10.00", "10.00", "12", "6.00", "12", "1", "999"});
    ASSERT_EQ(compute_request(even, false), 0);
    EXPECT_EQ(text_of(even.range_interest_text), blanks(9) + "61.69");
    EXPECT_EQ(text_of(even.range_principal_text), blanks(11) + ".00");
    EXPECT_EQ(text_of(even.total_payments_text), blanks(6) + "1,061.69");
}

}  // namespace
