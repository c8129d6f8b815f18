#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/printer.h"
#include "support/temp_dir.h"

namespace {

// The search path holds only the test's directory. A spooler of stand-ins
// there: lpstat knows the queue
// "office" and names it the default; lp writes its arguments and its input
// to files, the input only once it has all of it.
class Printer : public testing::Test {
protected:
    TempDir dir;
    void SetUp() override {
        for (const char* name : {"AMORTA_LPT1", "AMORTA_LPT2", "AMORTA_LPT3"}) unsetenv(name);
        setenv("PATH", dir.path.c_str(), 1);
    }
    void spooler(const std::string& lp_body = "cat > \"$D/job.part\" && mv \"$D/job.part\" \"$D/job\"") {
        const std::string d = "PATH=/usr/bin:/bin\nD='" + dir.path + "'\n";
        write_script(dir.file("lpstat"), "#!/bin/sh\n" + d +
                                             "case \"$1\" in\n"
                                             "-d) echo 'system default destination: office' ;;\n"
                                             "-poffice) echo 'printer office is idle.  enabled since today' ;;\n"
                                             "-plocked) echo 'printer locked disabled since today' ;;\n"
                                             "*) exit 1 ;;\n"
                                             "esac\n");
        write_script(dir.file("lp"), "#!/bin/sh\n" + d + "printf '%s\\n' \"$@\" > \"$D/args\"\n" + lp_body + "\n");
    }
    std::string print(int port, const std::string& text, bool abandon = false) {
        const int fd = printer_open(port);
        EXPECT_GE(fd, 0);
        if (fd < 0) return "";
        EXPECT_EQ(printer_write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        EXPECT_EQ(printer_close(fd, abandon), 0);
        return read_file(dir.file("job"));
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
}

TEST_F(Printer, MissingDeviceIsNotReady) {
    setenv("AMORTA_LPT2", dir.file("no-such-device").c_str(), 1);
    EXPECT_FALSE(printer_ready(2));
    EXPECT_LT(printer_open(2), 0);
    EXPECT_FALSE(file_exists(dir.file("no-such-device")));
}

TEST_F(Printer, DeviceWithoutAReaderIsNotReadyAndNothingWaits) {
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    setenv("AMORTA_LPT2", fifo.c_str(), 1);
    EXPECT_FALSE(printer_ready(2));
}

TEST_F(Printer, UnsetPortHasNoPrinter) { EXPECT_FALSE(printer_ready(3)); }

TEST_F(Printer, SpoolerStatus) {
    EXPECT_FALSE(printer_ready(1)) << "no spooler installed";
    spooler();
    EXPECT_TRUE(printer_ready(1));
    setenv("AMORTA_LPT2", "office", 1);
    EXPECT_TRUE(printer_ready(2));
    setenv("AMORTA_LPT2", "locked", 1);
    EXPECT_FALSE(printer_ready(2));
    setenv("AMORTA_LPT2", "elsewhere", 1);
    EXPECT_FALSE(printer_ready(2));
}

TEST_F(Printer, SpoolerWithoutADefaultIsNotReady) {
    write_script(dir.file("lpstat"), "#!/bin/sh\necho 'no system default destination'\n");
    EXPECT_FALSE(printer_ready(1));
}

TEST_F(Printer, SpoolerThatDoesNotAnswerIsNotReady) {
    write_script(dir.file("lpstat"), "#!/bin/sh\nexec /bin/sleep 60\n");
    EXPECT_FALSE(printer_ready(1));
}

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
    const int fd = printer_open(1);
    ASSERT_GE(fd, 0);
    const std::string block(65536, 'x');
    ssize_t written = 0;
    for (int i = 0; i < 64 && written >= 0; ++i) written = printer_write(fd, block.data(), block.size());
    EXPECT_LT(written, 0);
    EXPECT_EQ(errno, EPIPE);
    EXPECT_NE(printer_close(fd, false), 0);
}

TEST_F(Printer, DeviceFileGetsTheText) {
    const std::string device = dir.file("device");
    std::fclose(std::fopen(device.c_str(), "w"));
    setenv("AMORTA_LPT2", device.c_str(), 1);
    ASSERT_TRUE(printer_ready(2));
    const int fd = printer_open(2);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(printer_write(fd, "abc", 3), 3);
    EXPECT_EQ(printer_close(fd, false), 0);
    EXPECT_EQ(read_file(device), "abc");
}

}  // namespace
