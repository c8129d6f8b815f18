#include "support/browsers.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "support/temp_dir.h"

namespace {

std::string file_url(const std::string& file) { return "file://" + std::filesystem::absolute(file).string(); }

// Chromium's switches for a run that talks to no network service and
// keeps nothing; its sandbox cannot start as root.
std::vector<std::string> chromium_args(const TempDir& profile) {
    std::vector<std::string> args = {chromium_program(), "--headless"};
    if (geteuid() == 0) args.push_back("--no-sandbox");
    for (const char* a : {"--disable-gpu", "--no-first-run", "--disable-background-networking",
                          "--disable-component-update", "--disable-sync", "--hide-scrollbars"})
        args.push_back(a);
    args.push_back("--user-data-dir=" + profile.path);
    return args;
}

}  // namespace

std::string chromium_program() {
    const std::string path = program_on_path("chromium");
    return path.empty() ? program_on_path("chromium-browser") : path;
}

std::string firefox_program() { return program_on_path("firefox-esr"); }

ProgramRun chromium_dom(const std::string& file) {
    const TempDir profile;
    std::vector<std::string> args = chromium_args(profile);
    args.insert(args.end(), {"--dump-dom", file_url(file)});
    return run_program(args, {"HOME=" + profile.path}, 120);
}

ProgramRun chromium_pdf(const std::string& file, const std::string& pdf) {
    const TempDir profile;
    std::vector<std::string> args = chromium_args(profile);
    args.insert(args.end(), {"--no-pdf-header-footer", "--print-to-pdf=" + pdf, file_url(file)});
    return run_program(args, {"HOME=" + profile.path}, 120);
}

ProgramRun chromium_picture(const std::string& file, const std::string& png, int width, int height) {
    const TempDir profile;
    std::vector<std::string> args = chromium_args(profile);
    args.insert(args.end(), {"--screenshot=" + png, "--window-size=" + std::to_string(width) + "," +
                             std::to_string(height), file_url(file)});
    return run_program(args, {"HOME=" + profile.path}, 120);
}

ProgramRun firefox_picture(const std::string& file, const std::string& png, int width, int height) {
    const TempDir home;
    const std::string profile = home.file("profile");
    std::filesystem::create_directory(profile);
    return run_program({firefox_program(), "--headless", "--no-remote", "-profile", profile, "--screenshot", png,
                        "--window-size", std::to_string(width) + "," + std::to_string(height), file_url(file)},
                       {"HOME=" + home.path, "MOZ_CRASHREPORTER_DISABLE=1"}, 120);
}

Picture read_picture(const std::string& png) {
    Picture picture;
    const ProgramRun size = run_program({program_on_path("identify"), "-format", "%w %h", png});
    if (size.status != 0 || std::sscanf(size.out.c_str(), "%d %d", &picture.width, &picture.height) != 2) return {};
    const ProgramRun rgb = run_program({program_on_path("convert"), png, "-alpha", "off", "-depth", "8", "rgb:-"});
    const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
    if (rgb.status != 0 || rgb.out.size() != count * 3) return {};
    picture.pixels.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        const auto byte = [&](std::size_t j) { return static_cast<uint32_t>(static_cast<unsigned char>(rgb.out[3 * k + j])); };
        picture.pixels[k] = byte(0) << 16 | byte(1) << 8 | byte(2);
    }
    return picture;
}

