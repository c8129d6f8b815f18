// The viewer's keys from readers of long texts (Space, f, b, g, G, q, the
// mouse wheel) and its search for a word, headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpview/viewer.h"
#include "support/viewer_fixture.h"
#include "textwin/input.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

const std::string LONG = "Paging\n@NDXp\n" + numbered(1, 60) + "@ENDp\nAfter\n";

struct KeyCase {
    std::vector<Input> inputs;
    const char* first;   // the first row shown after them
};

TEST_F(ViewerTest, KeysOfOtherReadersPageTheTopic) {
    const KeyCase cases[] = {
        {{' '}, "Line 24"},
        {{'f'}, "Line 24"},
        {{'f', ' ', 'f'}, "Line 38"},   // on from the last page: the last 23 lines
        {{'f', 'b'}, "Line 01"},
        {{'G'}, "Line 38"},
        {{'G', 'b'}, "Line 15"},
        {{'G', 'g'}, "Line 01"},
        {{wheel(true)}, "Line 24"},
        {{wheel(true), wheel(true), wheel(false)}, "Line 24"},
        {{'F', 'B', 'Q', 'N'}, "Line 01"},   // capitals other than G do nothing
    };
    for (const KeyCase& c : cases) {
        std::vector<Input> inputs = c.inputs;
        inputs.push_back(KEY_ESC);
        EXPECT_EQ(view(LONG, "NDX", inputs), HELP_OK);
        ASSERT_EQ(shots.size(), inputs.size());
        EXPECT_EQ(first_row(shots.back()), c.first) << "after " << c.inputs.size() << " inputs";
        EXPECT_EQ(waits_past_script, 0);
    }
}

TEST_F(ViewerTest, QLeavesLikeEsc) {
    EXPECT_EQ(view(LONG, "NDX", {'f', 'q'}), HELP_OK);
    EXPECT_EQ(shots.size(), 2u);
    EXPECT_EQ(waits_past_script, 0);
    EXPECT_EQ(wnlist, nullptr);
}

TEST_F(ViewerTest, LinksKeepSpaceAndLettersFromChoosingThem) {
    // A page of links: Space pages on, it follows nothing.
    std::string text = "Links\n@NDXp AAA\n~yFirst~u\n" + numbered(2, 30) + "@AAAp\nTopic AAA\n";
    EXPECT_EQ(view(text, "NDX", {' ', 'g', KEY_ENTER, KEY_ESC}), HELP_OK);
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(first_row(shots[1]), "Line 24");
    EXPECT_EQ(first_row(shots[2]), "First");
    EXPECT_EQ(first_row(shots[3]), "Topic AAA");
}

const std::string BOOK =
    "Search\n"
    "@NDXp AAA\n"
    "Index page\n"
    "~yTopic A~u\n"
    "@AAAp NDX RET\n"
    "Topic A text\n"
    "with a Ne~Bedle~u in it, ~yBack~u\n"
    "@BBBp\n"
    "Topic B\n"
    "needle again\n"
    "@CCCp\n"
    "Last topic, NEEDLE here\n";

constexpr uint8_t MATCH = 0x0E;

// The cells of the word found on inner row r, from column c.
void expect_highlight(const Shot& s, int c, int r, int length) {
    for (int i = 0; i < length; ++i) EXPECT_EQ(s.attr(c + i, r), MATCH) << "column " << c + i;
    EXPECT_NE(s.attr(c + length, r), MATCH);
    EXPECT_NE(s.attr(c - 1, r), MATCH);
}

TEST_F(ViewerTest, SearchFindsTheWordThroughTheTopicsAndWrapsOnce) {
    // From the index: the topics after it in turn, then round to the first.
    const std::vector<Input> inputs = typed({'/'}, "needle", {KEY_ENTER, 'n', 'n', 'n', KEY_ESC});
    EXPECT_EQ(view(BOOK, "NDX", inputs), HELP_OK);
    ASSERT_EQ(shots.size(), inputs.size());
    EXPECT_TRUE(shots[1].screen_row(25).starts_with("╚═/"));
    EXPECT_NE(shots[7].screen_row(25).find("/needle"), std::string::npos);
    const struct {
        std::size_t shot;
        const char* topic;
        int col, row;
    } hits[] = {{8, "Topic A text", 8, 2}, {9, "Topic B", 1, 2}, {10, "Last topic, NEEDLE here", 13, 1},
                {11, "Topic A text", 8, 2}};
    for (const auto& h : hits) {
        SCOPED_TRACE(h.shot);
        EXPECT_EQ(first_row(shots[h.shot]), h.topic);
        expect_highlight(shots[h.shot], h.col, h.row, 6);
        EXPECT_EQ(shots[h.shot].screen_row(25), shots[0].screen_row(25));   // the frame is back
    }
    EXPECT_EQ(trimmed(shots[8].row(2)), "with a Needle in it, Back");
}

TEST_F(ViewerTest, SearchStartsOnThePageShownAndPagesToTheWord) {
    const std::string text = "Long\n@NDXp\n" + numbered(1, 60) + "@ENDp\nline 05 again\n";
    std::vector<Input> inputs = typed({'f'}, "/line 50", {KEY_ENTER, 'n', 'n', 'n', KEY_ESC});
    EXPECT_EQ(view(text, "NDX", inputs), HELP_OK);
    ASSERT_EQ(shots.size(), inputs.size());
    const std::size_t found = 10;                  // after f, "/line 50" and Enter
    EXPECT_EQ(first_row(shots[found]), "Line 47");  // the third page, as f f shows it
    expect_highlight(shots[found], 1, 4, 7);
    // The word again: no other line 50, so the same place once round.
    EXPECT_EQ(first_row(shots[found + 1]), "Line 47");
    expect_highlight(shots[found + 1], 1, 4, 7);

    inputs = typed({'f'}, "/line 0", {KEY_ENTER, 'n', 'n', KEY_ESC});
    EXPECT_EQ(view(text, "NDX", inputs), HELP_OK);
    ASSERT_EQ(shots.size(), inputs.size());
    EXPECT_EQ(first_row(shots[9]), "line 05 again");   // not before the page shown: the next topic
    expect_highlight(shots[9], 1, 1, 6);
    EXPECT_EQ(first_row(shots[10]), "Line 01");     // then round to the start
    expect_highlight(shots[10], 1, 1, 6);
    EXPECT_EQ(first_row(shots[11]), "Line 01");     // Line 02 is on the same page
    expect_highlight(shots[11], 1, 2, 6);
}

TEST_F(ViewerTest, WordNowhereSaysNotFoundUntilTheNextKey) {
    const std::vector<Input> inputs = typed({KEY_PGDN, '/'}, "haystack", {KEY_ENTER, 'x', KEY_ESC});
    EXPECT_EQ(view(LONG, "NDX", inputs), HELP_OK);
    ASSERT_EQ(shots.size(), inputs.size());
    const Shot& after = shots[11];
    EXPECT_EQ(after.inner(), shots[1].inner());   // the page stays
    EXPECT_TRUE(after.screen_row(25).starts_with("╚═ Not found ═"));
    EXPECT_EQ(shots[12].screen_row(25), shots[0].screen_row(25));
    EXPECT_EQ(shots[12].inner(), shots[1].inner());
}

TEST_F(ViewerTest, PromptCancelledOrEmpty) {
    const KeyCase cases[] = {
        {typed({'/'}, "Line 30", {KEY_ESC}), "Line 01"},                          // Esc leaves the prompt only
        {typed({'/'}, "ab", {KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE}), "Line 01"},  // and Backspace at its start
        {{'/', KEY_ENTER}, "Line 01"},                                           // nothing to look for
        {{'n'}, "Line 01"},
        {typed({'/'}, "Line 30", {KEY_ENTER, 'g', '/', KEY_ENTER}), "Line 24"},   // Enter alone: the last word again
        {typed({'/'}, "Line 33", {KEY_LEFT, KEY_LEFT, '4', KEY_ENTER}), "Line 24"},  // 43 after editing: overwrites
    };
    for (const KeyCase& c : cases) {
        std::vector<Input> inputs = c.inputs;
        inputs.push_back('x');
        inputs.push_back(KEY_ESC);
        EXPECT_EQ(view(LONG, "NDX", inputs), HELP_OK);
        ASSERT_EQ(shots.size(), inputs.size());
        const Shot& last = shots.back();
        EXPECT_EQ(first_row(last), c.first);
        EXPECT_EQ(last.screen_row(25), shots[0].screen_row(25));
        EXPECT_FALSE(last.cursor_visible);
        EXPECT_EQ(waits_past_script, 0);
    }
}

TEST_F(ViewerTest, BackFromAWordFoundGoesToTheTopicSearchedFrom) {
    const std::vector<Input> inputs = typed({'/'}, "NEEDLE", {KEY_ENTER, KEY_TAB, KEY_ENTER, KEY_ESC});
    EXPECT_EQ(view(BOOK, "NDX", inputs), HELP_OK);
    ASSERT_EQ(shots.size(), inputs.size());
    EXPECT_EQ(first_row(shots[8]), "Topic A text");
    EXPECT_EQ(first_row(shots[10]), "Index page");
}

TEST_F(ViewerTest, SearchInPlainText) {
    const std::vector<Input> inputs = typed({'/'}, "@ccc", {KEY_ENTER, KEY_ESC});
    EXPECT_EQ(view(BOOK, "", inputs), HELP_OK);
    ASSERT_EQ(shots.size(), inputs.size());
    EXPECT_EQ(first_row(shots[6]), "Search");
    expect_highlight(shots[6], 1, 11, 4);
}

}  // namespace
