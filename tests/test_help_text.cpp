// The calculator's help text as shipped: every topic fits its page, every
// link has a target, every topic can be reached from the index, and the
// topic names it says the reader takes on its command line open those
// topics.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "helpview/help_text.h"
#include "helpview/page.h"
#include "support/pty_program.h"
#include "support/screen_fixture.h"
#include "support/viewer_fixture.h"
#include "textwin/input.h"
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

// The reader on the shipped text; it also opens topics by the names users give.
class HelpTextTest : public ViewerTest {
protected:
    // The first row of the page the start argument opens; "" when the
    // reader closes at once.
    std::string opened_by(const std::string& start) {
        view(shipped(), start.c_str(), {KEY_ESC});
        if (shots.empty()) {
            script.clear();
            return "";
        }
        std::string row = shots[0].row(1);
        return row.erase(row.find_last_not_of(' ') + 1);
    }
    std::string opened_by(const TopicCode& code) { return opened_by(code_text(code)); }

    struct IndexLink {
        std::string name;   // the label without its blanks
        TopicCode target;
    };
    // The links of the index page, each with the topic it leads to.
    static std::vector<IndexLink> index_links() {
        const std::string text = shipped();
        HelpText t{reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size())};
        Topic index{};
        EXPECT_TRUE(find_topic(t, code_of("NDX"), &index));
        WNREC* w = wnopen2(78, 23, 2, 1, 1, "");
        char buffer[250];
        PageLinks links{};
        links_init(&links, buffer, sizeof buffer);
        Page page{&t, &index, false, '~', 78, 23, CLR_HELP_TEXT, &links};
        draw_page(&page, index.start);
        wnclose(w, nullptr);
        std::vector<IndexLink> out;
        for (int k = 0; k < links.bar.count; ++k) {
            std::string name = links.labels[k];
            name.erase(0, name.find_first_not_of(' '));
            name.erase(name.find_last_not_of(' ') + 1);
            out.push_back({name, link_target(t, index, k + 1)});
        }
        return out;
    }
};

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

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

// A topic is named as the index shows it, in small letters, or by the
// beginning of that (its first word here).
TEST_F(HelpTextTest, EveryIndexNameOpensItsTopic) {
    const std::vector<IndexLink> links = index_links();
    ASSERT_GE(links.size(), 15u);
    for (const IndexLink& link : links) {
        const std::string heading = opened_by(link.target);
        ASSERT_NE(heading, "") << code_text(link.target);
        const std::string first_word = link.name.substr(0, link.name.find(' '));
        for (const std::string& name : {link.name, lower(link.name), first_word, lower(first_word)}) {
            EXPECT_EQ(opened_by(name), heading) << "HLPVIEW AMORTA.HLX '" << name << "'";
        }
    }
}

// Each "HLPVIEW AMORTA.HLX name" the text gives opens the topic of the
// index whose name begins with it.
TEST_F(HelpTextTest, EveryCommandLineTheHelpGivesOpensItsTopic) {
    const std::string text = shipped();
    const std::regex example(R"(HLPVIEW\s+AMORTA\.HLX\s+("[^"]+"|[^\s,.;:]+))");
    const std::vector<IndexLink> links = index_links();
    int examples = 0;
    for (std::sregex_iterator m(text.begin(), text.end(), example), end; m != end; ++m, ++examples) {
        std::string name = (*m)[1];
        if (name.front() == '"') name = name.substr(1, name.size() - 2);
        SCOPED_TRACE(name);
        const IndexLink* named = nullptr;
        for (const IndexLink& link : links)
            if (!named && lower(link.name).rfind(lower(name), 0) == 0) named = &link;
        ASSERT_NE(named, nullptr) << "no topic of the index is called that";
        EXPECT_EQ(opened_by(name), opened_by(named->target));
    }
    EXPECT_GE(examples, 3);
}

#if defined(HLPVIEW_EXE) && defined(HELP_FILE)
// The same through the reader itself, on the help file the build packed.
TEST_F(HelpTextTest, NamesOpenTheirTopicsInTheReaderProgram) {
    const struct {
        const char* name;
        const char* heading;
    } cases[] = {{"entry", "THE ENTRY FIELDS"}, {"Rule of 78's", "RULE OF 78'S"}, {"Keys", "KEYS"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PtyProgram run({HLPVIEW_EXE, HELP_FILE, c.name}, {"TERM=xterm-256color"}, ".");
        ASSERT_GT(run.pid(), 0);
        EXPECT_TRUE(run.wait_for(c.heading)) << run.received();
        run.type("q");
        int status = -1;
        ASSERT_TRUE(run.wait_end(5000, &status));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}
#endif

}  // namespace
