#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "calc/print/print_environment.h"
#include "platform/printer.h"
#include "platform/report_output.h"
#include "support/named_cases.h"
#include "support/temp_dir.h"
#include "testkit/headless.h"

namespace {

using named_cases::PrintTo;

// The search path holds only the test's directory. A spooler of stand-ins
// there: lpstat knows the queues "office" (idle) and "locked" (stopped) and
// names a default printer; lp writes its arguments and its input to files,
// the input only once it has all of it.
struct StatusCase;

class Printer : public testing::TestWithParam<StatusCase> {
protected:
    TempDir dir;
    void SetUp() override {
        headless_begin();   // a write that waits also watches the keyboard
        for (const char* name : {"AMORTA_LPT1", "AMORTA_LPT2", "AMORTA_LPT3"}) unsetenv(name);
        setenv("PATH", dir.path.c_str(), 1);
    }
    // default_line: what lpstat -d says; scheduler: what lpstat -r says.
    void spooler(const std::string& lp_body = "cat > \"$D/job.part\" && mv \"$D/job.part\" \"$D/job\"",
                 const std::string& default_line = "system default destination: office",
                 const std::string& scheduler = "scheduler is running") {
        const std::string d = "PATH=/usr/bin:/bin\nD='" + dir.path + "'\n";
        write_script(dir.file("lpstat"), "#!/bin/sh\n" + d +
                                             "office='printer office is idle.  enabled since today'\n"
                                             "locked='printer locked disabled since today -\n\tPaused'\n"
                                             "echo '" + scheduler + "'\n"
                                             "case \"$*\" in\n"
                                             "'-r -d -p') echo '" + default_line +
                                             "'; echo \"$office\"; echo \"$locked\" ;;\n"
                                             "'-r -poffice') echo \"$office\" ;;\n"
                                             "'-r -plocked') echo \"$locked\" ;;\n"
                                             "*) exit 1 ;;\n"
                                             "esac\n");
        write_script(dir.file("lp"), "#!/bin/sh\n" + d + "printf '%s\\n' \"$@\" > \"$D/args\"\n" + lp_body + "\n");
    }
    std::string print(int port, const std::string& text, bool abandon = false) {
        int fd = -1;
        EXPECT_EQ(printer_open(printer_target(port), &fd), 0);
        if (fd < 0) return "";
        std::size_t written = 0;
        EXPECT_EQ(report_write(fd, text.data(), text.size(), 1000, &written), 0);
        EXPECT_EQ(written, text.size());
        EXPECT_EQ(printer_close(fd, abandon), 0);
        return read_file(dir.file("job"));
    }

public:
    void spooler_with(const std::string& default_line, const std::string& scheduler = "scheduler is running") {
        spooler("cat > /dev/null", default_line, scheduler);
    }
};

TEST_F(Printer, SettingsPickTheTarget) {
    EXPECT_EQ(printer_target(1).kind, PrinterKind::spooler);
    EXPECT_EQ(printer_target(1).where, "");
    EXPECT_EQ(printer_target(2).kind, PrinterKind::none);
    setenv("AMORTA_LPT2", "/dev/usb/lp0", 1);
    setenv("AMORTA_LPT3", "office", 1);
    EXPECT_EQ(printer_target(2).kind, PrinterKind::device);
    EXPECT_EQ(printer_target(2).where, "/dev/usb/lp0");
    EXPECT_EQ(printer_target(3).kind, PrinterKind::spooler);
    EXPECT_EQ(printer_target(3).where, "office");
    EXPECT_EQ(printer_target(4).kind, PrinterKind::none);
    EXPECT_STREQ(printer_setting(3), "AMORTA_LPT3");
}

struct StatusCase {
    const char* name;
    int port;
    // Sets the port up in the test's directory: a spooler, a device...
    void (*prepare)(Printer& test, const std::string& dir);
    PrinterStatus status;
    const char* where;   // the queue or the device named, "$D/" the directory
};

TEST_P(Printer, StatusOfSaysWhyAPortIsNotReady) {
    const StatusCase& c = GetParam();
    c.prepare(*this, dir.path);
    std::string where;
    EXPECT_EQ(printer_status(printer_target(c.port), &where), c.status);
    std::string expected = c.where;
    if (expected.rfind("$D/", 0) == 0) expected = dir.path + expected.substr(2);
    EXPECT_EQ(where, expected);
    EXPECT_FALSE(file_exists(dir.file("no-such-device")));
}

void lpt2(const char* value) { setenv("AMORTA_LPT2", value, 1); }

INSTANTIATE_TEST_SUITE_P(
    Ports, Printer,
    testing::Values(
        StatusCase{"DefaultPrinterIdle", 1, [](Printer& t, const std::string&) {
                       t.spooler_with("system default destination: office");
                   }, PrinterStatus::ready, "office"},
        StatusCase{"DefaultPrinterStopped", 1, [](Printer& t, const std::string&) {
                       t.spooler_with("system default destination: locked");
                   }, PrinterStatus::queue_stopped, "locked"},
        StatusCase{"DefaultPrinterUnknown", 1, [](Printer& t, const std::string&) {
                       t.spooler_with("system default destination: gone");
                   }, PrinterStatus::unknown_queue, "gone"},
        StatusCase{"DefaultNameOnlyAPrefix", 1, [](Printer& t, const std::string&) {
                       t.spooler_with("system default destination: offi");
                   }, PrinterStatus::unknown_queue, "offi"},
        StatusCase{"NoDefaultPrinter", 1, [](Printer& t, const std::string&) {
                       t.spooler_with("no system default destination");
                   }, PrinterStatus::no_default, ""},
        StatusCase{"SchedulerNotRunning", 1, [](Printer& t, const std::string&) {
                       t.spooler_with("no system default destination",
                                                                     "scheduler is not running");
                   }, PrinterStatus::spooler_down, ""},
        StatusCase{"NoSpoolerInstalled", 1, [](Printer&, const std::string&) {}, PrinterStatus::no_spooler, ""},
        StatusCase{"SpoolerDoesNotAnswer", 1, [](Printer&, const std::string& dir) {
                       write_script(dir + "/lpstat", "#!/bin/sh\nexec /bin/sleep 60\n");
                   }, PrinterStatus::no_answer, ""},
        StatusCase{"NamedQueueIdle", 2, [](Printer& t, const std::string&) {
                       t.spooler_with("no system default destination");
                       lpt2("office");
                   }, PrinterStatus::ready, "office"},
        StatusCase{"NamedQueueStopped", 2, [](Printer& t, const std::string&) {
                       t.spooler_with("no system default destination");
                       lpt2("locked");
                   }, PrinterStatus::queue_stopped, "locked"},
        StatusCase{"NamedQueueUnknown", 2, [](Printer& t, const std::string&) {
                       t.spooler_with("no system default destination");
                       lpt2("elsewhere");
                   }, PrinterStatus::unknown_queue, "elsewhere"},
        StatusCase{"DeviceFile", 2, [](Printer&, const std::string& dir) {
                       write_script(dir + "/device", "");
                       lpt2((dir + "/device").c_str());
                   }, PrinterStatus::ready, "$D/device"},
        StatusCase{"MissingDevice", 2, [](Printer&, const std::string& dir) {
                       lpt2((dir + "/no-such-device").c_str());
                   }, PrinterStatus::no_device, "$D/no-such-device"},
        // Nothing waits for a reader that is not there.
        StatusCase{"DeviceWithoutAReader", 2, [](Printer&, const std::string& dir) {
                       mkfifo((dir + "/fifo").c_str(), 0600);
                       lpt2((dir + "/fifo").c_str());
                   }, PrinterStatus::device_refused, "$D/fifo"},
        StatusCase{"UnsetPort", 3, [](Printer&, const std::string&) {}, PrinterStatus::no_printer, ""}),
    CaseName());

TEST_F(Printer, LpGetsTheTextOnItsInput) {
    spooler();
    const std::string text = "line\r\n\fpage two\r\n";
    EXPECT_EQ(print(1, text), text);
    EXPECT_EQ(read_file(dir.file("args")), "-s\n");
    setenv("AMORTA_LPT3", "office", 1);
    EXPECT_EQ(print(3, text), text);
    EXPECT_EQ(read_file(dir.file("args")), "-s\n-doffice\n");
}

TEST_F(Printer, AbandonedJobPrintsNothing) {
    spooler();
    print(1, "half a report", true);
    EXPECT_FALSE(file_exists(dir.file("job")));
}

TEST_F(Printer, SpoolerGoneFailsTheWriteInsteadOfEndingTheProgram) {
    spooler("exit 1");
    int fd = -1;
    ASSERT_EQ(printer_open(printer_target(1), &fd), 0);
    const std::string block(65536, 'x');
    int error = 0;
    for (int i = 0; i < 64 && error == 0; ++i) {
        std::size_t written = 0;
        error = report_write(fd, block.data(), block.size(), 1000, &written);
    }
    EXPECT_EQ(error, EPIPE);
    EXPECT_EQ(printer_close(fd, false), EIO);
}

// A reader of a pipe takes the closing of its writer for the end of the
// output: the status test and the report share one opening.
TEST_F(Printer, PipeDeviceIsOpenedOnceFromItsStatusTestToTheEnd) {
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    setenv("AMORTA_LPT2", fifo.c_str(), 1);
    ASSERT_EQ(printer_status(printer_target(2)), PrinterStatus::ready);
    pollfd p{reader, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 0) << "the reader was told the output ended";
    int fd = -1;
    ASSERT_EQ(printer_open(printer_target(2), &fd), 0);
    std::size_t written = 0;
    EXPECT_EQ(report_write(fd, "abc", 3, 1000, &written), 0);
    EXPECT_EQ(printer_close(fd, false), 0);
    char got[8];
    EXPECT_EQ(read(reader, got, sizeof got), 3);
    EXPECT_EQ(read(reader, got, sizeof got), 0);
    close(reader);
}

TEST_F(Printer, DeviceFileGetsTheText) {
    const std::string device = dir.file("device");
    std::fclose(std::fopen(device.c_str(), "w"));
    setenv("AMORTA_LPT2", device.c_str(), 1);
    int fd = -1;
    ASSERT_EQ(printer_open(printer_target(2), &fd), 0);
    std::size_t written = 0;
    EXPECT_EQ(report_write(fd, "abc", 3, 1000, &written), 0);
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(printer_close(fd, false), 0);
    EXPECT_EQ(read_file(device), "abc");
}

// The start-of-program state: a job left open is abandoned, not printed,
// and a device held open since its status test is let go; the next report
// starts afresh.
TEST_F(Printer, ResetAbandonsTheOpenJobAndLetsTheHeldDeviceGo) {
    spooler();
    int fd = -1;
    ASSERT_EQ(printer_open(printer_target(1), &fd), 0);
    std::size_t written = 0;
    ASSERT_EQ(report_write(fd, "half", 4, 1000, &written), 0);
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    setenv("AMORTA_LPT2", fifo.c_str(), 1);
    ASSERT_EQ(printer_status(printer_target(2)), PrinterStatus::ready);

    printer_reset();

    EXPECT_FALSE(file_exists(dir.file("job")));
    pollfd p{reader, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 1);
    EXPECT_TRUE(p.revents & POLLHUP) << "the device is still held open";
    close(reader);
    EXPECT_EQ(print(1, "whole"), "whole");
}

}  // namespace
