#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "textwin/numtext.h"
#include "support/temp_dir.h"

namespace {

std::string blanks(int n) { return std::string(n, ' '); }

struct LongCase {
    int32_t value;
    int width;
    unsigned flags;
    std::string expected;
};

TEST(NumText, FormatLongEdgeCases) {
    const LongCase cases[] = {
        {0, 14, 0x32, blanks(11) + ".00"},
        {123456, 14, 0x32, blanks(6) + "1,234.56"},
        {-123456, 14, 0x32, blanks(5) + "-1,234.56"},
        {2147483647, 14, 0x32, blanks(1) + "21,474,836.47"},
        {66, 3, 0x10, blanks(1) + "66"},
        {0, 3, 0x10, blanks(2) + "0"},
        {1000, 3, 0x10, blanks(2) + "0"},
        {-2147483647 - 1, 14, 0x32, "-21,474,836.48"},
        {5, 14, 0x32, blanks(11) + ".05"},
        {-5, 14, 0x32, blanks(10) + "-.05"},
        {100000000, 14, 0x32, blanks(2) + "1,000,000.00"},
        {123456, 8, 0x02, "01234.56"},
        {123456, 10, 0x20, "00,123,456"},
        {7, 2, 0, "07"},
        {-7, 4, 0, "-007"},
        {12345, 7, 0x14, blanks(1) + "1.2345"},
        {1234567, 14, 0x3A, blanks(5) + "12,345.67"},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value) + " width " + std::to_string(c.width));
        EXPECT_EQ(std::string(format_long(c.value, c.width, c.flags)), c.expected);
    }
}

TEST(NumText, FormatLongIntoWritesExactlyWidthWithoutTerminator) {
    char dest[8];
    std::memset(dest, 'x', sizeof dest);
    EXPECT_EQ(format_into(dest, 66, 3, 0x10), dest);
    EXPECT_EQ(std::string(dest, sizeof dest), " 66xxxxx");
}

TEST(NumText, FormatLongSharedBufferIsOverwrittenByNextCall) {
    const char* first = format_long(1, 3, 0);
    format_long(2, 3, 0);
    EXPECT_STREQ(first, "002");
}

struct RealCase {
    double value;
    int width;
    int decimals;
    std::string expected;
};

TEST(NumText, FormatRealEdgeCases) {
    const RealCase cases[] = {
        {8.25, 7, 4, blanks(1) + "8.2500"},
        {12.5, 7, 4, "12.5000"},
        {100.0, 7, 4, std::string(7, '*')},  // its leading 1 would be lost
        {99.99994, 7, 4, "99.9999"},
        {99.99995, 7, 4, std::string(7, '*')},
        {12.000451, 7, 4, "12.0005"},
        {0.0008, 7, 4, blanks(2) + ".0008"},
        {0.0, 7, 4, blanks(2) + ".0000"},
        {2.5, 3, 0, blanks(2) + "3"},
        {-2.5, 3, 0, blanks(1) + "-3"},
        {0.00005, 7, 4, blanks(2) + ".0001"},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        EXPECT_EQ(std::string(format_real(c.value, c.width, c.decimals)), c.expected);
    }
}

TEST(NumText, FormatRealBeyondThirtyTwoBitsShowsOverflowSign) {
    EXPECT_STREQ(format_real(9999999.0, 7, 4), "*******");
    EXPECT_STREQ(format_real(-1e300, 7, 4), "*******");
    EXPECT_STREQ(format_real(std::numeric_limits<double>::quiet_NaN(), 5, 2), "*****");
    EXPECT_EQ(std::string(format_real(214748.3647, 14, 4)), blanks(3) + "214748.3647");
    EXPECT_EQ(std::string(format_real(214748.3648, 14, 4)), std::string(14, '*'));
}

struct WideCase {
    int64_t value;
    int width;
    unsigned flags;
    std::string expected;
};

TEST(NumText, FormatWideFitsAsUsualElseAsterisks) {
    const WideCase cases[] = {
        {123456, 14, 0x32, blanks(6) + "1,234.56"},
        {2147483647, 14, 0x32, blanks(1) + "21,474,836.47"},
        {-2147483648LL, 14, 0x32, "-21,474,836.48"},
        // Beyond 32 bits, but the digits fit the field: shown in full.
        {2147483648LL, 14, 0x32, blanks(1) + "21,474,836.48"},
        {-2147483649LL, 14, 0x32, "-21,474,836.49"},
        {5405586431LL, 14, 0x32, blanks(1) + "54,055,864.31"},
        {99999999999LL, 14, 0x32, "999,999,999.99"},
        {100000000000LL, 14, 0x32, std::string(14, '*')},
        {-9999999999LL, 14, 0x32, "-99,999,999.99"},
        {-10000000000LL, 14, 0x32, std::string(14, '*')},
        {INT64_MIN, 14, 0x32, std::string(14, '*')},
        {INT64_MIN, 19, 0x00, std::string(19, '*')},
        {INT64_MAX, 19, 0x00, "9223372036854775807"},
        {2000000000000LL, 14, 0x32, std::string(14, '*')},
        {999, 3, 0x10, "999"},
        {1000, 3, 0x10, "***"},
        {0, 3, 0x10, blanks(2) + "0"},
        {-99, 3, 0x10, "-99"},
        {-100, 3, 0x10, "***"},
        {0, 14, 0x32, blanks(11) + ".00"},
    };
    for (const WideCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        EXPECT_EQ(std::string(format_wide(c.value, c.width, c.flags)), c.expected);
    }
}

struct ParseCase {
    std::string text;
    int length;
    int decimals;
    int32_t expected;
    bool overflow;
};

TEST(NumText, ParseAmountEdgeCases) {
    const ParseCase cases[] = {
        {"1,234.5", 0, 2, 123450, false},
        {"12.345.6", 0, 2, 1234, false},
        {"-5", 0, 2, -5, false},
        {std::string(14, '_'), 14, 2, 0, false},
        {"8", 0, 4, 8, false},
        {"12345", 0, 2, 12345, false},
        {"123.45", 0, 2, 12345, false},
        {"123.4567", 0, 2, 12345, false},
        {"           .00", 14, 2, 0, false},
        {"  1,234.56    ", 14, 2, 123456, false},
        {"5-", 0, 2, -5, false},
        {"12", 1, 0, 1, false},
        {".", 0, 3, 0, false},
        {"21,474,836.47", 0, 2, 2147483647, false},
        {"-21,474,836.48", 0, 2, -2147483647 - 1, false},
        {"21,474,836.48", 0, 2, 2147483647, true},
        {"-21,474,836.49", 0, 2, -2147483647 - 1, true},
        {"99999999999999", 14, 2, 2147483647, true},
        {"99999999.", 0, 2, 2147483647, true},
        {"999999999999999999999999", 0, 0, 2147483647, true},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        bool overflow = !c.overflow;
        EXPECT_EQ(parse_amount(c.text.c_str(), c.length, c.decimals, &overflow), c.expected);
        EXPECT_EQ(overflow, c.overflow);
    }
}

TEST(NumText, ParseAmountReadsBackWhatFormatWrote) {
    const int32_t values[] = {0, 1, -1, 99, 100000, -123456, 2147483647, -2147483647 - 1};
    for (int32_t v : values) {
        SCOPED_TRACE(v);
        EXPECT_EQ(parse_amount(format_long(v, 14, 0x32), 14, 2), v);
    }
}

struct ReformatCase {
    std::string text;
    unsigned type;
    std::string expected;
    bool done;
};

TEST(NumText, ReformatNumberAsAFieldIsLeft) {
    const ReformatCase cases[] = {
        {"8______", 0x1C, blanks(2) + ".0008", true},
        {"8.25___", 0x1C, blanks(1) + "8.2500", true},
        {"_______", 0x1C, blanks(2) + ".0000", true},
        {"12345_________", 0x3A, blanks(8) + "123.45", true},
        {"123.4567______", 0x3A, blanks(8) + "123.45", true},
        {"______________", 0x3A, blanks(11) + ".00", true},
        {"100000.00_____", 0x3A, blanks(4) + "100,000.00", true},
        {"___", 0x18, blanks(2) + "0", true},
        {"360", 0x18, "360", true},
        {"21474836.47___", 0x3A, blanks(1) + "21,474,836.47", true},
        {"21474836.48___", 0x3A, "21474836.48___", false},
        {"99999999999999", 0x3A, "99999999999999", false},
        // A rate of 100 % or more would lose its first digit: kept as typed.
        {"99.9999", 0x1C, "99.9999", true},
        {"100.5__", 0x1C, "100.5__", false},
        {"500000.", 0x1C, "500000.", false},
        // Fields wider than any formatted number: every column is rewritten.
        {"__________________12", 0x18, blanks(18) + "12", true},
        {"1234.5__________________", 0x3A, blanks(16) + "1,234.50", true},
    };
    for (const ReformatCase& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        std::string work = c.text;
        EXPECT_EQ(number_reformats(work.data(), static_cast<int>(work.size()), c.type), c.done);
        reformat_number(work.data(), static_cast<int>(work.size()), c.type);
        EXPECT_EQ(work, c.expected);
    }
}

struct EditCase {
    std::string text;
    int arg;
    std::string expected;
};

using EditFn = char* (*)(char*, int);

void run_edits(EditFn edit, const EditCase* begin, const EditCase* end) {
    for (const EditCase* c = begin; c != end; ++c) {
        SCOPED_TRACE("text \"" + c->text + "\"");
        std::string work = c->text;
        EXPECT_EQ(edit(work.data(), c->arg), work.data());
        EXPECT_EQ(work, c->expected);
    }
}

TEST(NumText, DecimalIntegerLeadingBlanksSignDigitsSixteenBits) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"360", 360}, {"  1", 1}, {" -5", -5}, {"+7", 7}, {"12x4", 12}, {"___", 0}, {"   ", 0}, {"", 0},
        {"32767", 32767}, {"32768", -32768}, {"65535", -1}, {"70000", 4464}, {"-70000", -4464},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decimal_integer(c.text), c.value);
    }
}

TEST(NumText, DecimalRealSignFractionExponent) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {" 8.2500", 8.25}, {"  .0008", 0.0008}, {"12", 12.0}, {"-3.5", -3.5}, {"+7.25", 7.25},
        {"1e2", 100.0}, {"2.5E-1", 0.25}, {"1e", 1.0}, {"100.5__", 100.5}, {"_______", 0.0},
        {"       ", 0.0}, {"", 0.0}, {"-", 0.0}, {".", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(decimal_real(c.text), c.value);
    }
    EXPECT_EQ(decimal_real("1e400"), HUGE_VAL);
    EXPECT_FALSE(real_fits(decimal_real("1e400"), 7, 4));
}

// Under a locale whose decimal character is a comma the standard conversion
// stops at the point; the rate must read the same there.
TEST(NumText, DecimalRealSameUnderACommaLocale) {
    TempDir dir;
    const std::string make = "localedef -i de_DE -f UTF-8 '" + dir.file("de_DE.UTF-8") + "' >/dev/null 2>&1";
    std::system(make.c_str());
    setenv("LOCPATH", dir.path.c_str(), 1);
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "localedef (package locales) is needed";
    const double by_locale = std::strtod("8.25", nullptr);
    const double ours = decimal_real(" 8.2500");
    std::setlocale(LC_NUMERIC, before.c_str());
    unsetenv("LOCPATH");
    EXPECT_EQ(by_locale, 8.0);  // the locale really is in force
    EXPECT_EQ(ours, 8.25);
}

TEST(NumText, InsertThousandsSeparatorsCostLeadingCharacters) {
    const EditCase cases[] = {
        {"0001234567", 0, "01,234,567"},
        {"0000123456.78", 10, "00,123,456.78"},
        {"-00001234", 0, "-,001,234"},
        {"12", 0, "12"},
        {"ab1234", 0, "b1,234"},
        {"-1234", 0, "-,234"},
    };
    run_edits(insert_thousands, std::begin(cases), std::end(cases));
}

TEST(NumText, BlankLeadingZerosStopsAtFirstOtherCharacter) {
    const EditCase cases[] = {
        {"000,001,234.56", 13, "      1,234.56"},
        {"-00,001,234.56", 13, "     -1,234.56"},
        {"000", 2, "  0"},
        {"0000", 0, "    "},
        {"12", 0, "12"},
        {"0.5", 0, " .5"},
        {"  -0", 0, "   -"},
    };
    run_edits(blank_leading_zeros, std::begin(cases), std::end(cases));
}

TEST(NumText, JustifyLeftRightCentre) {
    const EditCase left[] = {{"  ab ", 0, "ab   "}, {"ab", 0, "ab"}, {"     ", 0, "     "}, {" a b", 0, "a b "}};
    const EditCase right[] = {{" ab  ", 0, "   ab"}, {"ab", 0, "ab"}, {"   ", 0, "   "}, {"a b ", 0, " a b"}};
    const EditCase centre[] = {
        {"ab   ", 0, "  ab "}, {"   ab", 0, "  ab "}, {"abc  ", 0, " abc "}, {"    ", 0, "    "},
        {"a    x", 3, " a   x"},
        {"a", 0, "a"}, {"ab    ", 0, "  ab  "},
    };
    run_edits(justify_left, std::begin(left), std::end(left));
    run_edits(justify_right, std::begin(right), std::end(right));
    run_edits(justify_center, std::begin(centre), std::end(centre));
}

TEST(NumText, JustifyWritesNoTerminatorAndKeepsTheRest) {
    char text[] = "  ab|tail";
    justify_left(text, 4);
    EXPECT_STREQ(text, "ab  |tail");
}

TEST(NumText, DateTextAllNineStyles) {
    const unsigned char date[4] = {20, 7, 3, 9};
    const std::string expected[] = {
        "03200709", "03/09/2007", "03/09/07", "03/2007", "03/07", "03/09",
        "Mar 09", "Mar/09/2007", "Mar 09, 2007",
    };
    for (int style = 1; style <= 9; ++style) {
        SCOPED_TRACE(style);
        EXPECT_EQ(std::string(date_text(date, style)), expected[style - 1]);
    }
}

TEST(NumText, DateTextMonthNamesAndOtherStyles) {
    const unsigned char december[4] = {19, 99, 12, 31};
    EXPECT_STREQ(date_text(december, 9), "Dec 31, 1999");
    const unsigned char january[4] = {21, 0, 1, 1};
    EXPECT_STREQ(date_text(january, 7), "Jan 01");
    const char* raw = date_text(december, 0);
    EXPECT_EQ(std::memcmp(raw, december, 4), 0);
    EXPECT_EQ(raw[4], '\0');
}

TEST(NumText, DateTextBufferIsClearedBetweenCalls) {
    const unsigned char date[4] = {20, 24, 6, 15};
    date_text(date, 9);
    EXPECT_STREQ(date_text(date, 5), "06/24");
}

}  // namespace
