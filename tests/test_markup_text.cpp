// Texts for markup: escaped for XML and HTML, control characters that XML
// does not allow as spaces; figures with their thousands grouped.
#include <gtest/gtest.h>

#include "chart/markup_text.h"

TEST(MarkupText, EscapesAndGroupsFigures) {
    const struct {
        const char* in;
        const char* escaped;
    } escapes[] = {
        {"Loan & <Co> \"a\" 'b'", "Loan &amp; &lt;Co&gt; &quot;a&quot; &#39;b&#39;"},
        {"tab\there\nline", "tab\there\nline"},
        {"bell\a esc\x1b", "bell  esc "},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"", ""},
    };
    for (const auto& e : escapes) EXPECT_EQ(markup_escape(e.in), e.escaped) << e.in;
    const struct {
        const char* plain;
        const char* grouped;
    } figures[] = {
        {"0.00", "0.00"},           {"999.99", "999.99"},       {"1000.00", "1,000.00"},
        {"250000.00", "250,000.00"}, {"-1234567.89", "-1,234,567.89"}, {"90071992547409.91", "90,071,992,547,409.91"},
        {"123456", "123,456"},      {"-100", "-100"},
    };
    for (const auto& f : figures) EXPECT_EQ(grouped(f.plain), f.grouped) << f.plain;
}
