// The calculator's help text as shipped: every topic fits its page, every
// link has a target and every topic can be reached from the index.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "helpview/help_text.h"
#include "helpview/page.h"
#include "support/screen_fixture.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

std::string shipped() {
    std::ifstream in(HELP_SOURCE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string code_text(const TopicCode& c) { return std::string(reinterpret_cast<const char*>(c.c), CODE_SIZE); }

// Each topic header of the text with its code, in order.
std::vector<std::string> topic_codes(const std::string& text) {
    std::vector<std::string> codes;
    bool topics = false;
    for (std::size_t at = text.find("\n@"); at != std::string::npos; at = text.find("\n@", at + 1)) {
        if (text[at + 2] == '+' && !topics) continue;
        topics = true;
        codes.push_back(text.substr(at + 2, 3));
    }
    return codes;
}

class HelpTextTest : public ScreenTest {};

TEST_F(HelpTextTest, EveryLineIsShownWhole) {
    const std::string text = shipped();
    ASSERT_FALSE(text.empty()) << HELP_SOURCE;
    EXPECT_LE(text.size(), 65535u);
    int line = 1;
    std::size_t visible = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        if (b == '\n') {
            EXPECT_LE(visible, 78u) << "line " << line;
            visible = 0;
            ++line;
            continue;
        }
        ASSERT_TRUE(b >= 32 && b < 127) << "line " << line << ": byte " << int(b);
        if (b == '~' && i + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[i + 1]))) {
            ++i;
            continue;
        }
        EXPECT_NE(b, '~') << "line " << line << ": a marker without a letter";
        ++visible;
    }
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(HelpTextTest, EveryTopicIsOnePageWhoseLinksAllLeadSomewhere) {
    const std::string text = shipped();
    HelpText t{reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size())};
    WNREC* w = wnopen2(78, 23, 2, 1, 1, "");
    std::map<std::string, std::set<std::string>> links;
    for (const std::string& code : topic_codes(text)) {
        SCOPED_TRACE(code);
        Topic topic{};
        ASSERT_TRUE(find_topic(t, code_of(code.c_str()), &topic));
        EXPECT_EQ(code, code_text(upper_code(code_of(code.c_str())))) << "reachable by links only in capitals";
        EXPECT_EQ(header_holds_ret(t, topic), code != "NDX");
        char buffer[250];
        PageLinks page_links{};
        links_init(&page_links, buffer, sizeof buffer);
        Page page{&t, &topic, false, '~', 78, 23, CLR_HELP_TEXT, &page_links};
        EXPECT_EQ(draw_page(&page, topic.start), topic.end) << "longer than a page";
        EXPECT_LT(page_links.used, static_cast<int>(sizeof buffer)) << "link labels cut at the link buffer";
        int targets = 0;
        while (link_target(t, topic, targets + 1).c[0]) ++targets;
        EXPECT_EQ(page_links.bar.count, targets);
        EXPECT_EQ(page_links.bar.current, 1);
        for (int k = 1; k <= targets; ++k) {
            std::string target = code_text(link_target(t, topic, k));
            Topic found{};
            EXPECT_TRUE(target == "RET" || find_topic(t, code_of(target.c_str()), &found)) << target;
            links[code].insert(target);
        }
    }
    wnclose(w, nullptr);
    std::set<std::string> reached = {"NDX"};
    for (std::vector<std::string> todo = {"NDX"}; !todo.empty();) {
        std::string at = todo.back();
        todo.pop_back();
        for (const std::string& next : links[at])
            if (next != "RET" && reached.insert(next).second) todo.push_back(next);
    }
    for (const std::string& code : topic_codes(text)) EXPECT_TRUE(reached.count(code)) << code << " unreachable";
}

TEST_F(HelpTextTest, SearchWordsNameTopics) {
    const std::string text = shipped();
    HelpText t{reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size())};
    for (const char* word : {"Index", "Loan", "Savings", "Print", "Keys", "Mouse", "Messages", "Rule"}) {
        SCOPED_TRACE(word);
        TopicCode code{};
        ASSERT_TRUE(search_word(t, word, &code));
        Topic topic{};
        EXPECT_TRUE(find_topic(t, code, &topic));
    }
}

}  // namespace
