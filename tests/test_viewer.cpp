// The help viewer, headless, on small help texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "helpview/viewer.h"
#include "support/viewer_fixture.h"
#include "testkit/headless.h"
#include "textwin/forms.h"
#include "textwin/input.h"
#include "textwin/memory.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

// A prefix and a number of two digits: T07.
std::string numbered_code(const char* prefix, int n) { return prefix + std::string(n < 10 ? "0" : "") + std::to_string(n); }

// The first rows of the shots, with repeats in a row kept once.
std::vector<std::string> path_of(const std::vector<Shot>& shots) {
    std::vector<std::string> path;
    for (const Shot& s : shots)
        if (path.empty() || path.back() != first_row(s)) path.push_back(first_row(s));
    return path;
}

// T00, T01 ... up to T<count - 1>.
std::vector<std::string> codes(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(numbered_code("T", i));
    return out;
}

TEST_F(ViewerTest, IndexTopicUnderTheFilesTitle) {
    std::vector<Cell> before(video_memory(), video_memory() + SCREEN_COLS * SCREEN_ROWS);
    const uint8_t dlg_frame = clrtab[CLR_DLG_FRAME], dlg_title = clrtab[CLR_DLG_TITLE];
    EXPECT_EQ(view(BASIC_HELP, "NDX", {KEY_ESC}), HELP_OK);
    ASSERT_EQ(shots.size(), 1u);
    const Shot& s = shots[0];
    std::string screen;
    for (int r = 1; r <= SCREEN_ROWS; ++r) screen += s.screen_row(r) + "\n";
    std::string blank_row = "║" + std::string(78, ' ') + "║\n";
    std::string expected = "╔══════════════════════════════Sample Help Title═══════════════════════════════╗\n"
               "║Index page                                                                    ║\n"
               "║Topics to read                                                                ║\n";
    for (int r = 4; r <= 24; ++r) expected += blank_row;
    expected += "╚══════════════════════════════════════════════════════════════════════════════╝\n";
    EXPECT_EQ(screen, expected);
    EXPECT_EQ(s.attr(0, 0), clrtab[CLR_HELP_FRAME]);
    EXPECT_EQ(s.attr(31, 0), clrtab[CLR_HELP_FRAME]);    // the title
    EXPECT_EQ(s.attr(1, 1), clrtab[CLR_HELP_TEXT]);
    EXPECT_EQ(s.attr(1, 2), clrtab[CLR_HELP_ALT_FOCUS]);  // the current link
    EXPECT_EQ(s.attr(8, 2), clrtab[CLR_HELP_TEXT]);
    EXPECT_EQ(s.attr(78, 23), clrtab[CLR_HELP_TEXT]);
    EXPECT_FALSE(s.cursor_visible);
    // Leaving puts everything back.
    for (int i = 0; i < SCREEN_COLS * SCREEN_ROWS; ++i) ASSERT_EQ(video_memory()[i].ch, before[i].ch) << i;
    EXPECT_EQ(wncurrent, nullptr);
    EXPECT_EQ(wnlist, nullptr);
    EXPECT_EQ(fatalon, 1);
    EXPECT_EQ(clrtab[CLR_DLG_FRAME], dlg_frame);
    EXPECT_EQ(clrtab[CLR_DLG_TITLE], dlg_title);
    EXPECT_EQ(button_style, BUTTON_SHADOW);
    EXPECT_EQ(waits_past_script, 0);
}

struct StartCase {
    const char* start;
    const char* shown;   // first row of the topic, or null: no window at all
};

TEST_F(ViewerTest, StartArgumentMatchesSearchWordsThenTopicCodes) {
    const StartCase cases[] = {
        {"Loa", "Topic XYZ"},      // the beginning of a search word
        {"Loans", "Topic XYZ"},
        {"loa", "Topic LOA"},      // case counts: no search word, the code LOA
        {"Loansx", "Topic LOA"},   // longer than the word
        {"Ind", "Index page"},
        {"ndx", "Index page"},
        {"Late", nullptr},         // a search line after the first topic is none
        {"ZZZ", nullptr},
        {"ret", nullptr},          // RET with nothing to go back to
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(view(BASIC_HELP, c.start, {KEY_ESC}), c.shown ? HELP_OK : HELP_NO_TOPIC);
        if (!c.shown) {
            EXPECT_TRUE(shots.empty());
            script.clear();
            continue;
        }
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(first_row(shots[0]), c.shown);
    }
}

TEST_F(ViewerTest, FirstLinkLeadsToItsTargetAndTheSecondGoesBack) {
    EXPECT_EQ(view(BASIC_HELP, "NDX", {KEY_ENTER, KEY_ENTER, KEY_ESC}), HELP_OK);
    ASSERT_EQ(shots.size(), 3u);
    const Shot& top = shots[1];
    EXPECT_EQ(trimmed(top.row(1)), "See Definitions or go Back.");
    EXPECT_EQ(top.attr(5, 1), clrtab[CLR_HELP_ALT_FOCUS]);
    EXPECT_EQ(top.attr(15, 1), clrtab[CLR_HELP_ALT_FOCUS]);
    EXPECT_EQ(top.attr(16, 1), clrtab[CLR_HELP_TEXT]);
    EXPECT_EQ(top.attr(23, 1), clrtab[CLR_HELP_ALT]);
    EXPECT_EQ(first_row(shots[2]), "Definitions text");

    EXPECT_EQ(view(BASIC_HELP, "NDX", {KEY_ENTER, KEY_TAB, KEY_ENTER, KEY_ESC}), HELP_OK);
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(shots[2].attr(5, 1), clrtab[CLR_HELP_ALT]);   // Tab moved the highlight
    EXPECT_EQ(shots[2].attr(23, 1), clrtab[CLR_HELP_ALT_FOCUS]);
    EXPECT_EQ(first_row(shots[3]), "Index page");
}

// A chain of topics, each with a link to the next and one back; the last
// links to last.
std::string chain(const std::vector<std::string>& codes, const std::string& last = "XXX") {
    std::string text = "Chain\n";
    for (std::size_t i = 0; i < codes.size(); ++i) {
        std::string next = i + 1 < codes.size() ? codes[i + 1] : last;
        text += "@" + codes[i] + "p " + next + " RET\nTopic " + codes[i] + "\n~yNext~u ~yBack~u\n";
    }
    return text;
}

TEST_F(ViewerTest, FiveLinksDownAndBackThenOneMoreRetCloses) {
    std::vector<Input> keys(5, {KEY_ENTER});
    for (int i = 0; i < 6; ++i) {
        keys.push_back({KEY_TAB});
        keys.push_back({KEY_ENTER});
    }
    EXPECT_EQ(view(chain({"NDX", "AAA", "BBB", "CCC", "DDD", "EEE"}), "NDX", keys), HELP_OK);
    EXPECT_EQ(path_of(shots), (std::vector<std::string>{"Topic NDX", "Topic AAA", "Topic BBB", "Topic CCC",
                                                        "Topic DDD", "Topic EEE", "Topic DDD", "Topic CCC",
                                                        "Topic BBB", "Topic AAA", "Topic NDX"}));
    EXPECT_EQ(waits_past_script, 0);   // the last RET closed the viewer
}

TEST_F(ViewerTest, HeaderWithoutRetStartsANewPath) {
    // Fourteen topics deep, then one without "RET": had the path gone on,
    // the back stack would be full from there on.
    const std::string text = chain(codes(14), "NNN") +
                             "@NNNp BBB\nTopic NNN\n~yOn~u\n"
                             "@BBBp CCC RET\nTopic BBB\n~yOn~u ~yBack~u\n"
                             "@CCCp RET\nTopic CCC\n~yBack~u\n";
    std::vector<Input> keys(14, KEY_ENTER);
    for (int k : {KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_TAB, KEY_ENTER, KEY_ENTER, KEY_TAB, KEY_ENTER, KEY_ESC})
        keys.push_back(k);
    EXPECT_EQ(view(text, "T00", keys), HELP_OK);
    std::vector<std::string> path = path_of(shots);
    ASSERT_EQ(path.size(), 21u);
    EXPECT_EQ(path[13], "Topic T13");
    EXPECT_EQ(std::vector<std::string>(path.begin() + 14, path.end()),
              (std::vector<std::string>{"Topic NNN", "Topic BBB", "Topic CCC", "Topic BBB", "Topic NNN",
                                        "Topic BBB", "Topic NNN"}));
}

TEST_F(ViewerTest, FullBackStackDropsTheNewestTopic) {
    std::vector<Input> keys(15, KEY_ENTER);   // T00 to T15: T15 finds all 15 entries in use
    keys.push_back(KEY_TAB);
    keys.push_back(KEY_ENTER);
    keys.push_back(KEY_ESC);
    EXPECT_EQ(view(chain(codes(17)), "T00", keys), HELP_OK);
    ASSERT_GE(shots.size(), 3u);
    EXPECT_EQ(first_row(shots[shots.size() - 3]), "Topic T15");
    EXPECT_EQ(first_row(shots.back()), "Topic T13");
}

TEST_F(ViewerTest, EscapesThatAreShownAsText) {
    const std::string text = "Escapes\n@NDXp\n"
                             "~A~yab~u cd\n"     // an escape right after an escape
                             "~1 digit~\n"       // no letter after the marker
                             "two ~~u tildes\n";  // a doubled marker shows one
    EXPECT_EQ(view(text, "NDX", {KEY_TAB, KEY_ENTER, KEY_ESC}), HELP_OK);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].inner(), "~yab cd\n~1 digit~\ntwo ~ tildes");
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(shots[0].attr(c, 1), clrtab[0]) << c;
    EXPECT_EQ(shots[0].attr(5, 1), clrtab[CLR_HELP_TEXT]);
    EXPECT_EQ(shots[2].inner(), shots[0].inner());   // no link was made
}

TEST_F(ViewerTest, LinkLabelsShowExactlyWhatThePageShows) {
    // A "~" before a blank, and an escape right after the link's escape,
    // are text of the label; neither is a hot letter.
    const std::string text = "Labels\n@NDXp AAA BBB\n~yHome ~ dir~u and ~y~Aname~u.\n@BBBp\nTopic BBB\n";
    EXPECT_EQ(view(text, "NDX", {KEY_TAB, KEY_ENTER, KEY_ESC}), HELP_OK);
    ASSERT_EQ(shots.size(), 3u);
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first_row(shots[i]), "Home ~ dir and ~Aname.");
        const int focus_from = i == 0 ? 1 : 16, focus_to = i == 0 ? 10 : 21;
        for (int c = 1; c <= 22; ++c) {
            const bool link = c <= 10 || (c >= 16 && c <= 21);
            const int expected = c >= focus_from && c <= focus_to ? CLR_HELP_ALT_FOCUS
                                 : link                          ? CLR_HELP_ALT
                                                                 : CLR_HELP_TEXT;
            EXPECT_EQ(shots[i].attr(c, 1), clrtab[expected]) << c;
        }
    }
    EXPECT_EQ(first_row(shots[2]), "Topic BBB");
}

TEST_F(ViewerTest, LinkOverTwoLinesIsDrawnOnItsFirstRowOnly) {
    const std::string text = "Two lines\n@NDXp AAA\n~yfirst part\nsecond part~u rest\n@AAAp\nTopic AAA\n";
    EXPECT_EQ(view(text, "NDX", {click_at(3, 3), KEY_ENTER, KEY_ESC}), HELP_OK);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].inner(), "first part\nsecond part rest");
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(shots[0].attr(c, 1), clrtab[CLR_HELP_ALT_FOCUS]) << c;
    EXPECT_EQ(shots[0].attr(11, 1), clrtab[CLR_HELP_ALT]);   // the line's blank end
    for (int c = 1; c <= 11; ++c) EXPECT_EQ(shots[0].attr(c, 2), clrtab[CLR_HELP_ALT]) << c;
    EXPECT_EQ(shots[0].attr(13, 2), clrtab[CLR_HELP_TEXT]);
    EXPECT_EQ(shots[1].inner(), shots[0].inner());           // a click on the second row is no link
    EXPECT_EQ(first_row(shots[2]), "Topic AAA");
}

TEST_F(ViewerTest, ShadowsOfStyleSCoverNoText) {
    const std::string text = "Shadows\n@NDXs AAA BBB\n~yOne~utwo\nabcdef\n~yFour~u\n";
    EXPECT_EQ(view(text, "NDX", {KEY_ESC}), HELP_OK);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].inner(), "Onetwo\nabcdef\nFour▄\n ▀▀▀▀");
    const uint8_t shadow = (clrtab[CLR_HELP_TEXT] & 0xF0) | (clrtab[CLR_BUTTON_SHADOW] & 0x0F);
    EXPECT_EQ(shots[0].attr(5, 3), shadow);
    for (int c = 2; c <= 5; ++c) EXPECT_EQ(shots[0].attr(c, 4), shadow) << c;
    EXPECT_EQ(shots[0].attr(4, 1), clrtab[CLR_HELP_TEXT]);
}

TEST_F(ViewerTest, TabOrAByteAbove127CutsTheLine) {
    const std::string text =
        "Cuts\n@NDXp\n0123456789\tafter the tab\ncaf\x82 au lait\n\r\n\tindented\n\fform feed first\n";
    EXPECT_EQ(view(text, "NDX", {KEY_ESC}), HELP_OK);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].inner(), "0123456789\ncaf\n\nindented\n\nform feed first");
}

TEST_F(ViewerTest, TwentyFiveLinksOnAPageMakeTwenty) {
    std::string header = "@NDXp", body;
    for (int k = 1; k <= 25; ++k) {
        std::string code = numbered_code("L", k);
        header += " " + code;
        body += "~y" + code + "~u" + (k % 5 ? " " : "\n");
    }
    const std::string text = "Links\n" + header + "\n" + body + "@L20p\nTopic twenty\n@L21p\nTopic twenty-one\n";
    // Link 21 starts row 5: inner cell (1, 5), screen (2, 6).
    EXPECT_EQ(view(text, "NDX", {click_at(2, 6), KEY_SHIFT_TAB, KEY_ENTER, KEY_ESC}), HELP_OK);
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(shots[0].attr(1, 1), clrtab[CLR_HELP_ALT_FOCUS]);
    EXPECT_EQ(shots[0].attr(1, 5), clrtab[CLR_HELP_ALT]);   // coloured, but no link
    EXPECT_EQ(first_row(shots[1]), "L01 L02 L03 L04 L05");   // the click chose nothing
    EXPECT_EQ(shots[2].attr(17, 4), clrtab[CLR_HELP_ALT_FOCUS]);  // Shift-Tab: link 20
    EXPECT_EQ(first_row(shots[3]), "Topic twenty");
}

TEST_F(ViewerTest, LowerCaseTargetsAreNeverCurrentButAClickFollowsThem) {
    const std::string text = "Lower\n@NDXp abc def\nIndex\n~yFirst~u ~ySecond~u\n@ABCp\nTopic ABC\n@DEFp\nTopic DEF\n";
    // "Second" is inner cell (7, 2), screen (8, 3).
    EXPECT_EQ(view(text, "NDX", {KEY_TAB, KEY_ENTER, click_at(9, 3), KEY_ESC}), HELP_OK);
    ASSERT_EQ(shots.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first_row(shots[i]), "Index");
        EXPECT_EQ(shots[i].attr(1, 2), clrtab[CLR_HELP_ALT]);
        EXPECT_EQ(shots[i].attr(7, 2), clrtab[CLR_HELP_ALT]);
    }
    EXPECT_EQ(first_row(shots[3]), "Topic DEF");
}

TEST_F(ViewerTest, PagingThroughSixtyLines) {
    const std::string text = "Paging\n@NDXp\n" + numbered(1, 60) + "@ENDp\nAfter\n";
    const PagingCase cases[] = {
        {{}, "Line 01"},
        {{KEY_PGDN}, "Line 24"},
        {{KEY_PGDN, KEY_PGDN}, "Line 47"},
        {{KEY_PGDN, KEY_PGDN, KEY_PGDN}, "Line 38"},   // PgDn on the last page: the last 23 lines
        {{KEY_END}, "Line 38"},
        {{KEY_CTRL_PGDN}, "Line 38"},
        {{KEY_END, KEY_PGUP}, "Line 15"},
        {{KEY_PGDN, KEY_PGUP}, "Line 01"},
        {{KEY_PGDN, KEY_HOME}, "Line 01"},
        {{KEY_END, KEY_CTRL_PGUP}, "Line 01"},
        {{KEY_END, KEY_CTRL_HOME}, "Line 01"},   // no form feed: the topic's start
        {{KEY_CTRL_END}, "Line 38"},             // no form feed: as End
        {{KEY_PGDN, KEY_UP, KEY_LEFT, KEY_CTRL_LEFT, KEY_CTRL_RIGHT}, "Line 24"},
    };
    expect_pages(text, cases);
    view(text, "NDX", {KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_ESC});
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(trimmed(shots[2].row(14)), "Line 60");
    EXPECT_EQ(trimmed(shots[2].row(15)), "");
    EXPECT_EQ(trimmed(shots[3].row(23)), "Line 60");
}

TEST_F(ViewerTest, FormFeedsMarkPagesForCtrlEndCtrlHomeAndPgUp) {
    const std::string text = "Pages\n@NDXp\n" + numbered(1, 40, 30);
    const PagingCase cases[] = {
        {{KEY_CTRL_END}, "Line 31"},               // the text after the form feed
        {{KEY_CTRL_END, KEY_CTRL_END}, "Line 31"},  // no form feed after the page: as End
        {{KEY_END}, "Line 31"},                    // End stops at the form feed too
        {{KEY_PGDN, KEY_CTRL_END}, "Line 31"},
        {{KEY_CTRL_END, KEY_PGUP}, "Line 08"},
        {{KEY_CTRL_END, KEY_CTRL_HOME}, "Line 01"},
        {{KEY_PGDN, KEY_CTRL_HOME}, "Line 01"},
        {{KEY_PGDN}, "Line 24"},                   // paging down runs on past it
    };
    expect_pages(text, cases);
    view(text, "NDX", {KEY_CTRL_END, KEY_ESC});
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(trimmed(shots[1].row(10)), "Line 40");
    EXPECT_EQ(trimmed(shots[1].row(11)), "");
}

TEST_F(ViewerTest, EndOnATopicShorterThanAPageShowsItFromItsStart) {
    EXPECT_EQ(view("Short\n@NDXp\n" + numbered(1, 5), "NDX", {KEY_END, KEY_PGDN, KEY_ESC}), HELP_OK);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[1].inner(), shots[0].inner());
    EXPECT_EQ(shots[2].inner(), shots[0].inner());
    EXPECT_EQ(first_row(shots[1]), "Line 01");
}

TEST_F(ViewerTest, LinksOnTheSecondPageCountFromOne) {
    const std::string text = "Second\n@NDXp AAA BBB CCC\n" + numbered(1, 24) +
                             "~yOne~u\n~yTwo~u\n~yThree~u\n" + numbered(28, 30) + "@AAAp\nTopic AAA\n";
    EXPECT_EQ(view(text, "NDX", {KEY_PGDN, KEY_ENTER, KEY_ESC}), HELP_OK);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(first_row(shots[1]), "Line 24");
    EXPECT_EQ(shots[1].attr(1, 2), clrtab[CLR_HELP_ALT_FOCUS]);
    EXPECT_EQ(first_row(shots[2]), "Topic AAA");
}

TEST_F(ViewerTest, TopicWithoutLinesShowsAnEmptyPageAndTakesKeys) {
    const std::string text = "Empty\n@NDXp EMP LST\n~yEmpty~u ~yLast~u\n@EMPp RET\n@OTHp\nOther\n@LSTp";
    for (const std::vector<Input>& keys :
         {std::vector<Input>{KEY_ENTER}, std::vector<Input>{KEY_TAB, KEY_ENTER}}) {
        std::vector<Input> inputs = keys;
        for (int k : {KEY_END, KEY_PGDN, KEY_CTRL_END, KEY_PGUP, KEY_CTRL_HOME, KEY_HOME, KEY_ESC}) inputs.push_back({k});
        EXPECT_EQ(view(text, "NDX", inputs), HELP_OK);
        ASSERT_EQ(shots.size(), inputs.size());
        for (std::size_t i = keys.size(); i < shots.size(); ++i) EXPECT_EQ(shots[i].inner(), "") << i;
        EXPECT_EQ(waits_past_script, 0);
    }
}

TEST_F(ViewerTest, PlainModeShowsTheWholeTextUnderTheFileName) {
    const std::string text = "First line\n@NDXp TOP\n~yTopics~u ~Bblue\nends with the marker~";
    EXPECT_EQ(view(text, "", {KEY_ENTER, KEY_TAB, KEY_ESC}), HELP_OK);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].screen_row(1), "╔═══════════════════════════════════TEST.HLX═══════════════════════════════════╗");
    EXPECT_EQ(shots[0].inner(), "First line\n@NDXp TOP\nTopics blue\nends with the marker~");
    EXPECT_EQ(shots[0].attr(1, 3), clrtab[CLR_HELP_ALT]);   // colours apply, links do not
    EXPECT_EQ(shots[0].attr(8, 3), clrtab[1]);
    EXPECT_EQ(shots[2].inner(), shots[0].inner());
}

TEST_F(ViewerTest, ColourCarriesOverToTheNextTopic) {
    const std::string text = "Colours\n@NDXp DEF\n~yGo~u then ~B\n@DEFp\nplain\n";
    EXPECT_EQ(view(text, "NDX", {KEY_ENTER, KEY_ESC}), HELP_OK);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[1].attr(1, 1), clrtab[1]);
    EXPECT_EQ(shots[1].attr(78, 23), clrtab[1]);
}

struct StyleCase {
    char style;
    uint8_t button_style;
};

TEST_F(ViewerTest, StyleCharacterSetsTheButtonStyleForTheTopic) {
    const uint8_t at_start = BUTTON_SHADOW | 1;
    const StyleCase cases[] = {{'p', 0}, {'1', 1}, {'2', 2}, {'s', BUTTON_SHADOW}, {'x', at_start}};
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.style);
        button_style = at_start;
        std::string text = std::string("Styles\n@NDX") + c.style + " NDX\n\n ~yLink~u\n";
        EXPECT_EQ(view(text, "NDX", {KEY_ESC}), HELP_OK);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].style, c.button_style);
        EXPECT_EQ(button_style, at_start);
    }
    button_style = 0;
    view("Boxed\n@NDX1 NDX\n\n ~yLink~u\n", "NDX", {KEY_ESC});
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].row(1).substr(0, 18), "┌────┐");   // three bytes a character
    EXPECT_EQ(shots[0].row(3).substr(0, 18), "└────┘");
}

TEST_F(ViewerTest, LabelsLongerThanTheLinkBufferAreCut) {
    viewer.link_buffer = 8;
    const std::string text = "Cut\n@NDXp AAA BBB\n~yabcdefghij~u ~yxyz~u\n@AAAp\nTopic AAA\n";
    EXPECT_EQ(view(text, "NDX", {KEY_ENTER, KEY_ESC}), HELP_OK);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(first_row(shots[0]), "abcdefghij xyz");
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(shots[0].attr(c, 1), clrtab[CLR_HELP_ALT_FOCUS]) << c;
    EXPECT_EQ(shots[0].attr(8, 1), clrtab[CLR_HELP_ALT]);
    EXPECT_EQ(first_row(shots[1]), "Topic AAA");
}

TEST_F(ViewerTest, MissingLinkTargetClosesTheViewer) {
    EXPECT_EQ(view("Broken\n@NDXp NOT\n~yNowhere~u\n", "NDX", {KEY_ENTER}), HELP_OK);
    EXPECT_EQ(shots.size(), 1u);
    EXPECT_EQ(waits_past_script, 0);
    EXPECT_EQ(wnlist, nullptr);
}

TEST_F(ViewerTest, TextIsLoadedOnceAndKept) {
    view(BASIC_HELP, "NDX", {KEY_ESC});
    char* kept = viewer.text;
    EXPECT_EQ(kept, loaded.get());
    viewer.start = "DEF";
    script.assign({{KEY_ESC}});
    shots.clear();
    EXPECT_EQ(helpview(&viewer), HELP_OK);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(first_row(shots[0]), "Definitions text");
}

// An index of two pages with three links at the foot of the first page and
// three at the head of the second, each to a topic with a way back.
std::string two_page_index() {
    std::string text = "Places\n@NDXp AAA BBB CCC\n" + numbered(1, 22) + "~yOne~u ~yTwo~u ~yThree~u\n" +
                       "~yFour~u ~yFive~u ~ySix~u\n" + numbered(25, 30);
    for (const char* code : {"AAA", "BBB", "CCC"})
        text += std::string("@") + code + "p DDD RET\nTopic " + code + "\n~yDeeper~u ~yBack~u\n";
    return text + "@DDDp RET\nTopic DDD\n~yBack~u\n";
}

struct BackCase {
    const char* name;
    std::vector<Input> keys;   // the last one goes back
    const char* first_row;     // of the page gone back to
    int row, col;              // where its highlighted link starts (inner cells)
};

TEST_F(ViewerTest, BackReturnsToThePageAndTheLinkFollowed) {
    // The index's links: One (1, 23), Two (5, 23), Three (9, 23) on page 1,
    // Four (1, 1), Five (6, 1), Six (11, 1) on page 2.
    const BackCase cases[] = {
        {"first page, first link", {KEY_ENTER, KEY_TAB, KEY_ENTER}, "Line 01", 23, 1},
        {"first page, third link", {KEY_TAB, KEY_TAB, KEY_ENTER, KEY_TAB, KEY_ENTER}, "Line 01", 23, 9},
        {"second page, second link", {KEY_PGDN, KEY_TAB, KEY_ENTER, KEY_TAB, KEY_ENTER}, "Four Five Six", 1, 6},
        {"second page, clicked", {KEY_PGDN, click_at(12, 2), KEY_TAB, KEY_ENTER}, "Four Five Six", 1, 11},
        {"two topics deep and back twice",
         {KEY_PGDN, KEY_TAB, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_TAB, KEY_ENTER},
         "Four Five Six", 1, 6},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Input> keys = c.keys;
        keys.push_back(KEY_ESC);
        EXPECT_EQ(view(two_page_index(), "NDX", keys), HELP_OK);
        ASSERT_EQ(shots.size(), keys.size());
        const Shot& back = shots.back();
        EXPECT_EQ(first_row(back), c.first_row);
        EXPECT_EQ(back.attr(c.col, c.row), clrtab[CLR_HELP_ALT_FOCUS]);
        // Only that link is highlighted on the page.
        int focused = 0;
        for (int r = 1; r <= 23; ++r)
            for (int col = 1; col <= 78; ++col)
                if (back.attr(col, r) == clrtab[CLR_HELP_ALT_FOCUS] &&
                    (col == 1 || back.attr(col - 1, r) != clrtab[CLR_HELP_ALT_FOCUS]))
                    ++focused;
        EXPECT_EQ(focused, 1);
    }
}

TEST_F(ViewerTest, EnterAfterBackFollowsTheLinkHighlighted) {
    EXPECT_EQ(view(two_page_index(), "NDX", {KEY_PGDN, KEY_TAB, KEY_TAB, KEY_ENTER, KEY_TAB, KEY_ENTER, KEY_ENTER,
                                             KEY_ESC}),
              HELP_OK);
    EXPECT_EQ(path_of(shots), (std::vector<std::string>{"Line 01", "Four Five Six", "Topic CCC", "Four Five Six",
                                                        "Topic CCC"}));
}

}  // namespace
