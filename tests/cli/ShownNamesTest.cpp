// Names as zelko-cli shows them: a name that would not show as itself (a
// line feed, an escape sequence, a control, bytes that are no UTF-8) is
// written out in every command's output, so that a set's names cannot
// rewrite what the terminal shows; plain names are left as they are.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "fileio/ShownPaths.h"
#include "support/Cli.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::CliOutcome;
using test::runCli;
using test::TempDir;

[[maybe_unused]] const bool kToolSpeaksSpanish = ::setenv("LC_ALL", "C.UTF-8", 1) == 0;

// A line feed that would fake a line, an escape sequence that clears the
// screen, a control.
const std::string kHostile = "x\n\033[2Jzelko\x01.bin";

// No byte a terminal would act on: controls other than the lines' own
// line feeds, DEL, C1 controls, ESC above all.
bool onlyShownBytes(const std::string& text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto b = static_cast<unsigned char>(text[at]);
        if ((b < 0x20 && b != '\n') || b == 0x7F ||
            (b == 0xC2 && at + 1 < text.size() &&
             static_cast<unsigned char>(text[at + 1]) <= 0x9F)) {
            return false;
        }
    }
    return true;
}

TEST(ShownNameTest, PlainNamesStayAndOthersAreWrittenAsAShellWord) {
    struct Case {
        std::string name;
        std::string shown;
    } cases[] = {
        {"a b.txt", "a b.txt"},
        {"/tmp/año con ñ/café é.bin", "/tmp/año con ñ/café é.bin"},
        {"it's", "it's"},
        {"", ""},
        {kHostile, "'x'$'\\n\\033''[2Jzelko'$'\\001''.bin'"},
        {"caf\xe9.bin", "'caf'$'\\351''.bin'"},
        {"it's\tx", "'it'\\''s'$'\\t''x'"},
        {"\r", "$'\\r'"},
        // DEL, a C1 control (CSI), a mark that turns the text's direction.
        {"a\x7f", "'a'$'\\177'"},
        {"a\xc2\x9b"
         "b",
         "'a'$'\\302\\233''b'"},
        {"a\xe2\x80\xae"
         "b",
         "'a'$'\\342\\200\\256''b'"},
        // A cut or overlong character is no UTF-8.
        {"a\xc3", "'a'$'\\303'"},
        {"\xe0\x80\xaf", "$'\\340\\200\\257'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownName(c.name), c.shown) << c.name;
        EXPECT_TRUE(onlyShownBytes(shownName(c.name))) << c.name;
    }
}

// The guard of whole sentences writes out what a name left in one, and
// leaves the sentence's words; a window keeps its line breaks and bytes
// the toolkit shows as U+FFFD.
TEST(ShownNameTest, VisibleTextWritesOutOnlyWhatWouldNotShow) {
    EXPECT_EQ(visibleText("Fichero /tmp/" + kHostile + " partido correctamente"),
              "Fichero /tmp/x$'\\n\\033'[2Jzelko$'\\001'.bin partido correctamente");
    EXPECT_EQ(visibleText("Fichero café ñ «a b»"), "Fichero café ñ «a b»");
    EXPECT_EQ(visibleText("uno\ndos\033[K caf\xe9", Kept::LineBreaksAndBytes),
              "uno\ndos$'\\033'[K caf\xe9");
}

// Each command's output, and an error a command refuses with, with a
// hostile name and with a plain one.
TEST(ShownNameTest, EveryCommandWritesOutAHostileNameAndLeavesAPlainOne) {
    for (const std::string& name : {kHostile, std::string("año con ñ é.bin")}) {
        SCOPED_TRACE(shownName(name));
        const bool hostile = name == kHostile;
        TempDir dir;
        TempDir out;
        ASSERT_EQ(::mkdir(out.file(name).c_str(), 0700), 0);
        test::writeBytes(dir.file(name), test::patternBytes(3000));
        const std::string piece = dir.file(name + "001-2");
        struct Step {
            std::vector<std::string> args;
            int exitCode;
            // The name of what the output must name, as it must show it.
            std::string named;
        } steps[] = {
            {{"dividir", dir.file(name), "-t", "2K"}, 0, dir.file(name)},
            {{"info", piece}, 0, piece},
            // Into a folder of that name: the set's own name is refused
            // for the output (format/NameSafety), a folder's is not.
            {{"juntar", piece, "-o", "copia", "-d", out.file(name)}, 0, out.file(name) + "/copia"},
            // A refusal: the original is still beside the pieces, and the
            // hostile name is refused as an output name.
            {{"juntar", piece}, 1, {}},
            {{"dividir", dir.file(name + ".falta")}, 2, {}},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.args.front());
            const CliOutcome outcome = runCli(step.args, dir);
            EXPECT_EQ(outcome.exitCode, step.exitCode) << outcome.err;
            const std::string all = outcome.out + outcome.err;
            EXPECT_TRUE(onlyShownBytes(all)) << all;
            if (!hostile) {
                EXPECT_NE(all.find(name), std::string::npos) << all;
            } else if (step.exitCode == 1) {
                // Told by the core with its characters written out.
                EXPECT_NE(all.find("x<U+000A><U+001B>[2Jzelko"), std::string::npos) << all;
            } else if (!step.named.empty()) {
                EXPECT_NE(all.find(shownName(step.named)), std::string::npos) << all;
            } else {
                EXPECT_NE(all.find("x$'\\n\\033'[2Jzelko$'\\001'.bin"), std::string::npos) << all;
            }
        }
    }
}

}  // namespace
}  // namespace zelko
