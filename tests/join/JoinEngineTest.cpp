#include "join/JoinEngine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "fileio/IoError.h"
#include "format/HachaSetReader.h"
#include "format/OwnSetReader.h"
#include "format/PieceNames.h"
#include "join/JoinSelection.h"
#include "split/SplitEngine.h"
#include "state/ProgramState.h"
#include "state/Refusal.h"
#include "support/Cases.h"
#include "support/Descriptors.h"
#include "support/HachaSet.h"
#include "support/Joins.h"
#include "support/OwnSet.h"
#include "support/SmallTmpfs.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;

// Splits data into own pieces in dir and returns the path of the last one.
std::string ownSet(const TempDir& dir, const std::string& name, const std::vector<char>& data,
                   std::int64_t pieceSize) {
    return test::writeOwnSet(dir, name, data, pieceSize).back();
}

using test::join;
using test::JoinSetup;

struct RoundTrip : test::Labelled {
    SetKind kind;
    std::int64_t size;
    std::int64_t pieceSize;
    std::string field = test::kNoChecksum;
};

class JoinRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(JoinRoundTrip, GivesTheOriginalBackByteForByte) {
    const RoundTrip& c = GetParam();
    TempDir pieces;
    TempDir output;
    const auto data = test::patternBytes(c.size);
    std::string chosen;
    if (c.kind == SetKind::Own) {
        chosen = ownSet(pieces, "datos.zip", data, c.pieceSize);
    } else {
        chosen =
            test::writeHachaSet(pieces, "datos.zip", "datos.zip", data, c.pieceSize, c.field)[0];
    }
    const std::string written = join(chosen, JoinSetup().into(output.dir())).output;
    EXPECT_EQ(written, output.file("datos.zip"));
    EXPECT_EQ(test::readBytes(written), data);
    EXPECT_EQ(output.names(), std::vector<std::string>{"datos.zip"});
}

INSTANTIATE_TEST_SUITE_P(
    Sets, JoinRoundTrip,
    ::testing::Values(RoundTrip{"OwnSinglePiece", SetKind::Own, 5000, 5000},
                      RoundTrip{"OwnTwoPieces", SetKind::Own, 1443841, 1443840},
                      RoundTrip{"OwnTwelvePieces", SetKind::Own, 12 * 1000, 1000},
                      RoundTrip{"OwnMoreThan100Pieces", SetKind::Own, 123 * 64 - 5, 64},
                      RoundTrip{"HachaSinglePiece", SetKind::Hacha, 700, 1000},
                      RoundTrip{"HachaTwoAndAHalf", SetKind::Hacha, 2500, 1000},
                      RoundTrip{"HachaExactMultiple", SetKind::Hacha, 3000, 1000},
                      RoundTrip{"HachaOldField", SetKind::Hacha, 2500, 1000, test::kOldField},
                      RoundTrip{"HachaChecksumOfMarks", SetKind::Hacha, 2500, 1000,
                                test::kChecksumWithMarks},
                      RoundTrip{"HachaLargerThanTheCopyStep", SetKind::Hacha,
                                (std::int64_t{70} << 20) + 1, std::int64_t{40} << 20}),
    test::byLabel);

TEST(JoinEngineTest, AWindows1252HachaNameJoinsUnderItsUtf8Name) {
    TempDir dir;
    const auto data = test::patternBytes(30);
    auto pieces = test::writeHachaSet(dir, "canci\xC3\xB3n.mp3", "canci\xF3n.mp3", data, 10);
    EXPECT_EQ(test::readBytes(join(pieces[0]).output), data);
    EXPECT_TRUE(std::filesystem::exists(dir.file("canci\xC3\xB3n.mp3")));
}

TEST(JoinEngineTest, AnExtraEmptyHachaPieceIsIgnored) {
    TempDir dir;
    const auto data = test::patternBytes(3000);
    test::writeHachaSet(dir, "f", "f", data, 1000);
    test::writeBytes(dir.file("f.3"), {});
    const JoinResult result = join(dir.file("f.0"), JoinSetup().deleting());
    EXPECT_EQ(result.pieces, 3);
    EXPECT_EQ(test::readBytes(result.output), data);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"f", "f.3"}));
}

TEST(JoinEngineTest, DeletingRemovesEveryPieceAfterTheOutputIsWritten) {
    for (SetKind kind : {SetKind::Own, SetKind::Hacha}) {
        TempDir dir;
        const auto data = test::patternBytes(2500);
        const std::string chosen = kind == SetKind::Own
                                       ? ownSet(dir, "g", data, 1000)
                                       : test::writeHachaSet(dir, "g", "g", data, 1000)[0];
        join(chosen, JoinSetup().deleting());
        EXPECT_EQ(dir.names(), std::vector<std::string>{"g"});
        EXPECT_EQ(test::readBytes(dir.file("g")), data);
    }
}

// A damaged set, and what the join must say about it.
struct BadSet : test::Labelled {
    SetKind kind;
    // Applied to the pieces of a 5-piece set of 5 × 100 - 30 bytes.
    std::function<void(const std::vector<std::string>&)> damage;
    std::int64_t piece;   // the piece the message names
    const char* message;  // part of it
    bool ioError = false;
};

void truncateTo(const std::string& path, std::int64_t size) {
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));
}

class JoinRefusals : public ::testing::TestWithParam<BadSet> {};

TEST_P(JoinRefusals, NameThePieceAndLeaveTheDiskAsItWas) {
    const BadSet& c = GetParam();
    TempDir dir;
    const auto data = test::patternBytes(470);
    std::vector<std::string> pieces;
    if (c.kind == SetKind::Own) {
        ownSet(dir, "set.bin", data, 100);
        for (int i = 1; i <= 5; ++i) {
            pieces.push_back(dir.file(ownPieceName("set.bin", i, 5)));
        }
    } else {
        pieces = test::writeHachaSet(dir, "set.bin", "set.bin", data, 100);
    }
    // Selected whole, then damaged before "Juntar >>".
    ProgramState state;
    JoinParams params;
    params.chosenPiece = pieces[0];
    params.deletePieces = true;
    params.shown = JoinSelection::shown(state, JoinSelection::read(pieces[0], state));
    c.damage(pieces);
    // An older file with the output's name must survive the failed join.
    test::writeBytes(dir.file("set.bin"), {'o', 'l', 'd'});
    const auto before = dir.names();

    try {
        test::ScriptedAnswers yes;
        std::optional<JoinPlan> plan = JoinPlan::make(params, yes);
        ASSERT_TRUE(plan && plan->settleOutput(yes));
        JoinEngine().run(*plan);
        FAIL() << "a damaged set was joined";
    } catch (const Refusal& refusal) {
        EXPECT_FALSE(c.ioError) << refusal.what();
        const std::string text = refusal.what();
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_NE(text.find("(fichero: " + pieces[c.piece - 1] + ")"), std::string::npos) << text;
        // Only a piece that is not simply cut short is to be restored.
        EXPECT_EQ(refusal.followUp(),
                  std::string(c.message).find("incompleta") != std::string::npos
                      ? "Vuelva a copiar o a descargar esa parte entera para poder unir las partes"
                      : "Por favor, restaure el fichero para poder unir las partes");
    } catch (const IoError& error) {
        EXPECT_TRUE(c.ioError) << error.what();
        EXPECT_EQ(error.path(), pieces[c.piece - 1]);
    }
    EXPECT_EQ(dir.names(), before);
    EXPECT_EQ(test::readBytes(dir.file("set.bin")), (std::vector<char>{'o', 'l', 'd'}));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, JoinRefusals,
    ::testing::Values(
        BadSet{"OwnMissingMiddle", SetKind::Own,
               [](const auto& p) { std::filesystem::remove(p[2]); }, 3,
               "No existe la parte número 3"},
        // Pieces 2 .. 4 agree: the short first piece is the damaged one.
        BadSet{"OwnShortFirst", SetKind::Own, [](const auto& p) { truncateTo(p[0], 60); }, 1,
               "está incompleta: tiene 60 bytes y debería tener 100"},
        BadSet{"OwnShortMiddle", SetKind::Own, [](const auto& p) { truncateTo(p[1], 99); }, 2,
               "está incompleta: tiene 99 bytes y debería tener 100"},
        BadSet{"OwnLongLast", SetKind::Own, [](const auto& p) { truncateTo(p[4], 101); }, 5,
               "no tiene el tamaño esperado"},
        BadSet{"OwnEmptyLast", SetKind::Own, [](const auto& p) { truncateTo(p[4], 0); }, 5,
               "no tiene el tamaño esperado"},
        BadSet{"HachaMissingMiddle", SetKind::Hacha,
               [](const auto& p) { std::filesystem::remove(p[3]); }, 4,
               "No existe la parte número 4"},
        BadSet{"HachaShortFirst", SetKind::Hacha,
               [](const auto& p) { truncateTo(p[0], std::filesystem::file_size(p[0]) - 1); }, 1,
               "está incompleta"},
        BadSet{"HachaShortMiddle", SetKind::Hacha, [](const auto& p) { truncateTo(p[2], 50); }, 3,
               "está incompleta: tiene 50 bytes y debería tener 100"},
        BadSet{"HachaLongLast", SetKind::Hacha, [](const auto& p) { truncateTo(p[4], 71); }, 5,
               "no tiene el tamaño esperado"}),
    test::byLabel);

struct Changed : test::Labelled {
    // Makes a set in the folder and returns the piece chosen.
    std::function<std::string(const TempDir&)> make;
    // Changes it after it was chosen.
    std::function<void(const TempDir&)> change;
    const char* message;
};

class ChangedSinceChosen : public ::testing::TestWithParam<Changed> {};

// "Juntar >>" joins the set the panel shows or nothing: a set that changed
// on disk since its piece was chosen is refused and nothing is written.
TEST_P(ChangedSinceChosen, IsRefusedAndNothingIsWritten) {
    const Changed& c = GetParam();
    TempDir dir;
    const std::string chosen = c.make(dir);
    ProgramState state;
    JoinParams params;
    params.chosenPiece = chosen;
    params.shown = JoinSelection::shown(state, JoinSelection::read(chosen, state));
    c.change(dir);
    const auto before = dir.names();
    try {
        test::ScriptedAnswers yes;
        JoinPlan::make(params, yes);
        FAIL() << "a changed set was planned";
    } catch (const Refusal& refusal) {
        EXPECT_NE(std::string(refusal.what()).find(c.message), std::string::npos) << refusal.what();
    }
    EXPECT_EQ(dir.names(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, ChangedSinceChosen,
    ::testing::Values(
        // The first piece of another Hacha set put in its place.
        Changed{"AReplacedHachaFirstPiece",
                [](const TempDir& dir) {
                    return test::writeHachaSet(dir, "h", "h", test::patternBytes(2500), 1000)[0];
                },
                [](const TempDir& dir) {
                    test::writeHachaSet(dir, "h", "h", test::patternBytes(5500), 1000);
                },
                "La parte número 1"},
        Changed{"ANumberedPieceThatArrivedSince",
                [](const TempDir& dir) {
                    return test::writeSlices(dir, test::patternBytes(2500), 1000,
                                             {"n.001", "n.002", "n.003"})[0];
                },
                [](const TempDir& dir) { test::writeBytes(dir.file("n.004"), {'x'}); },
                "Las partes han cambiado desde que se eligió el juego"}),
    test::byLabel);

TEST(JoinEngineTest, APieceThatChangesDuringTheJoinFailsIt) {
    TempDir dir;
    const auto data = test::patternBytes(300);
    const std::string chosen = ownSet(dir, "h", data, 100);
    const std::string second = dir.file("h002-3");
    EXPECT_THROW(join(chosen, JoinSetup().deleting(),
                      [&](const ProgressStep& step) {
                          if (step.caption == "Leyendo fichero 2 ...") {
                              test::writeBytes(second, test::patternBytes(100, 3));
                              std::ofstream(second, std::ios::app) << "x";
                          }
                      }),
                 Refusal);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"h001-3", "h002-3", "h003-3"}));
}

TEST(JoinEngineTest, AFullDiskLeavesNoOutputAndNoTemporary) {
    test::SmallTmpfs disk(256 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.reason();
    }
    TempDir dir;
    const std::string chosen = ownSet(dir, "grande", test::patternBytes(1 << 20), 200 * 1024);
    const int descriptors = test::openDescriptorCount();
    try {
        join(chosen, JoinSetup().into(disk.dir()).deleting());
        FAIL() << "joined onto a full disk";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), ENOSPC);
    }
    EXPECT_TRUE(disk.names().empty());
    EXPECT_EQ(dir.names().size(), size_t{6});
    EXPECT_EQ(test::openDescriptorCount(), descriptors);
}

TEST(JoinEngineTest, AHeaderClaimingBillionsOfPiecesIsSurveyedQuickly) {
    TempDir dir;
    const std::string header = test::hachaHeader("h", 4000000000000, 2);
    std::vector<char> first(header.begin(), header.end());
    first.push_back('a');
    first.push_back('b');
    test::writeBytes(dir.file("h.0"), first);
    const SetDescription set = HachaSetReader().describe(dir.file("h.0"));
    EXPECT_EQ(set.pieceCount, 2000000000000);
    EXPECT_FALSE(set.complete());
    EXPECT_EQ(set.pieces.size(), size_t{2});
    EXPECT_EQ(set.unlisted, 2000000000000 - 2);
    // An incomplete set, like any other: the first missing piece is named.
    EXPECT_THROW(join(dir.file("h.0")), Refusal);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"h.0"});
}

TEST(JoinEngineTest, TheSetTellsEachPiecesState) {
    TempDir dir;
    const std::string chosen = ownSet(dir, "s", test::patternBytes(350), 100);
    std::filesystem::remove(dir.file("s002-4"));
    truncateTo(dir.file("s003-4"), 90);
    const SetDescription set = OwnSetReader::describeSet(dir.dir(), "s", 4);
    const auto& pieces = set.pieces;
    EXPECT_FALSE(set.complete());
    ASSERT_EQ(pieces.size(), size_t{4});
    EXPECT_TRUE(pieces[0].sizeOk());
    EXPECT_FALSE(pieces[1].present);
    EXPECT_TRUE(pieces[2].present);
    EXPECT_FALSE(pieces[2].sizeOk());
    EXPECT_TRUE(pieces[3].sizeOk());
}

TEST(JoinEngineNamesTest, HachaPiecesAreFoundUnderTheChosenPiecesOwnName) {
    const struct {
        const char* files;   // the pieces' names, as another splitter wrote them
        const char* header;  // the name in the header, raw
        const char* output;  // the joined file's name
    } cases[] = {
        // Latin-1 bytes in both: the output gets the name decoded.
        {"caf\xe9.bin", "caf\xe9.bin", "café.bin"},
        // A header name that is valid UTF-8 by accident; files named after
        // its Windows-1252 reading.
        {"caf\xc3\x83\xc2\xa9.bin", "caf\xc3\xa9.bin", "café.bin"},
        // Files renamed in capitals.
        {"DATOS.ZIP", "datos.zip", "datos.zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files);
        TempDir dir;
        TempDir out;
        const auto data = test::patternBytes(2500);
        const auto pieces = test::writeHachaSet(dir, c.files, c.header, data, 1000);
        EXPECT_EQ(join(pieces[0], JoinSetup().into(out.dir())).output, out.file(c.output));
        EXPECT_EQ(test::readBytes(out.file(c.output)), data);
    }
}

TEST(JoinEngineNamesTest, AwkwardNamesRoundTrip) {
    for (const char* name : {"con espacios.txt", "acentos áéíóú ñ.doc", "comillas \"'`.bin",
                             "-empieza con guion", "dos--guiones-3.iso", "$(no se ejecuta)"}) {
        TempDir dir;
        const auto data = test::patternBytes(2500);
        const std::string output =
            join(ownSet(dir, name, data, 1000), JoinSetup().deleting()).output;
        EXPECT_EQ(output, dir.file(name));
        EXPECT_EQ(test::readBytes(output), data) << name;
        EXPECT_EQ(dir.names(), std::vector<std::string>{name});
    }
}

TEST(JoinEngineNamesTest, AnOutputThatLeadsToAPieceIsRefused) {
    TempDir dir;
    TempDir other;
    const auto data = test::patternBytes(300);
    const std::string chosen = ownSet(dir, "k", data, 100);
    std::filesystem::create_symlink(dir.file("k002-3"), other.file("k"));
    try {
        join(chosen, JoinSetup().into(other.dir()).deleting());
        FAIL() << "not refused";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(std::string(refusal.what()),
                  "El fichero de salida " + other.file("k") + " es parte del conjunto (es " +
                      dir.file("k002-3") +
                      "): elija otro nombre u otra carpeta para el fichero "
                      "juntado");
    }
    EXPECT_EQ(dir.names().size(), size_t{3});
    EXPECT_EQ(test::readBytes(dir.file("k002-3")),
              std::vector<char>(data.begin() + 100, data.begin() + 200));
}

TEST(JoinEngineTest, AFolderWhereTheOutputGoesFailsCleanly) {
    TempDir dir;
    const std::string chosen = ownSet(dir, "d", test::patternBytes(300), 100);
    std::filesystem::create_directory(dir.file("d"));
    // Refused before anything is copied, as any output that must be kept.
    EXPECT_THROW(join(chosen, JoinSetup().deleting()), Refusal);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"d", "d001-3", "d002-3", "d003-3"}));
}

TEST(JoinEngineTest, APieceThatShrinksDuringTheJoinFailsIt) {
    TempDir dir;
    const std::string chosen = ownSet(dir, "s", test::patternBytes(300), 100);
    EXPECT_THROW(join(chosen, JoinSetup().deleting(),
                      [&](const ProgressStep& step) {
                          if (step.caption == "Leyendo fichero 3 ...") {
                              truncateTo(dir.file("s003-3"), 50);
                          }
                      }),
                 Refusal);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"s001-3", "s002-3", "s003-3"}));
}

// Runs a shell command line (test set-up with system tools); true on success.
bool shell(const std::string& command) {
    return std::system((command + " 2>/dev/null").c_str()) == 0;
}

struct KeptOutput : test::Labelled {
    // What has the output's name: "readonly" (a 0444 file), "fifo",
    // "device" (a character device, root only).
    const char* what;
    const char* reasonPart;
};

class JoinKeepsAnOutput : public ::testing::TestWithParam<KeptOutput> {};

// Refused as cp and a shell redirection would refuse them, and kept.
TEST_P(JoinKeepsAnOutput, ThatMayNotBeReplaced) {
    const KeptOutput& c = GetParam();
    TempDir dir;
    const auto data = test::patternBytes(2500);
    const std::string chosen = ownSet(dir, "g", data, 1000);
    const std::string output = dir.file("g");
    const std::string what = c.what;
    if (what == "readonly") {
        test::writeBytes(output, {'v', 'i', 'e', 'j', 'o'});
        std::filesystem::permissions(output, std::filesystem::perms(0444));
    } else if (what == "fifo") {
        ASSERT_EQ(::mkfifo(output.c_str(), 0644), 0);
    } else if (::geteuid() != 0 || ::mknod(output.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "making a device node needs root";
    }
    const auto names = dir.names();
    try {
        join(chosen, JoinSetup().deleting());
        ADD_FAILURE() << "the output was replaced";
    } catch (const Refusal& refusal) {
        const std::string text = refusal.what();
        EXPECT_NE(
            text.find("El fichero " + output + " ya existe y no se reemplaza: " + c.reasonPart),
            std::string::npos)
            << text;
        EXPECT_EQ(text.find(".zelko-"), std::string::npos) << text;
    }
    EXPECT_EQ(dir.names(), names);
    struct stat st;
    ASSERT_EQ(::lstat(output.c_str(), &st), 0);
    if (what == "readonly") {
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(test::readBytes(output), (std::vector<char>{'v', 'i', 'e', 'j', 'o'}));
    } else {
        EXPECT_EQ(S_ISFIFO(st.st_mode), what == "fifo");
        EXPECT_EQ(S_ISCHR(st.st_mode), what == "device");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kept, JoinKeepsAnOutput,
    ::testing::Values(
        KeptOutput{"WriteProtected", "readonly", "Está protegido contra escritura"},
        KeptOutput{"Fifo", "fifo", "No es un fichero regular, sino una tubería con nombre (FIFO)"},
        KeptOutput{"Device", "device", "No es un fichero regular, sino un dispositivo"}),
    test::byLabel);

TEST(JoinEngineTest, AWritableOutputIsReplacedAndKeepsItsPermissions) {
    TempDir dir;
    const auto data = test::patternBytes(2500);
    const std::string chosen = ownSet(dir, "g", data, 1000);
    test::writeBytes(dir.file("g"), {'v', 'i', 'e', 'j', 'o'});
    std::filesystem::permissions(dir.file("g"), std::filesystem::perms(0604));
    join(chosen);
    EXPECT_EQ(test::readBytes(dir.file("g")), data);
    EXPECT_EQ(std::filesystem::status(dir.file("g")).permissions(), std::filesystem::perms(0604));
}

struct Undeletable : test::Labelled {
    // "immutable": piece 2 takes chattr +i; "appendonly": the pieces'
    // folder takes chattr +a and the output goes elsewhere. Root only.
    const char* how;
    std::vector<int> undeleted;
};

class JoinUndeletedPieces : public ::testing::TestWithParam<Undeletable> {};

// The output is complete and stays; every piece that could not be removed
// is named with the system's reason.
TEST_P(JoinUndeletedPieces, AreListedWithTheirReason) {
    const Undeletable& c = GetParam();
    if (::geteuid() != 0) {
        GTEST_SKIP() << "chattr needs root";
    }
    TempDir dir;
    TempDir out;
    const auto data = test::patternBytes(2500);
    const std::string chosen = ownSet(dir, "g", data, 1000);
    const std::string how = c.how;
    const std::string target = how == "immutable" ? dir.file("g002-3") : dir.path();
    if (!shell("chattr " + std::string(how == "immutable" ? "+i" : "+a") + " '" + target + "'")) {
        GTEST_SKIP() << "this file system takes no chattr";
    }
    const JoinResult result =
        join(chosen, JoinSetup().into(how == "immutable" ? std::string() : out.dir()).deleting());
    shell("chattr -i -a '" + target + "'");
    EXPECT_EQ(test::readBytes(result.output), data);
    std::vector<std::string> expected;
    for (int i : c.undeleted) {
        expected.push_back(dir.file(ownPieceName("g", i, 3)));
    }
    std::vector<std::string> undeleted;
    for (const auto& piece : result.undeleted) {
        undeleted.push_back(piece.path);
        EXPECT_EQ(piece.error, EPERM) << piece.path;
    }
    EXPECT_EQ(undeleted, expected);
}

INSTANTIATE_TEST_SUITE_P(Pieces, JoinUndeletedPieces,
                         ::testing::Values(Undeletable{"ImmutablePiece", "immutable", {2}},
                                           Undeletable{
                                               "AppendOnlyFolder", "appendonly", {1, 2, 3}}),
                         test::byLabel);

}  // namespace
}  // namespace zelko
