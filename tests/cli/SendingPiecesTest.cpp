// The lines the guide gives a recipient without 7-Zip, Total Commander or
// Zelko, run as it gives them: under sh on a set past .999, and under
// wine's cmd, each beside the set's checksum list, which must stay out.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/Cli.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;

// The indented line of README.md that starts so.
std::string guideLine(const std::string& start) {
    std::ifstream guide(ZELKO_SOURCE_DIR "/README.md");
    std::string line;
    while (std::getline(guide, line)) {
        if (line.rfind("    " + start, 0) == 0) {
            return line.substr(4);
        }
    }
    ADD_FAILURE() << "README.md has no line starting " << start;
    return {};
}

// A numbered set of video.mp4 made by zelko-cli, with its list.
std::vector<char> numberedSet(const TempDir& dir, std::int64_t size, const std::string& piece) {
    const auto data = test::patternBytes(size, 3);
    test::writeBytes(dir.file("video.mp4"), data);
    const test::CliOutcome split = test::runCli(
        {"dividir", dir.file("video.mp4"), "-t", piece, "--numeradas", "--suma", "-q"}, dir);
    EXPECT_EQ(split.exitCode, 0) << split.err;
    std::filesystem::remove(dir.file("video.mp4"));
    return data;
}

TEST(SendingPiecesTest, TheShellLineJoinsPastTheThreeDigitNames) {
    TempDir dir;
    const auto data = numberedSet(dir, 1002 * 7 - 3, "7");
    ASSERT_TRUE(std::filesystem::exists(dir.file("video.mp4.1002")));
    const std::string line = guideLine("sh -c");
    ASSERT_EQ(std::system(("cd '" + dir.path() + "' && " + line).c_str()), 0) << line;
    EXPECT_EQ(test::readBytes(dir.file("video.mp4")), data);
}

TEST(SendingPiecesTest, TheCommandPromptLineJoinsWithoutTheList) {
    const char* wine = std::filesystem::exists("/usr/lib/wine/wine64")  ? "/usr/lib/wine/wine64"
                       : std::system("command -v wine >/dev/null") == 0 ? "wine"
                                                                        : nullptr;
    if (wine == nullptr) {
        GTEST_SKIP() << "needs wine (Debian's wine64) to run cmd";
    }
    TempDir dir;
    TempDir prefix;
    const auto data = numberedSet(dir, 3500, "1000");
    const std::string line = guideLine("type nul");
    std::ofstream(dir.path() + ".cmd") << line << "\r\nexit\r\n";
    const std::string command = "cd '" + dir.path() + "' && WINEPREFIX='" + prefix.path() +
                                "' WINEDEBUG=-all " + wine + " cmd < '" + dir.path() +
                                ".cmd' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::filesystem::remove(dir.path() + ".cmd");
    ASSERT_EQ(status, 0) << line;
    EXPECT_EQ(test::readBytes(dir.file("video.mp4")), data) << line;
}

}  // namespace
}  // namespace zelko
