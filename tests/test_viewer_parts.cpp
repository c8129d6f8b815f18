// The viewer on a text its loader expands a part at a time: the screens are
// those of the whole text, and the rest is asked for only when the reader
// goes beyond the start topic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "helpview/viewer.h"
#include "support/viewer_fixture.h"
#include "textwin/input.h"

namespace {

const std::string PARTS = "Parts Help\n"
                          "@+NDX Index\n"
                          "@+LAT Late\n"
                          "@NDXp LAT\n"
                          "~yLate~u topic first\n" +
                          numbered(1, 30) +
                          "@LATp RET\n"
                          "Late topic text with a needle in it\n" +
                          numbered(31, 60) +
                          "@OTHp\n"
                          "Other topic\n";

int at(const std::string& what) { return static_cast<int>(PARTS.find(what)); }

class ViewerPartsTest : public ViewerTest {
protected:
    static inline std::vector<char> block;
    static inline uint16_t revealed = 0;
    static inline uint16_t first_part = 0;
    static inline std::vector<uint16_t> asked;

    // The whole block handed out at once, but only the first part of the
    // text in it: the rest holds header lines and text of its own, which
    // would show if the viewer read them.
    static char* part_load(const char*, uint16_t* length) {
        ++loads;
        const std::string decoy = "@NDXp\nDecoy\n";
        block.assign(text.size(), 0);
        for (size_t i = 0; i < text.size(); ++i) block[i] = decoy[i % decoy.size()];
        revealed = std::min<uint16_t>(first_part, static_cast<uint16_t>(text.size()));
        std::memcpy(block.data(), text.data(), revealed);
        *length = static_cast<uint16_t>(text.size());
        return block.data();
    }
    static uint16_t part_more(uint16_t until) {
        if (until > revealed) {
            asked.push_back(until);
            const uint16_t to = std::min<uint16_t>(until, static_cast<uint16_t>(text.size()));
            std::memcpy(block.data() + revealed, text.data() + revealed, to - revealed);
            revealed = to;
        }
        return revealed;
    }

    struct Run {
        int result;
        std::vector<std::string> screens;
    };
    Run run(const char* start, const std::vector<Input>& keys) {
        const int result = view(PARTS, start, keys);
        std::vector<std::string> screens;
        for (const Shot& s : shots) screens.push_back(s.inner());
        return {result, screens};
    }
};

TEST_F(ViewerPartsTest, ScreensAsOfTheWholeTextAndTheRestOnlyWhenNeeded) {
    const uint16_t whole = static_cast<uint16_t>(PARTS.size());
    const uint16_t past_index = static_cast<uint16_t>(at("@LATp") + 1);   // the next header's '@' in it
    const struct {
        const char* what;
        int first;
        const char* start;
        std::vector<Input> keys;
        std::vector<uint16_t> asked;
    } cases[] = {
        {"the index and its pages", past_index, "NDX", {KEY_PGDN, KEY_END, 'g', KEY_ESC}, {}},
        {"Tab between the links of the index", past_index, "NDX", {KEY_TAB, KEY_TAB, KEY_ESC}, {}},
        {"the index ending just past the first part", past_index - 1, "NDX", {KEY_ESC}, {whole}},
        {"a link followed, and back", past_index, "NDX", {KEY_ENTER, KEY_ENTER, KEY_ESC}, {whole}},
        {"a word looked for", past_index, "NDX", typed({'/'}, "needle", {KEY_ENTER, KEY_ESC}), {whole}},
        {"a later topic to start at", past_index, "OTH", {KEY_ESC}, {whole}},
        {"a search word cut by the first part", at("@+LAT") + 4, "Late", {KEY_ESC}, {whole}},
        {"a search word in the first part", past_index, "Index", {KEY_ESC}, {}},
        {"the whole text in the first part", whole, "LAT", {KEY_ENTER, KEY_ESC}, {}},
        {"plain text", past_index, "", {KEY_END, KEY_ESC}, {whole}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        viewer.loader = load;
        viewer.more = nullptr;
        const Run expected = run(c.start, c.keys);
        ASSERT_EQ(expected.result, HELP_OK);
        viewer.loader = part_load;
        viewer.more = part_more;
        first_part = static_cast<uint16_t>(c.first);
        asked.clear();
        const Run parts = run(c.start, c.keys);
        EXPECT_EQ(parts.result, HELP_OK);
        EXPECT_EQ(parts.screens, expected.screens);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(ViewerPartsTest, NoSuchTopicIsKnownOnceTheWholeTextIsSeen) {
    viewer.loader = part_load;
    viewer.more = part_more;
    first_part = static_cast<uint16_t>(at("@LATp") + 1);
    asked.clear();
    EXPECT_EQ(run("QQQ", {KEY_ESC}).result, HELP_NO_TOPIC);
    EXPECT_EQ(asked, std::vector<uint16_t>{static_cast<uint16_t>(PARTS.size())});
}

// The text stays with the viewer record, and so does how far it is
// expanded: a second run goes on from there.
TEST_F(ViewerPartsTest, ASecondRunGoesOnFromThePartExpanded) {
    viewer.loader = part_load;
    viewer.more = part_more;
    first_part = static_cast<uint16_t>(at("@LATp") + 1);
    asked.clear();
    ASSERT_EQ(run("NDX", {KEY_ESC}).result, HELP_OK);
    EXPECT_EQ(viewer.ready, first_part);
    script.assign({KEY_ENTER, KEY_ESC});
    shots.clear();
    EXPECT_EQ(helpview(&viewer), HELP_OK);
    EXPECT_EQ(loads, 1);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(first_row(shots[1]), "Late topic text with a needle in it");
    EXPECT_EQ(viewer.ready, PARTS.size());
}

}  // namespace
