#include <gtest/gtest.h>

#include <filesystem>

#include "fileio/IoError.h"
#include "format/HachaSetReader.h"
#include "format/OwnSetReader.h"
#include "format/PieceNames.h"
#include "format/SetFormat.h"
#include "join/JoinEngine.h"
#include "join/JoinSelection.h"
#include "join/JoinTexts.h"
#include "state/ProgramState.h"
#include "state/Refusal.h"
#include "support/HachaSet.h"
#include "support/Joins.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;

TEST(OwnSetReaderTest, PieceNamesSplitAtTheirLastDash) {
    const struct {
        const char* name;
        const char* stem;
        std::int64_t count;
    } accepted[] = {
        {"win.exe002-2", "win.exe", 2},
        {"a.b-c005-12", "a.b-c", 12},
        {"datos.zip999-999", "datos.zip", 999},
    };
    for (const auto& c : accepted) {
        auto parts = readOwnPieceName(c.name);
        ASSERT_TRUE(parts) << c.name;
        EXPECT_EQ(parts->stem, c.stem) << c.name;
        EXPECT_EQ(parts->count, c.count) << c.name;
    }
    for (const char* refused : {"datos.zip.1", "datos.zip.0", "x-", "x001-abc", "x001-0",
                                "x001-1000", "x001-9000", "x001- 3", "x001-+3",
                                // No stem, or none that names a file.
                                "001-2", "foo-3", "notes-12", "..001-2", ".001-2"}) {
        EXPECT_FALSE(readOwnPieceName(refused)) << refused;
    }
}

class OwnSetReaderState : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeBytes(dir.file("win.exe001-2"), test::patternBytes(1000));
        test::writeBytes(dir.file("win.exe002-2"), test::patternBytes(300));
        state.numpartes = 77;
        state.tamtotal = 123456;
    }
    TempDir dir;
    ProgramState state;
};

TEST_F(OwnSetReaderState, AnyPieceGivesTheSet) {
    JoinSelection::read(dir.file("win.exe002-2"), state);
    EXPECT_EQ(state.dirpartes, dir.dir());
    EXPECT_EQ(state.nombreorig, "win.exe");
    EXPECT_EQ(state.numpartes, 2);
    EXPECT_EQ(state.tamtotal, 1300);
    EXPECT_EQ(state.fileMode, OpenMode::ReadOnly);
}

TEST_F(OwnSetReaderState, AMissingFirstPieceLeavesTheOlderSize) {
    test::writeBytes(dir.file("otro005-12"), test::patternBytes(10));
    JoinSelection::read(dir.file("otro005-12"), state);
    EXPECT_EQ(state.nombreorig, "otro");
    EXPECT_EQ(state.numpartes, 12);
    EXPECT_EQ(state.tamtotal, 123456);
}

TEST_F(OwnSetReaderState, ANameThatIsNoPieceNameIsRefusedAndChangesNoCount) {
    // A name shaped like an own piece name is told it is no Zelko piece;
    // any other, which kinds Zelko joins.
    const struct {
        const char* name;
        const char* message;
    } cases[] = {{"datos.zip.1", join_texts::kNotASet},
                 {"DATOS.ZIP.00", join_texts::kNotASet},
                 {"notas.txt", join_texts::kNotASet},
                 {"f001-1000", join_texts::kNotOwn},
                 {"x001-abc", join_texts::kNotOwn}};
    for (const auto& c : cases) {
        test::writeBytes(dir.file(c.name), test::patternBytes(10));
        try {
            JoinSelection::read(dir.file(c.name), state);
            ADD_FAILURE() << c.name << " not refused";
        } catch (const Refusal& refusal) {
            EXPECT_STREQ(refusal.what(), c.message) << c.name;
        }
        EXPECT_EQ(state.numpartes, 77);
        EXPECT_EQ(state.tamtotal, 123456);
    }
}

TEST_F(OwnSetReaderState, AChosenFileThatCannotBeOpenedIsAnIoError) {
    EXPECT_THROW(JoinSelection::read(dir.file("win.exe003-3"), state), IoError);
}

TEST(HachaSetReaderTest, TheHeaderDescribesTheSet) {
    TempDir dir;
    const auto data = test::patternBytes(2500);
    auto pieces = test::writeHachaSet(dir, "datos.zip", "datos.zip", data, 1000);
    ProgramState state;
    state.nombreorig = pieces[0];
    JoinSelection::read(pieces[0], state);
    EXPECT_EQ(state.dirpartes, dir.dir());
    EXPECT_EQ(state.nombreorig, "datos.zip");
    EXPECT_EQ(state.numpartes, 3);
    EXPECT_EQ(state.tamtotal, 2500);
    EXPECT_EQ(state.inicio,
              static_cast<std::int64_t>(test::hachaHeader("datos.zip", 2500, 1000).size()));
}

TEST(HachaSetReaderTest, AHeaderNameThatWouldShowAsAnotherIsRefusedWithTheReason) {
    TempDir dir;
    const auto pieces = test::writeHachaSet(dir, "factura",
                                            "factura\xE2\x80\xAE"
                                            "fdp.exe",
                                            test::patternBytes(2500), 1000);
    try {
        HachaSetReader().describe(pieces[0]);
        FAIL() << "described";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(std::string(refusal.what()),
                  "El nombre del fichero original («factura<U+202E>fdp.exe») contiene caracteres "
                  "de control o de dirección del texto que lo harían aparecer con otro nombre");
    }
}

TEST(HachaSetReaderTest, AFileThatIsNoHachaPieceIsRefusedAndKeepsTheState) {
    TempDir dir;
    test::writeBytes(dir.file("falso.0"), std::vector<char>(100, '?'));
    ProgramState state;
    state.numpartes = 5;
    state.tamtotal = 999;
    state.inicio = 42;
    state.nombreorig = dir.file("falso.0");
    EXPECT_THROW(JoinSelection::read(dir.file("falso.0"), state), Refusal);
    EXPECT_EQ(state.dirpartes, dir.dir());
    EXPECT_EQ(state.nombreorig, dir.file("falso.0"));
    EXPECT_EQ(state.numpartes, 5);
    EXPECT_EQ(state.tamtotal, 999);
    EXPECT_EQ(state.inicio, 42);
}

TEST(HachaSetReaderTest, AnyPieceGivesTheSetFromItsFirst) {
    TempDir dir;
    const auto data = test::patternBytes(2500);
    // The first piece spelt otherwise than the header names the set: the
    // later pieces are found under either spelling.
    const auto pieces = test::writeHachaSet(dir, "datos.zip", "datos.zip", data, 1000);
    std::filesystem::rename(pieces[0], dir.file("DATOS.ZIP.0"));
    for (const bool window : {false, true}) {
        for (const std::string chosen : {"datos.zip.1", "datos.zip.2"}) {
            SCOPED_TRACE(chosen + (window ? " (window)" : " (terminal)"));
            EXPECT_EQ(formatFor(dir.file(chosen)).kind(), SetKind::Hacha);
            const SetDescription set = formatFor(dir.file(chosen)).describe(dir.file(chosen));
            EXPECT_EQ(set.pieces[0].path, dir.file("DATOS.ZIP.0"));
            EXPECT_TRUE(set.complete());
            TempDir out;
            test::JoinSetup setup = test::JoinSetup().into(out.dir());
            if (!window) {
                setup.fromTerminal();
            }
            EXPECT_EQ(test::readBytes(test::join(dir.file(chosen), setup).output), data);
        }
    }
}

TEST(HachaSetReaderTest, APiecePastTheHeadersEndOrWithoutAFirstIsRefused) {
    TempDir dir;
    test::writeHachaSet(dir, "datos.zip", "datos.zip", test::patternBytes(2500), 1000);
    test::writeBytes(dir.file("datos.zip.5"), test::patternBytes(1000));
    try {
        formatFor(dir.file("datos.zip.5")).describe(dir.file("datos.zip.5"));
        FAIL() << "described";
    } catch (const Refusal& refusal) {
        EXPECT_NE(
            std::string(refusal.what()).find("(fichero: " + dir.file("datos.zip.5") + ") sobra"),
            std::string::npos)
            << refusal.what();
    }
    // A later piece whose ".0" is no Hacha first piece is no Hacha piece.
    test::writeBytes(dir.file("otro.0"), test::patternBytes(1000));
    test::writeBytes(dir.file("otro.1"), test::patternBytes(1000));
    EXPECT_NE(formatFor(dir.file("otro.1")).kind(), SetKind::Hacha);
}

}  // namespace
}  // namespace zelko
