// The X display the end-to-end tests run on: a server of the test's own,
// which no other server's clients reach and which admits only the test's.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/wait_limit.h"
#include "support/x_display.h"

namespace {

// Another server's display, as clients find it first: a listener on the
// abstract socket of display number, that takes no connection. It counts
// the clients that came.
class DecoyDisplay {
public:
    explicit DecoyDisplay(int number) {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        // X's own socket name, in the abstract namespace (a leading zero byte).
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
        std::copy(name.begin(), name.end(), a.sun_path + 1);
        const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&a), size) == 0 && listen(fd_, 8) == 0;
    }
    ~DecoyDisplay() {
        if (fd_ >= 0) close(fd_);
    }
    bool bound() const { return bound_; }
    int clients() {
        int n = 0;
        for (int c; (c = accept(fd_, nullptr, nullptr)) >= 0; ++n) close(c);
        return n;
    }

private:
    int fd_ = -1;
    bool bound_ = false;
};

// An environment variable set for the test's own process, put back after.
class EnvironmentEntry {
public:
    EnvironmentEntry(const char* name, const std::string& value) : name_(name) {
        if (const char* was = std::getenv(name)) was_ = was;
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentEntry() {
        if (was_) setenv(name_, was_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> was_;
};

// Whatever display the test is given and whatever listens on the numbers
// it would try first, the test's clients reach its own server alone, and
// that server admits no client without its cookie.
TEST(XDisplay, OfItsOwnReachesNoOtherServer) {
    if (program_on_path("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed";
    const int first = XDisplay::default_first_display();
    DecoyDisplay taken(first), next(first + 1);
    ASSERT_TRUE(taken.bound() && next.bound()) << "display " << first << " or the next is in use already";
    TempDir dir;
    EnvironmentEntry display("DISPLAY", ":" + std::to_string(first));
    EnvironmentEntry cookies("XAUTHORITY", dir.file("none"));
    XDisplay x(first);
    ASSERT_EQ(x.why_not(), "");
    // Past the two decoys: the first number after them that no other server
    // (another test's, run beside this one) listens on.
    ASSERT_EQ(x.display().rfind(':', 0), 0u) << x.display();
    EXPECT_GE(std::stoi(x.display().substr(1)), first + 2) << x.display();
    const ProgramRun size = x.run({"xdotool", "getdisplaygeometry"});
    EXPECT_EQ(size.status, 0) << size.err;
    EXPECT_EQ(size.out, "1280 1024\n");
    XtermOptions o;
    o.command = {"/bin/sh", "-c", "printf 'DISPLAY=%s\\n' \"$DISPLAY\"; sleep 60"};
    ASSERT_EQ(x.start_xterm(o), "");
    EXPECT_TRUE(wait_until([&] { return x.received().find("DISPLAY=" + x.display() + "\r\n") != std::string::npos; }))
        << x.received();
    // Without the cookie: refused.
    const ProgramRun refused = run_program({program_on_path("xdotool"), "getdisplaygeometry"},
                                           {"DISPLAY=" + x.display(), "XAUTHORITY=" + dir.file("none")}, 20);
    EXPECT_NE(refused.status, 0) << refused.out;
    EXPECT_EQ(taken.clients(), 0);
    EXPECT_EQ(next.clients(), 0);
}

}  // namespace
