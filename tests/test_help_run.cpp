// helprun, the calculator's way into the help reader: the messages it shows
// when the help cannot be loaded, and the reader run on the start and file given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "helpview/viewer.h"
#include "support/viewer_fixture.h"
#include "testkit/alloc_hook.h"
#include "testkit/headless.h"
#include "textwin/forms.h"
#include "textwin/input.h"
#include "textwin/memory.h"
#include "textwin/video.h"
#include "textwin/windows.h"

namespace {

int allocations_left;
// Fails the allocation after allocations_left more, once.
void* limited_alloc(std::size_t bytes) { return allocations_left-- == 0 ? nullptr : std::malloc(bytes); }

// helprun with help_viewer set up as the reader sets it, the loader
// answering as told.
class HelpRunTest : public ViewerTest {
protected:
    static inline uint16_t answer_length;
    static inline bool answer_text;
    static char* answer(const char*, uint16_t* length) {
        char* given = answer_text ? ViewerTest::load(nullptr, length) : nullptr;
        *length = answer_length;
        return given;
    }
    void SetUp() override {
        ViewerTest::SetUp();
        help_viewer.loader = answer;
        help_viewer.link_buffer = 250;
        text = BASIC_HELP;
        answer_length = static_cast<uint16_t>(text.size());
        answer_text = true;
    }
    // The message shown, or "" when the viewer opened its window instead.
    static std::string message() {
        if (shots.empty()) return "<none>";
        return trimmed(shots[0].screen_row(11).substr(shots[0].screen_row(11).find_first_not_of(' ')));
    }
};

struct FailureCase {
    const char* what;
    uint16_t length;
    bool text;
    bool loader;
    int allocations;    // before the next one fails; -1 for no limit
    const char* message;
};

TEST_F(HelpRunTest, FailuresShowTheirMessage) {
    const FailureCase cases[] = {
        {"file missing", 0, false, true, -1, "Help File Not Found"},
        {"not a help file, a text anyway", 0, true, true, -1, "Help File Not Found"},
        {"no loader", 0, false, false, -1, "Help File Not Found"},
        {"no memory for the text", 20, false, true, -1, "Not Enough Memory to Load Help"},
        {"no memory for the link buffer", 20, true, true, 0, "Not Enough Memory to Load Help"},
        {"no memory for the window", 20, true, true, 1, "Not Enough Memory to Load Help"},
        {"no memory for the window's save buffer", 20, true, true, 2, "Not Enough Memory to Load Help"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        help_viewer.text = nullptr;
        answer_length = c.length ? static_cast<uint16_t>(text.size()) : 0;
        answer_text = c.text;
        help_viewer.loader = c.loader ? answer : nullptr;
        allocations_left = c.allocations;
        set_alloc_hook(c.allocations >= 0 ? limited_alloc : nullptr);
        shots.clear();
        script.assign({{'x'}});
        lastkey = 5;
        helprun("NDX", "TEST.HLX");
        set_alloc_hook(nullptr);
        EXPECT_EQ(shots.size(), 1u);
        EXPECT_NE(message().find(c.message), std::string::npos) << message();
        EXPECT_EQ(lastkey, 0);
        EXPECT_EQ(fatalon, 1);
        EXPECT_EQ(clrtab[CLR_DLG_FRAME], 0x3F);
        EXPECT_EQ(wnlist, nullptr);
        EXPECT_EQ(wncurrent, nullptr);
    }
}

TEST_F(HelpRunTest, ViewerRunsOnTheStartAndFileGiven) {
    script.assign({{KEY_ESC}});
    helprun("Loa", "OTHER.HLX");
    EXPECT_STREQ(help_viewer.file, "OTHER.HLX");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(first_row(shots[0]), "Topic XYZ");
    EXPECT_EQ(lastkey, 0);
}

}  // namespace
