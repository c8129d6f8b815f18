#include "support/x_display.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <sstream>

#include "support/wait_limit.h"

namespace {

constexpr int START_LIMIT_MS = WAIT_MS;
constexpr int POLL_MS = 50;
constexpr unsigned COMMAND_LIMIT_S = 20;
// Display numbers from FIRST_DISPLAY on, spread by the process id.
constexpr int FIRST_DISPLAY = 100, DISPLAY_SPREAD = 800, DISPLAY_TRIES = 10;
const std::string SCREEN_SIZE = "1280x1024", SCREEN_WIDTH_HEIGHT = "1280 1024";

// The display number Xvfb writes on the descriptor once it takes
// connections, "" when it does not within the limit.
std::string read_display_number(int fd) {
    std::string got;
    for (int waited = 0; waited < START_LIMIT_MS && got.find('\n') == std::string::npos; waited += POLL_MS) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, POLL_MS) <= 0) continue;
        char buf[32];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    const size_t end = got.find('\n');
    return end == std::string::npos ? "" : got.substr(0, end);
}

// The inodes of the sockets listening as X display number (the abstract
// one "@.../.X11-unix/XN" and the file ".../.X11-unix/XN") in this network
// namespace, from the kernel's table of Unix sockets.
std::vector<std::string> listeners(int number) {
    const std::string tail = "/.X11-unix/X" + std::to_string(number);
    std::vector<std::string> inodes;
    std::istringstream table(read_file("/proc/net/unix"));
    std::string line;
    std::getline(table, line);   // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, refs, protocol, flags, type, st, inode, path;
        fields >> slot >> refs >> protocol >> flags >> type >> st >> inode >> path;
        const bool listening = flags == "00010000";
        if (listening && path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
            inodes.push_back(inode);
    }
    return inodes;
}

// True when there are sockets and every one of them is an open descriptor of process pid.
bool owned_by(const std::vector<std::string>& inodes, pid_t pid) {
    std::set<std::string> own;
    const std::string fd_dir = "/proc/" + std::to_string(pid) + "/fd";
    if (DIR* d = opendir(fd_dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            char target[64];
            const ssize_t n = readlink((fd_dir + "/" + e->d_name).c_str(), target, sizeof target - 1);
            if (n > 0) own.insert(std::string(target, static_cast<size_t>(n)));
        }
        closedir(d);
    }
    if (inodes.empty()) return false;
    for (const std::string& inode : inodes)
        if (!own.count("socket:[" + inode + "]")) return false;
    return true;
}

// 16 random bytes in hex: the display's cookie.
std::string cookie() {
    unsigned char bytes[16] = {};
    if (FILE* f = std::fopen("/dev/urandom", "rb")) {
        if (std::fread(bytes, 1, sizeof bytes, f) != sizeof bytes) bytes[0] = 0;
        std::fclose(f);
    }
    std::string hex;
    char two[3];
    for (unsigned char b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

// The number after "NAME=" in xdotool's --shell output, 0 when absent.
int shell_value(const std::string& text, const std::string& name) {
    const size_t at = text.find(name + "=");
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + name.size() + 1);
}

// A binary PPM (P6, 8 bits) as import writes it.
Image read_ppm(const std::string& bytes) {
    Image image;
    std::istringstream in(bytes);
    std::string magic;
    int max = 0;
    in >> magic >> image.width >> image.height >> max;
    in.get();
    const size_t start = static_cast<size_t>(in.tellg());
    const size_t count = static_cast<size_t>(image.width) * image.height;
    if (magic != "P6" || max != 255 || in.fail() || bytes.size() < start + 3 * count) return Image{};
    image.pixels.resize(count);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + start);
    for (size_t i = 0; i < count; ++i, p += 3) image.pixels[i] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    return image;
}

}  // namespace

int XDisplay::default_first_display() { return FIRST_DISPLAY + static_cast<int>(getpid() % DISPLAY_SPREAD); }

XDisplay::XDisplay(int first) {
    const std::string server = program_on_path("Xvfb");
    if (server.empty()) {
        why_not_ = "Xvfb is not installed";
        return;
    }
    if (program_on_path("xauth").empty()) {
        why_not_ = "xauth is not installed";
        return;
    }
    std::string tried;
    for (int k = 0; k < DISPLAY_TRIES; ++k) {
        const std::string failed = start_server(server, first + k);
        if (failed.empty()) return;
        tried += "\n:" + std::to_string(first + k) + ": " + failed;
    }
    why_not_ = "no X server of the test's own could be started:" + tried;
}

// "" when the server on display number is up and alone there, else why not
// (and nothing of it is left running).
std::string XDisplay::start_server(const std::string& server, int number) {
    const std::string name = ":" + std::to_string(number);
    if (!listeners(number).empty()) return "another server listens there";
    const std::string cookies = dir_.file("cookies");
    std::remove(cookies.c_str());
    const ProgramRun added = run_program({program_on_path("xauth"), "-q", "-f", cookies, "add", name, ".", cookie()},
                                         {}, COMMAND_LIMIT_S);
    if (added.status != 0) return "xauth failed: " + added.err;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return "no pipe for the X server's display number";
    const std::string log = dir_.file("xvfb.log");
    server_ = start_background({server, name, "-displayfd", "3", "-auth", cookies, "-screen", "0", SCREEN_SIZE + "x24",
                                "-nolisten", "tcp"},
                               {}, log, fds[1]);
    close(fds[1]);
    const std::string ready = server_ > 0 ? read_display_number(fds[0]) : "";
    close(fds[0]);
    std::string failed;
    if (ready != std::to_string(number)) failed = "the X server did not start: " + read_file(log);
    // Clients connect to the abstract socket first, then to the file: both
    // must be the server's own.
    else if (!owned_by(listeners(number), server_)) failed = "its sockets are not all the server's own";
    if (failed.empty()) {
        display_ = name;
        // The server answers with its own screen, admitting the cookie.
        const ProgramRun size = run({"xdotool", "getdisplaygeometry"});
        if (size.out != SCREEN_WIDTH_HEIGHT + "\n") failed = "the X server does not answer as the one started: " + size.out + size.err;
    }
    if (failed.empty()) return "";
    stop_background(server_, 2000);
    server_ = -1;
    display_.clear();
    return failed;
}

std::vector<std::string> XDisplay::client_environment() const {
    return {"DISPLAY=" + display_, "XAUTHORITY=" + dir_.file("cookies")};
}

XDisplay::~XDisplay() {
    stop_background(xterm_, 2000);
    stop_background(server_, 2000);
}

ProgramRun XDisplay::run(std::vector<std::string> argv) {
    const std::string path = program_on_path(argv[0]);
    if (path.empty()) {
        ProgramRun missing;
        missing.err = argv[0] + " is not installed";
        return missing;
    }
    argv[0] = path;
    return run_program(argv, client_environment(), COMMAND_LIMIT_S);
}

bool XDisplay::xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv).status == 0;
}

bool XDisplay::focus(bool on) {
    std::string target = window_;
    if (!on) {
        const ProgramRun root = run({"xdotool", "search", "--maxdepth", "0", "--name", ""});
        target = root.out.substr(0, root.out.find('\n'));
    }
    return !target.empty() && xdotool({"windowfocus", "--sync", target});
}

std::string XDisplay::start_xterm(const XtermOptions& o) {
    const std::string xterm = program_on_path("xterm");
    if (xterm.empty()) return "xterm is not installed";
    std::vector<std::string> argv = {xterm, "-geometry", std::to_string(o.cols) + "x" + std::to_string(o.rows) + "+0+0",
                                     "-bw", "0", "-b", "0", "+sb", "-fa", o.font, "-fs", std::to_string(o.font_size),
                                     "-l", "-lf", dir_.file("xterm.log"), "-e"};
    argv.insert(argv.end(), o.command.begin(), o.command.end());
    std::vector<std::string> env = o.environment;
    for (const std::string& entry : client_environment()) env.push_back(entry);
    xterm_ = start_background(argv, env, dir_.file("xterm.out"));
    if (xterm_ < 0) return "xterm could not be started";
    const bool shown = wait_until([&] {
        const ProgramRun found = run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(xterm_)});
        if (found.status == 0) window_ = found.out.substr(0, found.out.find('\n'));
        return found.status == 0;
    }, START_LIMIT_MS, POLL_MS);
    if (!shown)
        return "xterm's window never showed: " + read_file(dir_.file("xterm.out")) + "\nthe X server on " + display_ +
               " said: " + read_file(dir_.file("xvfb.log"));
    const ProgramRun geometry = run({"xdotool", "getwindowgeometry", "--shell", window_});
    width_ = shell_value(geometry.out, "WIDTH");
    height_ = shell_value(geometry.out, "HEIGHT");
    cell_w_ = width_ / o.cols;
    cell_h_ = height_ / o.rows;
    if (cell_w_ <= 0 || cell_h_ <= 0) return "xterm's window has no size: " + geometry.out + geometry.err;
    // No window manager gives the focus: the pointer goes in, the focus is set.
    const bool pointer = xdotool({"mousemove", std::to_string(width_ / 2), std::to_string(height_ / 2)});
    return pointer && focus(true) ? "" : "xdotool failed";
}

std::string XDisplay::received() const { return read_file(dir_.file("xterm.log")); }

Image XDisplay::screenshot() {
    const std::string shot = dir_.file("shot.ppm");
    const std::string crop = std::to_string(width_) + "x" + std::to_string(height_) + "+0+0";
    if (run({"import", "-window", "root", "-crop", crop, "-depth", "8", "ppm:" + shot}).status != 0) return Image{};
    return read_ppm(read_file(shot));
}
