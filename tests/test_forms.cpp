#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "testkit/headless.h"
#include "textwin/forms.h"
#include "textwin/input.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

constexpr uint16_t AMOUNT = 0x3A;  // numeric, two decimals, blank zeros, thousands
constexpr int WIDTH = 14;

// A form of fixed-width fields; the tables are vectors the set points into.
struct Form {
    std::vector<std::string> buffers;
    std::vector<char*> texts;
    std::vector<uint8_t> cols, widths;
    std::vector<uint16_t> rows, types;
    uint8_t attr = 0x30;
    FieldSet set{};

    Form(const std::vector<int>& col, const std::vector<int>& row, uint16_t type = 0, bool with_cols = true) {
        for (size_t i = 0; i < row.size(); ++i) {
            buffers.push_back(std::string(WIDTH, ' '));
            cols.push_back(static_cast<uint8_t>(col[i]));
            rows.push_back(static_cast<uint16_t>(row[i]));
            widths.push_back(WIDTH);
            types.push_back(type);
        }
        for (std::string& b : buffers) texts.push_back(b.data());
        set = {static_cast<int16_t>(row.size()), texts.data(), with_cols ? cols.data() : nullptr, rows.data(),
               widths.data(), types.data(), &attr, nullptr, 0};
    }
    std::string text(int i) const { return buffers[i]; }
    int field() const { return set.state >> 8; }
    int pos() const { return set.state & 0xFF; }
};

void push(const std::vector<int>& keys) {
    for (int k : keys) headless_push_key(k);
}

class FormTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        wnreset();
        button_style = BUTTON_SHADOW;
        lastkey = 0;
    }
};

TEST_F(FormTest, AmountFieldIsReformattedWhenLeft) {
    Form form({10, 10}, {5, 6}, AMOUNT);
    headless_push_keys("12345");
    push({KEY_TAB, KEY_ESC});
    edit_form(&form.set);
    EXPECT_EQ(form.text(0), "        123.45");
    EXPECT_EQ(form.field(), 1);
    EXPECT_EQ(form.pos(), 0);
    EXPECT_EQ(lastkey, KEY_ESC);
    EXPECT_EQ(text(10, 5, WIDTH), "        123.45");
    EXPECT_EQ(attr(10, 5), 0x30);
    EXPECT_EQ(attr(10, 6), 0x30);
}

TEST_F(FormTest, AmountBeyondThirtyTwoBitsKeepsItsTypedText) {
    Form form({10, 10}, {5, 6}, AMOUNT);
    headless_push_keys("2147483648");  // 21,474,836.48: one cent too many
    push({KEY_TAB, KEY_ESC});
    edit_form(&form.set);
    EXPECT_EQ(form.text(0), "2147483648    ");
    bool overflow = false;
    parse_amount(form.text(0).c_str(), WIDTH, 2, &overflow);
    EXPECT_TRUE(overflow);
}

TEST_F(FormTest, FieldBeingEditedIsShownInTheEditColour) {
    Form form({10, 10}, {5, 6});
    static uint8_t edit_attr, other_attr;
    set_key_reader([] {
        edit_attr = headless_attr(10, 6);
        other_attr = headless_attr(10, 5);
        return int{KEY_ESC};
    });
    form.set.state = 256;
    edit_form(&form.set);
    set_key_reader(nullptr);
    EXPECT_EQ(edit_attr, clrtab[CLR_FIELD_EDIT]);
    EXPECT_EQ(other_attr, 0x07);  // not shown: the screen is still blank
    EXPECT_EQ(attr(10, 6), 0x30);
}

TEST_F(FormTest, EditFormStartsInOverwriteMode) {
    Form form({10}, {5});
    std::memcpy(form.texts[0], "abc", 3);
    insert_mode = true;
    headless_push_keys("X");
    push({KEY_ESC});
    edit_form(&form.set);
    EXPECT_FALSE(insert_mode);
    EXPECT_EQ(form.text(0), "Xbc           ");
}

TEST_F(FormTest, FourteenthCharacterMovesToTheNextField) {
    Form form({10, 10}, {5, 6});
    headless_push_keys("ABCDEFGHIJKLMNZ");
    push({KEY_ESC});
    edit_form(&form.set);
    EXPECT_EQ(form.text(0), "ABCDEFGHIJKLMN");
    EXPECT_EQ(form.text(1), "Z             ");
    EXPECT_EQ(form.field(), 1);
    EXPECT_EQ(form.pos(), 1);
}

TEST_F(FormTest, BackspaceAtTheStartGoesToTheEndOfThePreviousField) {
    Form form({10, 10}, {5, 6});
    form.buffers[0] = "first";
    form.buffers[0].resize(WIDTH, ' ');
    form.buffers[1] = "second";
    form.buffers[1].resize(WIDTH, ' ');
    form.texts = {form.buffers[0].data(), form.buffers[1].data()};
    form.set.texts = form.texts.data();
    form.set.state = 256;
    push({KEY_BACKSPACE, KEY_ESC});
    edit_form(&form.set);
    EXPECT_EQ(form.field(), 0);
    EXPECT_EQ(form.pos(), WIDTH - 1);
    EXPECT_EQ(form.text(0), "first         ");
    EXPECT_EQ(form.text(1), "second        ");
}

struct MoveCase {
    int from;
    int key;
    int to;
};

TEST_F(FormTest, UpAndDownTreatFieldsOnOneRowAsOneRow) {
    // Fields 7 and 8 (indices 6 and 7) share row 7.
    Form form({5, 5, 5, 5, 5, 5, 5, 30, 5}, {1, 2, 3, 4, 5, 6, 7, 7, 8});
    const MoveCase cases[] = {
        {8, KEY_UP, 6}, {6, KEY_DOWN, 8}, {7, KEY_DOWN, 8}, {7, KEY_UP, 5},
        {0, KEY_UP, 8}, {8, KEY_DOWN, 0}, {3, KEY_CTRL_PGDN, 8}, {3, KEY_CTRL_PGUP, 0},
    };
    for (const MoveCase& m : cases) {
        SCOPED_TRACE(m.from * 1000 + m.key);
        form.set.state = static_cast<uint16_t>(m.from * 256 + 3);
        push({m.key, KEY_ESC});
        edit_form(&form.set);
        EXPECT_EQ(form.field(), m.to);
        EXPECT_EQ(form.pos(), 0);
    }
}

TEST_F(FormTest, EnterOnTheLastFieldOfAGridWrapsToTheFirst) {
    Form grid({10, 10, 10}, {5, 6, 7});
    grid.set.state = 2 * 256;
    push({KEY_ENTER, KEY_ESC});
    edit_form(&grid.set);
    EXPECT_EQ(grid.field(), 0);
    EXPECT_EQ(lastkey, KEY_ESC);
}

struct LeaveCase {
    bool with_rows;
    int state;
    std::vector<int> keys;
    int last, field, pos;
};

TEST_F(FormTest, FormWithoutColumnsReturnsWhatItCannotWrap) {
    const LeaveCase cases[] = {
        {true, 2 * 256 + 3, {KEY_ENTER}, KEY_DOWN, 0, 0},
        {true, 0, {KEY_SHIFT_TAB}, KEY_UP, 2, 0},
        {true, 0, {KEY_LEFT}, KEY_UP, 2, WIDTH - 1},
        {true, 256 + 3, {KEY_CTRL_PGDN}, KEY_CTRL_PGDN, 1, 3},
        {true, 256 + 3, {KEY_UP, KEY_ESC}, KEY_ESC, 0, 0},
        {false, 256 + 3, {KEY_UP}, KEY_UP, 1, 3},
        {false, 256 + 3, {KEY_DOWN}, KEY_DOWN, 1, 3},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.state * 1000 + c.keys[0]);
        Form list({10, 10, 10}, {5, 6, 7}, 0, false);
        if (!c.with_rows) list.set.rows = nullptr;
        list.set.state = static_cast<uint16_t>(c.state);
        push(c.keys);
        edit_form(&list.set);
        EXPECT_EQ(lastkey, c.last);
        EXPECT_EQ(list.field(), c.field);
        EXPECT_EQ(list.pos(), c.pos);
    }
}

int validate_calls;
int refuse_blank_start(int index, FieldSet* set) {
    ++validate_calls;
    return set->texts[index][0] == ' ' ? 1 : 0;
}

TEST_F(FormTest, RefusedFieldKeepsEvenF2AndEsc) {
    for (int refused : {int{KEY_F2}, int{KEY_ESC}}) {
        SCOPED_TRACE(refused);
        Form form({10, 10}, {5, 6});
        form.set.validate = refuse_blank_start;
        validate_calls = 0;
        push({KEY_RIGHT, KEY_RIGHT, refused, 'X', KEY_F10});
        edit_form(&form.set);
        EXPECT_EQ(lastkey, KEY_F10);
        EXPECT_EQ(validate_calls, 2);
        EXPECT_EQ(form.text(0), "X             ");
        EXPECT_EQ(form.field(), 0);
        EXPECT_EQ(form.pos(), 1);
    }
}

struct EditCase {
    const char* start;
    int pos;
    std::vector<int> keys;
    const char* want;
};

TEST_F(FormTest, FieldEditorKeys) {
    const EditCase cases[] = {
        {"abcdef", 2, {'X'}, "abXdef"},
        {"abcdef", 2, {KEY_INS, 'X'}, "abXcdef"},
        {"abcdef", 2, {KEY_DEL}, "abdef"},
        {"abcdef", 2, {KEY_BACKSPACE}, "acdef"},
        {"abcdef", 2, {KEY_CTRL_A}, "ab"},
        {"abcdef", 2, {KEY_CTRL_Y, 'Q'}, "Q"},
        {"abc def", 6, {KEY_HOME, 'Z'}, "Zbc def"},
        {"abc def", 0, {KEY_END, 'Z'}, "abc defZ"},
        {"abcdefghij", 0, {KEY_END, KEY_DEL}, "abcdefghi"},
        {"    123.45", 0, {KEY_END, KEY_DEL}, "    123.4"},  // right-justified: on the last digit
        {"", 0, {KEY_END, 'Z'}, "Z"},                        // blank: the start
        {"ab   ", 0, {KEY_END, 'Z'}, "abZ"},
        {"abc def", 6, {KEY_CTRL_LEFT, 'Z'}, "abc Zef"},
        {"abc def", 5, {KEY_CTRL_LEFT, KEY_CTRL_LEFT, 'Z'}, "Zbc def"},
        {"abc def", 0, {KEY_CTRL_RIGHT, 'Z'}, "abc Zef"},
        {"abc def", 0, {KEY_RIGHT, KEY_LEFT, 'Z'}, "Zbc def"},
    };
    for (const EditCase& e : cases) {
        SCOPED_TRACE(e.want);
        std::string field(e.start);
        field.resize(10, ' ');
        insert_mode = false;
        push(e.keys);
        push({KEY_ESC});
        int pos = edit_field(e.pos, field.data(), 5, 3, 10, 0, 0x70);
        std::string want(e.want);
        want.resize(10, ' ');
        EXPECT_EQ(field, want);
        EXPECT_GE(pos, 0);
        EXPECT_EQ(lastkey, KEY_ESC);
        EXPECT_EQ(text(5, 3, 10), want);
    }
}

// A letter or digit a terminal sent for Alt through the meta bit, as
// UTF-8: in a numeric field it is the Alt key and leaves the field (Alt-M
// then moves the window); in a text field it is the character, and one
// without a code page 437 form is nothing, so Esc after it is what leaves.
struct MetaField {
    const char* what;
    const char* bytes;
    uint16_t type;
    int left_with;
};

TEST_F(FormTest, MetaCharacterIsAnAltKeyOnlyOutsideTextFields) {
    const MetaField cases[] = {
        {"U+00ED in an amount", "\xc3\xad", AMOUNT, KEY_ALT_M},
        {"U+00F8 in an amount", "\xc3\xb8", AMOUNT, KEY_ALT_X},
        {"U+00B1 in an amount", "\xc2\xb1", AMOUNT, 376},
        {"U+00ED in a text field", "\xc3\xad", 0, 0xA1},
        {"U+00F8 in a text field", "\xc3\xb8", 0, KEY_ESC},
        {"U+00ED in a capitals field", "\xc3\xad", 0x10, 0xA1},
    };
    for (const MetaField& c : cases) {
        SCOPED_TRACE(c.what);
        std::string field = "12        ";
        headless_push_bytes(c.bytes);
        push({KEY_ESC});
        EXPECT_EQ(edit_field(0, field.data(), 5, 3, 10, c.type, 0x70), 0);
        EXPECT_EQ(lastkey, c.left_with);
        if (c.left_with != KEY_ESC) {
            EXPECT_EQ(kbpoll(), KEY_ESC);
        }
    }
}

TEST_F(FormTest, CtrlLInAFieldRepaintsAndTypesNothing) {
    std::string field = "ab        ";
    const int before = headless_repaints();
    push({KEY_END, 12, 'c', KEY_ESC});
    edit_field(0, field.data(), 5, 3, 10, 0, 0x70);
    EXPECT_EQ(field, "abc       ");
    EXPECT_EQ(lastkey, KEY_ESC);
    EXPECT_EQ(headless_repaints(), before + 1);
}

TEST_F(FormTest, FieldEditorLeavesAtEitherEndAndAppliesCaseAndJustification) {
    std::string field = "ab        ";
    push({KEY_LEFT});
    EXPECT_EQ(edit_field(0, field.data(), 5, 3, 10, 0, 0x70), -1);
    push({KEY_CTRL_RIGHT});
    EXPECT_EQ(edit_field(0, field.data(), 5, 3, 10, 0, 0x70), 10);
    field = "          ";
    push({'x', 'Y', KEY_TAB});
    EXPECT_EQ(edit_field(0, field.data(), 5, 3, 10, 0x10 | 0x80, 0x70), 2);
    EXPECT_EQ(field, "        XY");
    field = "          ";
    push({'x', 'Y', KEY_TAB});
    edit_field(3, field.data(), 5, 3, 10, 0x30 | 0x40, 0x70);
    EXPECT_EQ(field, "xy        ");
}

TEST_F(FormTest, ShowFieldsCompletesItsTables) {
    std::string a = "Rate:", b = "%", c = "Term";
    char* texts[] = {a.data(), b.data(), c.data()};
    uint8_t cols[] = {3, 0, 0};
    uint16_t rows[] = {4, 0, 6};
    uint8_t widths[] = {0, 1, 0};
    uint8_t shown_attr = 0x3E;
    FieldSet labels = {3, texts, cols, rows, widths, nullptr, &shown_attr, nullptr, 0};
    show_fields(&labels);
    EXPECT_EQ((std::vector<int>{cols[1], cols[2], rows[1], widths[0], widths[2]}),
              (std::vector<int>{8, 9, 4, 5, 4}));
    EXPECT_EQ(row_text(4), "  Rate:%");
    EXPECT_EQ(row_text(6), "        Term");
    EXPECT_EQ(attr(8, 4), 0x3E);
}

const char* const two_labels[] = {" Proceed: F2 ", " ~Cancel: Esc"};
const int16_t two_keys[] = {KEY_F2, KEY_ESC};

TEST_F(FormTest, ButtonsSpreadAcrossTheWindow) {
    button_style = 0;
    WNREC* w = wnopen(10, 5, 44, 10, WN_SAVE | 1, 0x1F, 0x30, nullptr);
    uint8_t cols[] = {0, 0};
    uint8_t rows[] = {2, 2};
    ButtonBar bar = {2, 0, 3, two_keys, cols, rows, two_labels, nullptr};
    show_buttons(&bar, w);
    EXPECT_EQ(cols[0], 3);
    EXPECT_EQ(cols[1], 20);
    EXPECT_EQ(row_text(7), "         │  " + std::string(" Proceed: F2 ") + "    " + " Cancel: Esc" + "  │");
    EXPECT_EQ(attr(13, 7), clrtab[CLR_BUTTON]);
    EXPECT_EQ(attr(31, 7), clrtab[CLR_BUTTON_HOT]);
    EXPECT_EQ(wncurrent, w);
    wnclose(w, nullptr);
}

TEST_F(FormTest, ButtonShadowAndFrameFollowTheStyle) {
    button_style = BUTTON_SHADOW;
    const char* const labels[] = {" ~Go "};
    const int16_t keys[] = {'G'};
    uint8_t cols[] = {5};
    uint8_t rows[] = {3};
    ButtonBar bar = {1, 0, 3, keys, cols, rows, labels, nullptr};
    show_buttons(&bar, nullptr);
    EXPECT_EQ(text(5, 3, 5), " Go ▄");
    EXPECT_EQ(text(5, 4, 5), " ▀▀▀▀");
    button_style = 1;
    cols[0] = 20;
    show_buttons(&bar, nullptr);
    EXPECT_EQ(text(19, 2, 6), "┌────┐");
    EXPECT_EQ(text(19, 3, 6), "│ Go │");
    EXPECT_EQ(text(19, 4, 6), "└────┘");
}

TEST_F(FormTest, ZeroRowsStackTheButtons) {
    button_style = 0;
    const int16_t keys[] = {'O', 'T'};
    const char* const labels[] = {" One ", " Two "};
    uint8_t cols[] = {5, 5};
    uint8_t rows[] = {0, 0};
    ButtonBar bar = {2, 0, 3, keys, cols, rows, labels, nullptr};
    show_buttons(&bar, nullptr);
    EXPECT_EQ((std::vector<int>{rows[0], rows[1]}), (std::vector<int>{1, 2}));
    EXPECT_EQ(text(5, 2, 5), " Two ");
}

TEST_F(FormTest, ButtonsAreCutAtTheWindowsEdgeAndNotDrawnOutsideIt) {
    button_style = 1;
    WNREC* w = wnopen(10, 5, 31, 10, WN_SAVE | 2, 0x1F, 0x30, nullptr);   // inner 20 x 4 from (11, 6)
    vidclear();
    const int16_t keys[] = {'A', 'B', 'C', 'D'};
    const char* const labels[] = {"~0123456789", "tail", "below", "left"};
    uint8_t cols[] = {15, 21, 2, 0};
    uint8_t rows[] = {2, 2, 9, 2};
    ButtonBar bar = {4, 0, 3, keys, cols, rows, labels, nullptr};
    show_buttons(&bar, w);
    EXPECT_EQ(text(25, 7, 7), "012345│");   // cut at the right edge; its box lies on the frame
    EXPECT_EQ(text(24, 6, 8), "┌──────┐");
    EXPECT_EQ(row_text(11), "");                    // nothing below, nothing scrolled
    EXPECT_EQ(text(11, 7, 3), "   ");               // nothing at column 0
    EXPECT_EQ(row_text(10), "         ╚════════════════════╝");
    wnclose(w, nullptr);
}

TEST_F(FormTest, FramelessButtonsGetBracketsInMono) {
    colour = false;
    SetUp();
    button_style = 0;
    ASSERT_EQ(vidtype, 7);
    uint8_t cols[] = {3, 20};
    uint8_t rows[] = {1, 1};
    const char* const labels[] = {" Proceed: F2 ", " ~Cancel "};
    ButtonBar bar = {2, 0, 3, two_keys, cols, rows, labels, nullptr};
    show_buttons(&bar, nullptr);
    EXPECT_EQ(text(3, 1, 13), "[Proceed: F2]");
    EXPECT_EQ(text(20, 1, 8), "[Cancel]");
    EXPECT_EQ(attr(21, 1), clrtab[CLR_BUTTON_HOT]);
    EXPECT_STREQ(labels[0], " Proceed: F2 ");
    button_style = 1;
    rows[0] = rows[1] = 4;
    show_buttons(&bar, nullptr);
    EXPECT_EQ(text(2, 4, 15), "│ Proceed: F2 │");
}

TEST_F(FormTest, ClickOnAFieldMovesTheEditorThere) {
    WNREC* w = wnopen(3, 2, 70, 12, WN_SAVE | 1, 0x1F, 0x30, nullptr);  // inner area from (4, 3)
    Form form({10, 40, 10}, {5, 5, 7});
    click(48, 7);
    edit_form(&form.set);
    EXPECT_EQ(lastkey, KEY_MOUSE_LEFT);
    EXPECT_EQ(form.field(), 0);
    headless_push_keys("Q");
    push({KEY_ESC});
    edit_form(&form.set);
    EXPECT_EQ(form.text(1), "Q             ");
    EXPECT_EQ(form.field(), 1);
    wnclose(w, nullptr);
}

TEST_F(FormTest, ClickOnAButtonEndsTheDialogLoop) {
    button_style = 0;
    WNREC* w = wnopen(10, 5, 44, 10, WN_SAVE | 1, 0x1F, 0x30, nullptr);
    Form form({2}, {1});
    uint8_t cols[] = {0, 0};
    uint8_t rows[] = {3, 3};
    ButtonBar bar = {2, 0, 3, two_keys, cols, rows, two_labels, nullptr};
    show_buttons(&bar, w);
    headless_push_keys("ab");
    click(31, 8);
    int16_t key = 0;
    int passes = 0;
    while (!button_key(key, &bar, w)) {
        edit_form(&form.set);
        key = lastkey;
        ++passes;
    }
    EXPECT_EQ(key, KEY_ESC);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(form.text(0), "ab            ");
    EXPECT_EQ(attr(30, 8), clrtab[CLR_BUTTON_FOCUS]);
    EXPECT_EQ(attr(13, 8), clrtab[CLR_BUTTON]);
    EXPECT_EQ(bar.current, 0);
    wnclose(w, nullptr);
}

// A click chooses a button on the cells its label shows and not on the one
// after them: the "~" before a hot letter takes no cell, unless the labels
// are shown literally, and then it is counted in the width too.
TEST_F(FormTest, ClickChoosesOnTheCellsTheLabelShows) {
    const char* const labels[] = {" ~Go "};   // " Go " from column 5, or " ~Go " literally
    const int16_t keys[] = {'G'};
    uint8_t cols[] = {5};
    uint8_t rows[] = {3};
    const struct {
        uint8_t style;
        int col;
        int result;
    } cases[] = {
        {0, 4, 0}, {0, 5, 'G'}, {0, 8, 'G'}, {0, 9, 0},
        {BUTTON_LITERAL, 9, 'G'}, {BUTTON_LITERAL, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style * 100 + c.col);
        button_style = c.style;
        ButtonBar bar = {1, 0, 3, keys, cols, rows, labels, nullptr};
        show_buttons(&bar, nullptr);
        click(c.col, 3);
        int16_t key = static_cast<int16_t>(kbwait());
        ASSERT_EQ(key, KEY_MOUSE_LEFT);
        EXPECT_EQ(button_key(key, &bar, nullptr), c.result);
    }
    button_style = BUTTON_LITERAL;
    EXPECT_EQ(button_width(" ~Go ", 0), 5);
    EXPECT_EQ(button_width(" ~Go ", 1), 6);
    button_style = BUTTON_SHADOW;
}

struct KeyCase {
    int key;
    int result;
    int current;
};

TEST_F(FormTest, BarWithACursorMovesAndChooses) {
    const char* const labels[] = {" ~One ", " ~Two ", " T~hree "};
    const int16_t keys[] = {'O', 'T', 'H'};
    uint8_t cols[] = {2, 10, 20};
    uint8_t rows[] = {1, 1, 1};
    ButtonBar bar = {3, 1, 3, keys, cols, rows, labels, nullptr};
    const KeyCase cases[] = {
        {KEY_TAB, 0, 2}, {KEY_RIGHT, 0, 3}, {KEY_DOWN, 0, 1}, {KEY_UP, 0, 3}, {KEY_SHIFT_TAB, 0, 2},
        {KEY_ENTER, 'T', 2}, {'h', 'H', 3}, {256 + 0x18, 'O', 1}, {'x', 0, 1}, {KEY_LEFT, 0, 3},
    };
    show_buttons(&bar, nullptr);
    for (const KeyCase& k : cases) {
        SCOPED_TRACE(k.key);
        int16_t key = static_cast<int16_t>(k.key);
        EXPECT_EQ(button_key(key, &bar, nullptr), k.result);
        EXPECT_EQ(bar.current, k.current);
        EXPECT_EQ(attr(cols[k.current - 1], 1), clrtab[CLR_BUTTON_FOCUS]);
    }
    EXPECT_EQ(attr(10, 1), clrtab[CLR_BUTTON]);
    const int16_t ignored[] = {'o', 0};
    bar.ignore = ignored;
    int16_t key = 'o';
    EXPECT_EQ(button_key(key, &bar, nullptr), 0);
    EXPECT_EQ(key, 'o');
}

struct MatchCase {
    uint8_t match;
    int key;
    int result;
};

TEST_F(FormTest, MatchModeDecidesWhichKeysPickAButton) {
    constexpr int ALT_S = 256 + 0x1F;
    const char* const labels[] = {" ~Save "};
    const int16_t keys[] = {'S'};
    uint8_t cols[] = {2};
    uint8_t rows[] = {1};
    const MatchCase cases[] = {
        {0, 's', 0}, {0, 'S', 'S'}, {0, ALT_S, 0}, {1, 's', 'S'}, {1, ALT_S, 0},
        {2, 's', 0}, {2, ALT_S, 'S'}, {3, 's', 'S'}, {3, ALT_S, 'S'},
    };
    for (const MatchCase& m : cases) {
        SCOPED_TRACE(m.match * 1000 + m.key);
        ButtonBar bar = {1, 0, m.match, keys, cols, rows, labels, nullptr};
        int16_t key = static_cast<int16_t>(m.key);
        EXPECT_EQ(button_key(key, &bar, nullptr), m.result);
    }
}

TEST_F(FormTest, ButtonWidthAndFindKey) {
    EXPECT_EQ(button_width("  ~Yes  ", 0), 7);
    EXPECT_EQ(button_width("  ~Yes  ", 1), 8);
    EXPECT_EQ(button_width(" Proceed: F2 ", 0), 13);
    const int16_t list[] = {KEY_F1, KEY_ESC, 0};
    EXPECT_EQ(find_key(list, KEY_ESC), 1);
    EXPECT_EQ(find_key(list, KEY_F2), -1);
    EXPECT_EQ(find_key(nullptr, KEY_F2), -1);
}

}  // namespace

// A field showing 10 cells of 30: what the user sees while editing (the
// cells and the cursor's column) after some keys, and the text it keeps.
struct ScrollCase {
    const char* what;
    int pos;
    std::vector<int> keys;
    const char* shown;
    int cursor_col;  // absolute; the field starts at column 5
    const char* kept;
};

std::string seen_cells;
int seen_col;

TEST_F(FormTest, LongFieldScrollsToKeepTheCursorInView) {
    const char* const start = "/home/pat/loans/march.txt";
    const ScrollCase cases[] = {
        {"End: just after the last character", 0, {KEY_END}, "march.txt ", 14, start},
        {"Home after End: the start again", 0, {KEY_END, KEY_HOME}, "/home/pat/", 5, start},
        {"Right past the edge scrolls one", 0, std::vector<int>(10, KEY_RIGHT), "home/pat/l", 14, start},
        {"Left back over the edge", 0, {KEY_END, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT,
                                        KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT},
         "/march.txt", 5, start},
        {"Ctrl-Left from the end: a path is one word", 0, {KEY_END, KEY_CTRL_LEFT}, "/home/pat/", 5, start},
        {"typing at the end", 0, {KEY_END, '.', 'g', 'z'}, "ch.txt.gz ", 14, "/home/pat/loans/march.txt.gz"},
        {"Backspace at the end", 0, {KEY_END, KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, 'c', 's', 'v'},
         "march.csv ", 14, "/home/pat/loans/march.csv"},
        {"inserting in the middle", 10, {KEY_INS, 'o', 'l', 'd', '/'}, "/pat/old/l", 14, "/home/pat/old/loans/march.txt"},
        {"Ctrl-A from the middle", 15, {KEY_CTRL_A, KEY_HOME}, "/home/pat/", 5, "/home/pat/loans"},
        {"resumed far in", 24, {}, "/march.txt", 14, start},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string field(start);
        field.resize(30, ' ');
        insert_mode = false;
        push(c.keys);
        headless_on_starve([] {
            seen_cells = ScreenTest::text(5, 3, 10);
            seen_col = headless_cursor().col;
            headless_push_key(KEY_ESC);
        });
        edit_field(c.pos, field.data(), 5, 3, 10, 0, 0x70, 30);
        headless_on_starve(nullptr);
        EXPECT_EQ(seen_cells, c.shown);
        EXPECT_EQ(seen_col, c.cursor_col);
        std::string kept(c.kept);
        kept.resize(30, ' ');
        EXPECT_EQ(field, kept);
        EXPECT_EQ(text(5, 3, 10), kept.substr(0, 10)) << "the start shows again once the field is left";
        EXPECT_EQ(text(15, 3, 1), " ") << "nothing is drawn beyond the field's width";
    }
}

// Right on the last character leaves a long field as it leaves a short
// one, and a field without a capacity keeps to its width.
TEST_F(FormTest, LongFieldLeavesAtTheEndOfItsCapacity) {
    std::string field(30, 'x');
    push({KEY_END, KEY_RIGHT});
    EXPECT_EQ(edit_field(0, field.data(), 5, 3, 10, 0, 0x70, 30), 30);
    EXPECT_EQ(lastkey, KEY_RIGHT);
    push({KEY_END, KEY_RIGHT});
    EXPECT_EQ(edit_field(0, field.data(), 5, 3, 10, 0, 0x70), 10);
}
