// Sets as other tools leave them, joined from each of their pieces: HOZ's
// empty piece after an exact multiple and its header-only set of an empty
// file, and a .crc of another original that shares the pieces' base name
// (Double Commander and Total Commander name it after the original less
// its extension). Each must give the original back, and say what it left
// out, or why it checked nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "support/Cases.h"
#include "support/Joins.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;

bool has(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

void shell(const TempDir& dir, const std::string& command) {
    const std::string line = "cd '" + dir.path() + "' && { " + command + "; } >/dev/null 2>&1";
    ASSERT_EQ(std::system(line.c_str()), 0) << command;
}

// A Total Commander .crc file: CR LF lines, the name, size and CRC-32.
void writeCrc(const TempDir& dir, const std::string& name, const std::string& original,
              std::int64_t size) {
    const std::string text =
        "filename=" + original + "\r\nsize=" + std::to_string(size) + "\r\ncrc32=1A2B3C4D\r\n";
    test::writeBytes(dir.file(name), std::vector<char>(text.begin(), text.end()));
}

struct ToolCase : test::Labelled {
    // A tool the case needs, or nullptr.
    const char* tool;
    std::int64_t size;
    // Cuts "orig" into the set (the original is then moved aside).
    std::function<void(const TempDir&)> make;
    // The pieces to join from, and the name the output takes.
    std::vector<std::string> from;
    std::string output;
    // A sentence the join tells of what it found, or empty.
    std::string tells;
    // What the result says it checked.
    Verification::Mode checked;
};

class OtherToolsSets : public ::testing::TestWithParam<ToolCase> {};

TEST_P(OtherToolsSets, JoinFromAnyPieceToTheOriginal) {
    const ToolCase& c = GetParam();
    if (c.tool != nullptr && !has(c.tool)) {
        GTEST_SKIP() << c.tool << " is not installed (script/setup installs it)";
    }
    TempDir dir;
    const std::vector<char> data = test::patternBytes(static_cast<std::size_t>(c.size), 7);
    test::writeBytes(dir.file("orig"), data);
    c.make(dir);
    std::filesystem::remove(dir.file("orig"));
    const std::vector<std::string> before = dir.names();
    for (const std::string& piece : c.from) {
        SCOPED_TRACE(piece);
        TempDir out;
        test::ScriptedAnswers answers;
        std::optional<JoinPlan> plan =
            test::planFor(dir.file(piece), test::JoinSetup().into(out.dir()), answers);
        ASSERT_TRUE(plan);
        const JoinResult result = JoinEngine().run(*plan, {});
        EXPECT_EQ(result.output, out.file(c.output));
        EXPECT_EQ(test::readBytes(out.file(c.output)), data);
        EXPECT_EQ(result.verification.mode, c.checked);
        if (!c.tells.empty()) {
            const auto& said = plan->notices();
            EXPECT_TRUE(std::any_of(
                said.begin(), said.end(),
                [&](const std::string& s) { return s.find(c.tells) != std::string::npos; }))
                << "not told: " << c.tells;
        }
        EXPECT_TRUE(answers.asked.empty());
        EXPECT_EQ(dir.names(), before);
    }
}

constexpr std::int64_t kMiB = 1024 * 1024;

INSTANTIATE_TEST_SUITE_P(
    Cases, OtherToolsSets,
    ::testing::Values(
        // HOZ cuts an exact multiple into one piece more, empty.
        ToolCase{"HozExactMultiple",
                 "hoz",
                 3 * kMiB,
                 [](const TempDir& d) {
                     shell(d,
                           "mv orig big.bin && hoz -c 1M big.bin && "
                           "test ! -s big.bin.3 && rm big.bin");
                 },
                 {"big.bin.0", "big.bin.1", "big.bin.3"},
                 "big.bin",
                 "big.bin.3 está vacía y queda fuera del juego",
                 Verification::Mode::NoFile},
        // HOZ's set of an empty file is its header alone.
        ToolCase{"HozEmptyFile",
                 "hoz",
                 0,
                 [](const TempDir& d) {
                     shell(d, "mv orig vacio.txt && hoz -c 1M vacio.txt && rm vacio.txt");
                 },
                 {"vacio.txt.0"},
                 "vacio.txt",
                 "",
                 Verification::Mode::NoFile},
        // peli.mkv cut by Total Commander's names (peli.001 ...) beside the
        // peli.crc another cut wrote for peli.avi.
        ToolCase{"CrcOfAnotherOriginalBesideStemPieces",
                 nullptr,
                 3500,
                 [](const TempDir& d) {
                     shell(d,
                           "split -b 1000 -d -a 3 --numeric-suffixes=1 orig peli. && "
                           "head -c 2200 orig > peli.avi && "
                           "split -b 1000 -d -a 3 --numeric-suffixes=1 peli.avi peli.avi. && "
                           "rm peli.avi");
                     writeCrc(d, "peli.crc", "peli.avi", 2200);
                 },
                 {"peli.001", "peli.003", "peli.004"},
                 "peli",
                 "peli.crc describe otro fichero (peli.avi, 2200 bytes)",
                 Verification::Mode::OtherFiles},
        ToolCase{"CrcOfAnotherOriginalBesideNamedPieces",
                 nullptr,
                 3500,
                 [](const TempDir& d) {
                     shell(d, "split -b 1000 -d -a 3 --numeric-suffixes=1 orig peli.mkv.");
                     writeCrc(d, "peli.crc", "peli.avi", 2200);
                 },
                 {"peli.mkv.001", "peli.mkv.004"},
                 "peli.mkv",
                 "peli.crc describe otro fichero (peli.avi, 2200 bytes)",
                 Verification::Mode::OtherFiles}),
    test::byLabel);

}  // namespace
}  // namespace zelko
