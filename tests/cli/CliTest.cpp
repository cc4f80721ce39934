/*
 * Runs zelko-cli as a child process on files in temporary folders and checks its exit code, its
 * messages and the files that exist afterwards; the size parser and the CLI11 texts are tested in
 * process instead. A typical test makes a set of pieces, with dividir itself or with a support
 * writer, removes or damages something, then runs juntar or info and compares bytes with the
 * original pattern. Tables of cases drive the parameterised suites, and their labels name the
 * generated tests. The exit codes checked are 0 for success, 1 for a refused request, 2 for a
 * system fault, 64 for a wrong command line and 128 plus the signal for an interrupted run.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>

#include "cli/SizeArgument.h"
#include "cli/UsageTexts.h"
#include "format/PieceNames.h"
#include "support/Cases.h"
#include "support/Cli.h"
#include "support/Crc.h"
#include "support/HachaSet.h"
#include "support/OtherUser.h"
#include "support/OwnSet.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;

// zelko-cli speaks the language the environment asks for; these tests
// compare its Spanish, the C locale's, whoever runs them.
[[maybe_unused]] const bool kToolSpeaksSpanish = ::setenv("LC_ALL", "C.UTF-8", 1) == 0;

using test::canActAsAnotherUser;
using test::CliOutcome;
using test::exitCodeOf;
using test::giveToTheOtherUser;
using test::runCli;
using test::runCliAsAnotherUser;
using test::spawnCli;

// A bare number is bytes; K, M and G in either case multiply by 1024 once, twice or three times.
// "2g" is 2147483648, one more than a 32-bit int holds, hence the 64-bit literal.
TEST(SizeArgumentTest, ReadsBytesAndPowersOf1024) {
    EXPECT_EQ(parseSizeArgument("1410K"), 1410 * 1024);
    EXPECT_EQ(parseSizeArgument("100M"), 100 << 20);
    EXPECT_EQ(parseSizeArgument("2g"), std::int64_t{2} << 30);
    EXPECT_EQ(parseSizeArgument("4096"), 4096);
    // An unusable size gives nullopt rather than a guess: no digits, zero, a sign, a fraction, an
    // unknown or two-letter suffix, a name that matches only in part. Two are there for overflow:
    // the long run of nines does not fit in 64 bits, and 9999999999999G fits as digits but is
    // about 1.07e22 once multiplied, over the limit of about 9.22e18.
    for (const char* bad : {"", "0", "0K", "K", "12X", "1.5M", "-3", "10KB", "99999999999999999999",
                            "9999999999999G", "fat", "fat32x", "cdrom"}) {
        EXPECT_EQ(parseSizeArgument(bad), std::nullopt) << bad;
    }
}

TEST(SizeArgumentTest, NamedSizesAreWhatTheyFill) {
    // 2 to the power of 32, minus 1: the largest length a 32-bit size field can hold. One byte
    // more and the piece could not be stored on FAT32.
    EXPECT_EQ(parseSizeArgument("fat32"), 4294967295);
    EXPECT_EQ(parseSizeArgument("FAT32"), 4294967295);
    EXPECT_EQ(parseSizeArgument("cd"), 700 * 1024 * 1024);
    // 4699717632 bytes, 655360 under the 4700372992 of the sectors compared below. One MiB more
    // would no longer fit.
    EXPECT_EQ(parseSizeArgument("dvd"), std::int64_t{4482} * 1024 * 1024);
    EXPECT_EQ(parseSizeArgument("Correo"), 25000000);
    // Each under what it is named after: a DVD+R's sectors, an 80-minute
    // CD-R's, Gmail's 25 MB.
    EXPECT_LT(*parseSizeArgument("dvd"), std::int64_t{2295104} * 2048);
    // 734003200 bytes against 737280000.
    EXPECT_LT(*parseSizeArgument("cd"), std::int64_t{360000} * 2048);
    // The two are equal, 25000000 bytes each, hence "less or equal" here and "less" for the discs.
    EXPECT_LE(*parseSizeArgument("correo"), 25 * 1000 * 1000);
}

// --numeradas and --partes: exactly the pieces asked for, under the names
// asked for.
struct CliSplitCase : test::Labelled {
    // The length of the source file "f", which the test fills with a pattern.
    std::int64_t size;
    std::vector<std::string> options;
    // In the order in which dir.names() lists them, since the whole listing is compared.
    std::vector<std::string> names;  // besides "f"
    // Goes with the front of names: sizes[i] is the length of names[i]. names may be longer, so a
    // file that is no piece, such as f.sha256, has to come after the pieces.
    std::vector<std::int64_t> sizes;
};

class CliSplits : public ::testing::TestWithParam<CliSplitCase> {};

TEST_P(CliSplits, WriteThePiecesAsked) {
    const CliSplitCase& c = GetParam();
    TempDir dir;
    const auto bytes = test::patternBytes(c.size);
    test::writeBytes(dir.file("f"), bytes);
    std::vector<std::string> args{"dividir", dir.file("f")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    CliOutcome outcome = runCli(args, dir);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // The source stays in the folder and is listed first. Comparing the whole listing also catches
    // an extra piece or a temporary file left behind.
    std::vector<std::string> names{"f"};
    names.insert(names.end(), c.names.begin(), c.names.end());
    EXPECT_EQ(dir.names(), names);
    // Glued together in order, the pieces must give the source back. This catches a cut in the
    // wrong place that lengths alone would not show.
    std::vector<char> joined;
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
        const auto piece = test::readBytes(dir.file(c.names[i]));
        EXPECT_EQ(static_cast<std::int64_t>(piece.size()), c.sizes[i]) << c.names[i];
        joined.insert(joined.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(joined, bytes);
}

// With --partes the size is the length divided by the count, rounded up: 10 bytes in 4 pieces
// gives 3, 3, 3 and 1, while 12 bytes gives 3 four times. With -t 1000 a file of 2500 bytes gives
// 1000, 1000 and 500. The count appears in the tool's own names (f001-4) but not in numbered ones
// (f.001).
INSTANTIATE_TEST_SUITE_P(
    Splits, CliSplits,
    ::testing::Values(CliSplitCase{"Numbered",
                                   2500,
                                   {"--numeradas", "-t", "1000"},
                                   {"f.001", "f.002", "f.003"},
                                   {1000, 1000, 500}},
                      CliSplitCase{"NumberedWithItsList",
                                   2000,
                                   {"-t", "1000", "--numeradas", "--suma"},
                                   {"f.001", "f.002", "f.sha256"},
                                   {1000, 1000}},
                      CliSplitCase{"ByCountTheLastSmaller",
                                   10,
                                   {"--partes", "4"},
                                   {"f001-4", "f002-4", "f003-4", "f004-4"},
                                   {3, 3, 3, 1}},
                      CliSplitCase{"ByCountNumbered",
                                   12,
                                   {"--partes", "4", "--numeradas"},
                                   {"f.001", "f.002", "f.003", "f.004"},
                                   {3, 3, 3, 3}},
                      CliSplitCase{"ByCountOnePiece", 10, {"--partes", "1"}, {"f001-1"}, {10}}),
    test::byLabel);

TEST(CliTest, DividirWritesThePiecesAndSaysSo) {
    TempDir dir;
    const auto bytes = test::patternBytes(3000 * 1024);
    test::writeBytes(dir.file("disco.iso"), bytes);
    CliOutcome outcome = runCli({"dividir", dir.file("disco.iso")}, dir);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // The whole of stderr is compared, so a stray warning fails the test as much as a wrong count
    // does.
    EXPECT_EQ(outcome.err,
              "Fichero " + dir.file("disco.iso") + " partido correctamente en 3 partes\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"disco.iso", "disco.iso001-3",
                                                     "disco.iso002-3", "disco.iso003-3"}));
    // No -t is given, so this is the default piece size, 1443840 bytes. Two pieces take 2887680 of
    // the 3072000 bytes and the third holds the remaining 184320.
    const std::int64_t preset = 1410 * 1024;
    EXPECT_EQ(test::readBytes(dir.file("disco.iso003-3")),
              std::vector<char>(bytes.begin() + 2 * preset, bytes.end()));
}

// A numbered split over an older, longer set that has a Total Commander
// .crc: the .crc goes with the older pieces, so the new set joins.
TEST(CliTest, ANumberedSplitTakesTheOlderSetsCrcFileAlong) {
    TempDir dir;
    // The last argument varies the pattern: 1 for the older file and 2 for the newer one, so a
    // piece left over from the first split could not pass for a new one.
    test::writeBytes(dir.file("v"), test::patternBytes(5000, 1));
    ASSERT_EQ(runCli({"dividir", dir.file("v"), "--numeradas", "-t", "1000"}, dir).exitCode, 0);
    // States 5000 bytes, true for the older set of five pieces and false for the new one of three.
    const std::string crc = "filename=v\r\nsize=5000\r\n";
    test::writeBytes(dir.file("v.crc"), std::vector<char>(crc.begin(), crc.end()));
    const auto newer = test::patternBytes(3000, 2);
    test::writeBytes(dir.file("v"), newer);
    CliOutcome split = runCli({"dividir", dir.file("v"), "--numeradas", "-t", "1000"}, dir);
    EXPECT_EQ(split.exitCode, 0) << split.err;
    EXPECT_NE(split.err.find("zelko-cli: aviso: Se ha borrado el fichero .crc de Total Commander "
                             "de un juego numerado anterior, que al juntar las partes nuevas se "
                             "habría tomado por el suyo: " +
                             dir.file("v.crc") + "\n"),
              std::string::npos)
        << split.err;
    // v.004 and v.005 of the longer set are gone as well; left there, they would look like a
    // continuation of the new one.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"v", "v.001", "v.002", "v.003"}));
    std::filesystem::remove(dir.file("v"));
    // Three numbered pieces of full size do not tell whether a fourth is missing, so the join has
    // to be told to accept them.
    CliOutcome join = runCli({"juntar", dir.file("v.002"), "--aceptar-incompleto"}, dir);
    EXPECT_EQ(join.exitCode, 0) << join.err;
    EXPECT_EQ(test::readBytes(dir.file("v")), newer);
}

TEST(CliTest, SplitAliasAndOutputFolder) {
    TempDir dir;
    // 10 bytes in pieces of 4 make three, and the blank in the name checks that the argument stays
    // whole.
    test::writeBytes(dir.file("a b.txt"), test::patternBytes(10));
    // The folder's option by each of its names: scripts written for the
    // older --directorio keep working.
    for (const char* option : {"-d", "--carpeta", "--directorio", "--folder", "--directory"}) {
        // A new folder for each spelling, so its listing shows what this run alone wrote.
        TempDir out;
        CliOutcome outcome =
            runCli({"split", dir.file("a b.txt"), "-t", "4", option, out.path()}, dir);
        EXPECT_EQ(outcome.exitCode, 0) << option << ": " << outcome.err;
        EXPECT_EQ(out.names(),
                  (std::vector<std::string>{"a b.txt001-3", "a b.txt002-3", "a b.txt003-3"}))
            << option;
    }
}

// Every long option has an English name beside its Spanish one, which
// scripts keep using: a split, an info and a join given only English names
// do what the Spanish ones do, and the English help lists them.
TEST(CliTest, EnglishLongOptionsAreAliasesOfTheSpanishOnes) {
    TempDir dir;
    TempDir out;
    test::writeBytes(dir.file("datos"), test::patternBytes(2500));
    // 2500 bytes in pieces of 1000 make three numbered ones. --sums adds datos.sha256 and
    // --recovery adds the two .par2 files, so the listing below proves that each English name took
    // effect.
    CliOutcome split = runCli({"split", "--size", "1000", "--sums", "--numbered", "--recovery", "1",
                               "--folder", out.path(), "--quiet", dir.file("datos")},
                              dir);
    EXPECT_EQ(split.exitCode, 0) << split.err;
    EXPECT_EQ(out.names(),
              (std::vector<std::string>{"datos.001", "datos.002", "datos.003", "datos.par2",
                                        "datos.sha256", "datos.vol0+1.par2"}));
    CliOutcome info = runCli({"info", "--check", out.file("datos.002")}, dir);
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("datos.sha256"), std::string::npos) << info.out;

    // An output already there, which makes --replace necessary for the join below.
    test::writeBytes(dir.file("copia"), test::patternBytes(5));
    // The pieces are in "out" while --directory sends the result to "dir", so the two checks that
    // follow tell the written output from the deleted pieces.
    CliOutcome join = runCli({"join", "--output", "copia", "--directory", dir.path(), "--replace",
                              "--delete", out.file("datos.003")},
                             dir);
    EXPECT_EQ(join.exitCode, 0) << join.err;
    EXPECT_EQ(test::readBytes(dir.file("copia")), test::patternBytes(2500));
    EXPECT_FALSE(std::filesystem::exists(out.file("datos.001")));

    // Cuts the file that the join has just written: 2500 bytes in two pieces of 1250, named
    // copia001-2 and copia002-2.
    CliOutcome pieces = runCli({"split", "--pieces", "2", dir.file("copia")}, dir);
    EXPECT_EQ(pieces.exitCode, 0) << pieces.err;
    CliOutcome again = runCli({"join", "--output", "otra", "--no-check", "--accept-sizes",
                               "--accept-incomplete", dir.file("copia001-2")},
                              dir);
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(test::readBytes(dir.file("otra")), test::patternBytes(2500));

    // LC_ALL wins over LC_MESSAGES and LANG, and this test program sets it to C.UTF-8 for itself,
    // so it is emptied here for LANG to decide.
    const std::vector<std::string> english{"LANG=en_US.UTF-8",
                                           "LC_ALL=", "LC_MESSAGES=", "LANGUAGE="};
    // Each entry pairs a command line with texts its help must contain. The blank or line break at
    // the end of many of them pins where the list of names stops, so an additional alias would be
    // noticed.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> helps{
        {{"--help"}, {"-q,--silencioso,--quiet "}},
        {{"split", "--help"},
         {"-t,--tamano,--size SIZE ", "--partes,--pieces N ",
          "-d,--carpeta,--directorio,--folder,--directory FOLDER", "--suma,--sums ",
          "--recuperacion,--recovery N ", "--numeradas,--numbered "}},
        {{"join", "--help"},
         {"-o,--salida,--output NAME ", "--eliminar,--delete ",
          "--aceptar-incompleto,--accept-incomplete\n", "--aceptar-tamanos,--accept-sizes\n",
          "--reemplazar,--replace ", "--sin-comprobar,--no-check "}},
        {{"info", "--help"}, {"--comprobar,--check "}}};
    for (const auto& [args, names] : helps) {
        CliOutcome help = runCli(args, dir, english);
        EXPECT_EQ(help.exitCode, 0) << help.err;
        for (const std::string& name : names) {
            // The two blanks in front tie the match to the start of an entry in the help's list,
            // so a mention inside a description does not count.
            EXPECT_NE(help.out.find("  " + name), std::string::npos) << name << "\n" << help.out;
        }
    }
}

struct FailureCase : test::Labelled {
    std::vector<std::string> args;  // "@" stands for the test's 1000-byte file
    int exitCode;
    // A part of stderr. The exit code and the folder's listing are checked as well.
    const char* errPart;
};

class CliFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CliFailures, ExitCodeAndMessageAndNothingWritten) {
    TempDir dir;
    test::writeBytes(dir.file("f"), test::patternBytes(1000));
    // "@empty" stands for an empty file beside it.
    std::vector<std::string> expectedNames{"f"};
    std::vector<std::string> args;
    for (const auto& arg : GetParam().args) {
        if (arg == "@empty") {
            test::writeBytes(dir.file("e"), {});
            // Put in front because the listing is in alphabetical order, "e" before "f".
            expectedNames.insert(expectedNames.begin(), "e");
        }
        // "@missing" becomes a path in the test's folder where no file was made.
        args.push_back(arg == "@"          ? dir.file("f")
                       : arg == "@empty"   ? dir.file("e")
                       : arg == "@missing" ? dir.file("nada")
                                           : arg);
    }
    CliOutcome outcome = runCli(args, dir);
    EXPECT_EQ(outcome.exitCode, GetParam().exitCode) << outcome.err;
    EXPECT_NE(outcome.err.find(GetParam().errPart), std::string::npos) << outcome.err;
    // A refusal leaves the folder as it was, without a piece or a temporary file.
    EXPECT_EQ(dir.names(), expectedNames);
}

// The file has 1000 bytes, and the cases sit at the edges. Pieces of 1 byte would make 1000, one
// over the maximum of 999. 999 pieces are impossible because 2 bytes each give 500 pieces and 1
// byte each gives 1000. Numbered pieces are not held to 999, so there the limit is one byte per
// piece: 1001 is refused and 1000 suggested. The code is 1 when the request cannot be met, 2 when
// the system refuses a file or folder, and 64 when the command line itself is wrong.
INSTANTIATE_TEST_SUITE_P(
    Failures, CliFailures,
    ::testing::Values(
        FailureCase{"PartLargerThanTheFile",
                    {"dividir", "@", "-t", "1K"},
                    1,
                    "El tamaño de las partes no puede ser mayor que el fichero original"},
        FailureCase{"TooManyPieces", {"dividir", "@", "-t", "1"}, 1, "máximo es 999"},
        // Taken as a size, which is larger than the file.
        FailureCase{"ANamedSize",
                    {"dividir", "@", "-t", "correo"},
                    1,
                    "El tamaño de las partes no puede ser mayor que el fichero original"},
        FailureCase{"ACountNoSizeGives",
                    {"dividir", "@", "--partes", "999"},
                    1,
                    "no se puede dividir en exactamente 999 partes del mismo tamaño (salvo la "
                    "última, que puede ser menor): con partes de 2 bytes salen 500 y con partes "
                    "de 1 byte, 1000\nzelko-cli: Pida 500 partes, o indique el tamaño de las "
                    "partes\n"},
        FailureCase{"MoreOwnPiecesThanTheMaximum",
                    {"dividir", "@", "--partes", "1000"},
                    1,
                    "No se puede dividir en 1000 partes: el máximo es 999\nzelko-cli: Pida como "
                    "mucho 999 partes, o divídalo en partes numeradas"},
        FailureCase{"MorePiecesThanBytes",
                    {"dividir", "@", "--partes", "1001", "--numeradas"},
                    1,
                    "tiene 1000 bytes y no se puede dividir en 1001 partes de al menos 1 byte "
                    "cada una. Pida como mucho 1000 partes\n"},
        FailureCase{
            "NoCountOfAnEmptyFile", {"dividir", "@empty", "--partes", "2"}, 1, "está vacío"},
        FailureCase{"EmptyFile", {"dividir", "@empty", "-t", "1K"}, 1, "está vacío"},
        FailureCase{"ADeviceIsNoFile",
                    {"dividir", "/dev/zero", "-t", "1K"},
                    2,
                    "/dev/zero: No es un fichero regular, sino un dispositivo"},
        FailureCase{"MissingFile",
                    {"dividir", "@missing"},
                    2,
                    "No existe el fichero o la carpeta (error 2)"},
        FailureCase{"MissingOutputFolder",
                    {"dividir", "@", "-t", "500", "-d", "/no/existe"},
                    2,
                    "No se puede crear un fichero en la carpeta /no/existe/: No existe"},
        FailureCase{"BadSize", {"dividir", "@", "-t", "12X"}, 64, "tamaño de parte no válido"},
        FailureCase{
            "NoPieces", {"dividir", "@", "--partes", "0"}, 64, "número de partes no válido"},
        FailureCase{"NoCommand", {}, 64, "uso incorrecto"},
        FailureCase{"NoFile", {"dividir"}, 64, "falta el argumento FICHERO"},
        FailureCase{"UnknownOption", {"dividir", "@", "--rapido"}, 64, "uso incorrecto"}),
    test::byLabel);

// The boundary of the "larger than the file" refusal: 1024 bytes with pieces of 1K are equal,
// which is allowed and gives a single piece.
TEST(CliTest, APartAsLargeAsTheFileGivesOnePiece) {
    TempDir dir;
    test::writeBytes(dir.file("f"), test::patternBytes(1024));
    CliOutcome outcome = runCli({"dividir", dir.file("f"), "-t", "1K"}, dir);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"f", "f001-1"}));
}

// A fault no command foresees still ends in Spanish with exit code 2, and
// the cleanups run: no hidden file of the split stays.
TEST(CliTest, AnUnforeseenFaultEndsCleanlyWithExitCode2) {
    TempDir dir;
    // Next to the temporary folder, not in it, so that the listing at the end shows only what the
    // tool left.
    const std::string outPath = dir.path() + ".out";
    const std::string errPath = dir.path() + ".err";
    test::writeBytes(dir.file("f"), test::patternBytes(3000));
    // The variable makes the tool raise a fault of its own during a split that would otherwise
    // succeed with three pieces.
    const int code = exitCodeOf(spawnCli({"dividir", dir.file("f"), "-t", "1000"},
                                         {"ZELKO_CLI_TEST_UNFORESEEN_FAULT=1"}, outPath, errPath));
    const auto err = test::readBytes(errPath);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    EXPECT_EQ(code, 2);
    EXPECT_EQ(std::string(err.begin(), err.end()),
              "zelko-cli: error inesperado: fallo de prueba\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"f"});
}

TEST(CliTest, VersionAndSpanishHelp) {
    TempDir dir;
    CliOutcome version = runCli({"--version"}, dir);
    EXPECT_EQ(version.exitCode, 0);
    // Version and help arrive on stdout, while the report of a split or a join arrives on stderr.
    EXPECT_EQ(version.out, "Zelko v1.50\n");
    CliOutcome help = runCli({"--help"}, dir);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Uso: zelko-cli"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("dividir, split"), std::string::npos) << help.out;
}

TEST(CliJoinTest, JuntarBothKindsAndInfo) {
    TempDir dir;
    const auto data = test::patternBytes(2500);
    test::writeBytes(dir.file("own.bin"), data);
    ASSERT_EQ(runCli({"dividir", dir.file("own.bin"), "-t", "1000"}, dir).exitCode, 0);
    // Moves the original off the name that the pieces refer to, but keeps it in the folder.
    std::filesystem::rename(dir.file("own.bin"), dir.file("own.orig"));
    // Hacha counts its pieces from 0, so 2500 bytes in pieces of 1000 give .0, .1 and .2, the last
    // with 500 bytes.
    test::writeHachaSet(dir, "hacha.bin", "hacha.bin", data, 1000);

    CliOutcome info = runCli({"info", dir.file("own.bin002-3")}, dir);
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find(
                  "Tipo: Zelko\nFichero original: own.bin\nPartes: 3\nTamaño total: 2500 bytes"),
              std::string::npos)
        << info.out;
    info = runCli({"info", dir.file("hacha.bin.0")}, dir);
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("Tipo: Hacha"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("hacha.bin.2: presente, 500 bytes"), std::string::npos) << info.out;

    TempDir out;
    // -d sends the result to a second folder; the Hacha join further down has no -d and writes
    // next to its pieces.
    CliOutcome own = runCli({"juntar", dir.file("own.bin001-3"), "-d", out.path()}, dir);
    EXPECT_EQ(own.exitCode, 0) << own.err;
    // A join without a list of checksums says so, so that its success is not read as a verified
    // one.
    EXPECT_EQ(own.err, "3 ficheros juntados correctamente en " + out.file("own.bin") +
                           "\nSin comprobar: no hay fichero de sumas junto a las partes\n");
    EXPECT_EQ(test::readBytes(out.file("own.bin")), data);
    CliOutcome hacha = runCli({"join", dir.file("hacha.bin.0"), "--eliminar"}, dir);
    EXPECT_EQ(hacha.exitCode, 0) << hacha.err;
    EXPECT_EQ(test::readBytes(dir.file("hacha.bin")), data);
    // With --eliminar the pieces go once the output is complete.
    EXPECT_FALSE(std::filesystem::exists(dir.file("hacha.bin.0")));
}

// A numbered set v.001 .. v.003 of 2500 bytes with a Total Commander
// v.crc beside it; `utf8Name` is the name its filenameutf8 key gives.
void writeCrcSet(const TempDir& dir, const std::string& utf8Name) {
    const auto data = test::patternBytes(2500);
    // Pieces of 1000, 1000 and 500 bytes, which agree with the size the .crc states. A refusal
    // therefore comes from the names and not from a wrong length.
    test::writeSlices(dir, data, 1000, {"v.001", "v.002", "v.003"});
    // The two name keys may disagree: filename stays "v" while filenameutf8 carries the argument.
    // Passing "v.crc" gives a set whose own .crc file would be its output.
    const std::string crc =
        "filename=v\r\nfilenameutf8=" + utf8Name + "\r\nsize=2500\r\ncrc32=00000000\r\n";
    test::writeBytes(dir.file("v.crc"), std::vector<char>(crc.begin(), crc.end()));
}

struct OutputCase : test::Labelled {
    // Fills the folder. It is a function because the folder does not exist yet when the table of
    // cases is built.
    std::function<void(const TempDir&)> make;
    std::vector<std::string> args;  // after "juntar"; $D is the folder
    const char* message;            // part of what stderr says
    const char* hint;               // part of the second line, if any
};

class CliOutputs : public ::testing::TestWithParam<OutputCase> {};

// An output that is one of the set's files, or a file nobody asked to
// replace, refuses the join before anything is written or deleted.
TEST_P(CliOutputs, AreRefusedAndEveryFileStaysAsItWas) {
    const OutputCase& c = GetParam();
    TempDir dir;
    c.make(dir);
    std::vector<std::string> args{"juntar"};
    for (std::string arg : c.args) {
        // Replaces one $D per argument. dir() ends with a separator, so "$Dp001-3" becomes the
        // full path of p001-3.
        if (const auto at = arg.find("$D"); at != std::string::npos) {
            arg.replace(at, 2, dir.dir());
        }
        args.push_back(arg);
    }
    // The contents before the join, in the order of the listing taken just below; nothing changes
    // the folder in between, so before[i] belongs to names[i].
    std::vector<std::vector<char>> before;
    for (const auto& name : dir.names()) {
        before.push_back(test::readBytes(dir.file(name)));
    }
    const auto names = dir.names();
    const CliOutcome outcome = runCli(args, dir);
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    // A case without a hint passes an empty string, which find() locates at position 0, so this
    // check then holds for whatever was printed.
    EXPECT_NE(outcome.err.find(c.hint), std::string::npos) << outcome.err;
    EXPECT_EQ(dir.names(), names);
    // The listing alone would not show a file that was emptied or overwritten under its own name,
    // so the bytes are compared too.
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(test::readBytes(dir.file(names[i])), before[i]) << names[i];
    }
}

// The first case lacks --reemplazar, and the refusal names that option. The next three do pass it
// and are refused all the same: permission to replace a file does not extend to the files the
// output is made from. The remaining cases concern the output's name, which may come from -o or
// from the names of the pieces.
INSTANTIATE_TEST_SUITE_P(
    Outputs, CliOutputs,
    ::testing::Values(OutputCase{"AnUnrelatedFileWithTheOutputsName",
                                 [](const TempDir& dir) {
                                     test::writeOwnSet(dir, "video.mp4", test::patternBytes(3000),
                                                       1000);
                                     // Four bytes that have nothing to do with the set, under the
                                     // very name the join would write.
                                     test::writeBytes(dir.file("video.mp4"), {'o', 't', 'r', 'o'});
                                 },
                                 {"$Dvideo.mp4002-3", "--eliminar"},
                                 "Ya existe el fichero ",
                                 "--reemplazar"},
                      OutputCase{"TheCrcFileGivenAsTheOutput",
                                 [](const TempDir& dir) { writeCrcSet(dir, "v"); },
                                 {"$Dv.001", "-o", "v.crc", "--eliminar", "--reemplazar"},
                                 "es parte del conjunto",
                                 ""},
                      OutputCase{"ACrcFileThatNamesItself",
                                 [](const TempDir& dir) { writeCrcSet(dir, "v.crc"); },
                                 {"$Dv.002", "--eliminar", "--reemplazar"},
                                 "es parte del conjunto",
                                 ""},
                      OutputCase{"APieceGivenAsTheOutput",
                                 [](const TempDir& dir) {
                                     test::writeOwnSet(dir, "p", test::patternBytes(3000), 1000);
                                 },
                                 {"$Dp001-3", "-o", "p003-3", "--reemplazar"},
                                 "es parte del conjunto",
                                 ""},
                      OutputCase{"ANameThatWouldShowAsAnother",
                                 [](const TempDir& dir) {
                                     // U+202E makes the text after it run from right to left, so
                                     // "factura" followed by it and "fdp.exe" would be shown as
                                     // "facturaexe.pdf". The refusal prints the character as
                                     // <U+202E> so that the reader sees the real name.
                                     test::writeOwnSet(dir, "p", test::patternBytes(3000), 1000);
                                 },
                                 {"$Dp001-3", "-o", "factura\u202Efdp.exe"},
                                 "factura<U+202E>fdp.exe",
                                 ""},
                      OutputCase{"APieceNameThatWouldShowAsAnother",
                                 [](const TempDir& dir) {
                                     // The same name, this time carried by the pieces, with no -o
                                     // given.
                                     test::writeOwnSet(dir, "factura\u202Efdp.exe",
                                                       test::patternBytes(3000), 1000);
                                 },
                                 {"$Dfactura\u202Efdp.exe001-3"},
                                 "factura<U+202E>fdp.exe",
                                 ""},
                      OutputCase{"ANameLongerThanTheFileSystemTakes",
                                 [](const TempDir& dir) {
                                     // One byte over the 255 the file system takes, so this is the
                                     // shortest name that is refused for its length.
                                     test::writeOwnSet(dir, "p", test::patternBytes(3000), 1000);
                                 },
                                 {"$Dp001-3", "-o", std::string(256, 'n')},
                                 "tiene 256 bytes y el sistema de ficheros admite 255",
                                 ""}),
    test::byLabel);

TEST(CliJoinTest, AnExistingOutputIsReplacedWithReemplazar) {
    TempDir dir;
    const auto data = test::patternBytes(3000);
    test::writeOwnSet(dir, "video.mp4", data, 1000);
    test::writeBytes(dir.file("video.mp4"), {'o', 't', 'r', 'o'});
    const CliOutcome outcome =
        runCli({"juntar", dir.file("video.mp4001-3"), "--reemplazar", "--eliminar"}, dir);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(test::readBytes(dir.file("video.mp4")), data);
    // The pieces are gone and the unrelated file has been replaced, so the joined file is all that
    // remains.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"video.mp4"});
}

TEST(CliJoinTest, TheResultSaysWhatWasChecked) {
    TempDir dir;
    const auto data = test::patternBytes(2500);
    test::writeBytes(dir.file("f.bin"), data);
    // --suma writes f.bin.sha256 next to the pieces, with a line for each of them.
    ASSERT_EQ(runCli({"dividir", dir.file("f.bin"), "-t", "1000", "--suma"}, dir).exitCode, 0);
    std::filesystem::remove(dir.file("f.bin"));
    // The second piece is enough: the rest of the set and its list are found from it.
    CliOutcome join = runCli({"juntar", dir.file("f.bin002-3")}, dir);
    EXPECT_EQ(join.exitCode, 0) << join.err;
    EXPECT_EQ(join.err, "3 ficheros juntados correctamente en " + dir.file("f.bin") +
                            "\nComprobado con " + dir.file("f.bin.sha256") +
                            " (SHA-256 de cada parte)\n");
    // The first join has already written f.bin, so this one needs --reemplazar. The list is still
    // there, and the message must give the option as the reason for not checking.
    join = runCli({"juntar", dir.file("f.bin002-3"), "--sin-comprobar", "--reemplazar"}, dir);
    EXPECT_EQ(join.exitCode, 0) << join.err;
    EXPECT_NE(join.err.find("\nSin comprobar (--sin-comprobar)\n"), std::string::npos) << join.err;

    // A .crc gives the whole original's CRC-32.
    TempDir crcDir;
    // 2500 bytes as 1000, 1000 and 500, with names that say nothing of the total; the .crc written
    // below supplies it.
    test::writeSlices(crcDir, data, 1000, {"d.001", "d.002", "d.003"});
    test::writeBytes(crcDir.file("d.all"), data);
    // Python's zlib computes the CRC-32, so the expected value does not come from the code under
    // test. The steps are chained with &&: if one of them fails, python3 missing included, the
    // test stops here. d.all is removed so that only the pieces and the .crc stay.
    ASSERT_EQ(std::system(("cd '" + crcDir.path() +
                           "' && python3 -c \"import zlib; d=open('d.all','rb').read(); "
                           "open('d.crc','w').write('filename=d\\nsize=%d\\ncrc32=%08X\\n' % "
                           "(len(d), zlib.crc32(d)))\" && rm d.all")
                              .c_str()),
              0);
    join = runCli({"juntar", crcDir.file("d.001")}, crcDir);
    EXPECT_EQ(join.exitCode, 0) << join.err;
    EXPECT_NE(join.err.find("\nComprobado con " + crcDir.file("d.crc") +
                            " (CRC-32 del fichero completo)\n"),
              std::string::npos)
        << join.err;
    EXPECT_EQ(test::readBytes(crcDir.file("d")), data);
}

TEST(CliJoinTest, IncompleteOrForeignSetsAreRefused) {
    TempDir dir;
    test::writeBytes(dir.file("s.bin"), test::patternBytes(300));
    ASSERT_EQ(runCli({"dividir", dir.file("s.bin"), "-t", "100"}, dir).exitCode, 0);
    // Takes out the middle piece, so both neighbours are there and the gap has to be found by
    // counting.
    std::filesystem::remove(dir.file("s.bin002-3"));
    std::filesystem::remove(dir.file("s.bin"));

    // The table goes to stdout even though the code is 1: info reports the gap, and the code lets
    // a script see it.
    CliOutcome info = runCli({"info", dir.file("s.bin001-3")}, dir);
    EXPECT_EQ(info.exitCode, 1);
    EXPECT_NE(info.out.find("s.bin002-3: falta"), std::string::npos) << info.out;
    // Started from the third piece, the join still names the second as the missing one.
    CliOutcome join = runCli({"juntar", dir.file("s.bin003-3")}, dir);
    EXPECT_EQ(join.exitCode, 1);
    EXPECT_NE(join.err.find("No existe la parte número 2"), std::string::npos) << join.err;
    EXPECT_NE(join.err.find("Por favor, restaure el fichero"), std::string::npos) << join.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("s.bin")));

    // The .0 ending suggests Hacha, but the two bytes inside are not what such a file starts with,
    // so it is the content that decides.
    test::writeBytes(dir.file("nada.0"), {'n', 'o'});
    CliOutcome foreign = runCli({"juntar", dir.file("nada.0")}, dir);
    EXPECT_EQ(foreign.exitCode, 1);
    EXPECT_NE(foreign.err.find("no es un fichero creado con Hacha"), std::string::npos);
    // No file has this name, which is a system fault with code 2, unlike the incomplete set above
    // with code 1.
    CliOutcome missing = runCli({"info", dir.file("no-existe001-2")}, dir);
    EXPECT_EQ(missing.exitCode, 2);
}

// Starts zelko-cli slowed down (each step waits), interrupts it once `ready`
// holds, and returns its exit code.
int interruptCli(const std::vector<std::string>& args, const std::function<bool()>& ready,
                 int signal = SIGINT) {
    // The 40 ms pause at each step stretches the work so that the polling below can catch it half
    // done.
    const pid_t pid = spawnCli(args, {"ZELKO_CLI_TEST_DELAY_MS=40"}, "/dev/null", "/dev/null");
    // Polls every 5 ms, up to 2000 times, for about 10 seconds. After that the signal is sent
    // anyway, and the caller's checks show that the moment was missed.
    for (int i = 0; pid > 0 && i < 2000 && !ready(); ++i) {
        ::usleep(5000);
    }
    // The test matters: kill() with -1 would signal every process this user may signal, and with 0
    // the whole process group.
    if (pid > 0) {
        ::kill(pid, signal);
    }
    return exitCodeOf(pid);
}

TEST(CliJoinTest, OtherSplittersSetsNeedWhatTheirNamesDoNotTell) {
    TempDir dir;
    const auto data = test::patternBytes(2000);
    // split's bare prefix says nothing of the original's name.
    test::writeSlices(dir, data, 1000, {"xaa", "xab"});
    // Two things are missing here, a name for the output and a statement that the set is complete.
    // The name is asked for first.
    CliOutcome bare = runCli({"juntar", dir.file("xab")}, dir);
    EXPECT_EQ(bare.exitCode, 1);
    EXPECT_NE(bare.err.find("-o NOMBRE"), std::string::npos) << bare.err;
    // The value of -o has to be a plain name. One that leads out of the folder is a wrong command
    // line, hence 64 and not 1.
    EXPECT_EQ(runCli({"juntar", dir.file("xab"), "-o", "../fuera"}, dir).exitCode, 64);
    CliOutcome named =
        runCli({"juntar", dir.file("xab"), "-o", "copia.bin", "--aceptar-incompleto"}, dir);
    EXPECT_EQ(named.exitCode, 0) << named.err;
    EXPECT_EQ(test::readBytes(dir.file("copia.bin")), data);

    // A last piece of full size and nothing that states the end.
    test::writeSlices(dir, data, 1000, {"n.001", "n.002"});
    CliOutcome full = runCli({"juntar", dir.file("n.001")}, dir);
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("--aceptar-incompleto"), std::string::npos) << full.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("n")));
    // info returns the same code as the refused join, so a script can ask before it joins.
    EXPECT_EQ(runCli({"info", dir.file("n.002")}, dir).exitCode, 1);
    // The set can be joined from its second piece, and here the numbered names supply the output's
    // name, so -o is not needed.
    EXPECT_EQ(runCli({"juntar", dir.file("n.002"), "--aceptar-incompleto"}, dir).exitCode, 0);
    EXPECT_EQ(test::readBytes(dir.file("n")), data);
}

TEST(CliJoinTest, InfoIsTheSetDoctorsTable) {
    TempDir dir;
    const auto data = test::patternBytes(2500);
    test::writeSlices(dir, data, 1000, {"p.avi.001", "p.avi.002", "p.avi.003"});
    // The .crc states 2500 bytes, which three pieces of at most 1000 cover, so this fourth one has
    // to be reported as left over.
    test::writeBytes(dir.file("p.avi.004"), test::patternBytes(100));
    // Numbered sets start at .001, so a .000 is shown as an information file and not counted among
    // the pieces.
    test::writeBytes(dir.file("p.avi.000"), {'i', 'n', 'f', 'o'});
    const std::string crc = "filename=p.avi\r\nsize=2500\r\n";
    // Named after "p" and not "p.avi", so it has to be recognised as belonging to the set all the
    // same.
    test::writeBytes(dir.file("p.crc"), std::vector<char>(crc.begin(), crc.end()));
    // One byte short: the smallest damage that the sizes can show, in a piece that is not the
    // last.
    std::filesystem::resize_file(dir.file("p.avi.002"), 999);
    CliOutcome info = runCli({"info", dir.file("p.avi.003")}, dir);
    EXPECT_EQ(info.exitCode, 1);
    for (const std::string& line : std::vector<std::string>{
             "Tipo: Numerada (.001)\nFichero original: p.avi\nPartes: 3\nTamaño total: 2500 "
             "bytes\n",
             "Fichero .crc: " + dir.file("p.crc"),
             "Fichero de información (no es una parte): " + dir.file("p.avi.000"),
             "1 " + dir.file("p.avi.001") + ": presente, 1000 bytes",
             "2 " + dir.file("p.avi.002") + ": tamaño inesperado (999 bytes; se esperaban 1000)",
             "sobra: " + dir.file("p.avi.004")}) {
        EXPECT_NE(info.out.find(line), std::string::npos) << line << "\n" << info.out;
    }
    // A missing Hacha piece is an incomplete set too: exit 1, as info says.
    test::writeHachaSet(dir, "h.bin", "h.bin", data, 1000);
    // Hacha counts from 0, so .1 is the second piece, the one the join at the end names as number
    // 2.
    std::filesystem::remove(dir.file("h.bin.1"));
    info = runCli({"info", dir.file("h.bin.0")}, dir);
    EXPECT_EQ(info.exitCode, 1);
    EXPECT_NE(info.out.find("Partes: 2 de 3 (falta 1)\n"), std::string::npos) << info.out;
    // Nothing states the end of a set of full pieces: no total is given.
    test::writeSlices(dir, test::patternBytes(2000), 1000, {"u.001", "u.002"});
    // 2000 bytes in two full pieces: a third could be missing without a trace, so info gives what
    // it found and no total.
    info = runCli({"info", dir.file("u.001")}, dir);
    EXPECT_NE(info.out.find("Partes: 2 (las encontradas: nada indica dónde acaba el juego)\n"
                            "Tamaño total: desconocido"),
              std::string::npos)
        << info.out;
    CliOutcome join = runCli({"juntar", dir.file("h.bin.0")}, dir);
    EXPECT_EQ(join.exitCode, 1);
    EXPECT_NE(join.err.find("No existe la parte número 2"), std::string::npos) << join.err;
}

TEST(CliCancelTest, InterruptingASplitRemovesItsPieces) {
    TempDir dir;
    test::writeBytes(dir.file("f"), test::patternBytes(200 * 1000));
    // 200 pieces are due and the signal goes out once more than 50 names exist, with plenty still
    // to write.
    const int code = interruptCli({"dividir", dir.file("f"), "-t", "1000"},
                                  [&] { return dir.names().size() > 50; });
    // 128 plus 2, the number of SIGINT.
    EXPECT_EQ(code, 130);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"f"});
}

// Names in the folder that do not start with a dot.
std::vector<std::string> visibleNames(const TempDir& dir) {
    // A split keeps its unfinished pieces under names that start with a dot, and TempDir::names()
    // lists those too. Filtering them out leaves what a user would take for a set.
    std::vector<std::string> names;
    for (const auto& name : dir.names()) {
        if (name[0] != '.') {
            names.push_back(name);
        }
    }
    return names;
}

class CliSignals : public ::testing::TestWithParam<int> {};

// Ctrl-C, a kill and a closed terminal stop a split the same way: the older
// set with the same names stays as it was and nothing of the new one does;
// the exit code tells which signal it was.
TEST_P(CliSignals, StopASplitAndKeepTheOlderSet) {
    TempDir dir;
    // The two versions of "f" have the same length and different bytes, so both splits use the
    // same 60 names, and the content tells which one wrote a piece.
    test::writeBytes(dir.file("f"), test::patternBytes(60 * 1000, 1));
    ASSERT_EQ(runCli({"dividir", dir.file("f"), "-t", "1000", "-q"}, dir).exitCode, 0);
    test::writeBytes(dir.file("f"), test::patternBytes(60 * 1000, 2));
    const auto names = dir.names();
    // A piece from the middle of the older set serves as the sample for all sixty.
    const auto older = test::readBytes(dir.file("f030-60"));
    // The older set makes 61 names with its source, so the signal is sent once more than 91 exist,
    // when at least 31 new pieces are there under temporary names.
    const int code = interruptCli(
        {"dividir", dir.file("f"), "-t", "1000"},
        [&] { return dir.names().size() > names.size() + 30; }, GetParam());
    // As a shell reports a command that the signal ended.
    EXPECT_EQ(code, 128 + GetParam());
    // As many names as before: the temporary pieces are gone, and no older piece was removed to
    // make room for a new one.
    EXPECT_EQ(dir.names(), names);
    EXPECT_EQ(test::readBytes(dir.file("f030-60")), older);
}

INSTANTIATE_TEST_SUITE_P(Signals, CliSignals, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they have to differ from one another.
                             return info.param == SIGINT    ? std::string("Interrupt")
                                    : info.param == SIGTERM ? std::string("Terminate")
                                                            : std::string("HangUp");
                         });

// A split killed outright (or a power cut) while it writes its last piece
// leaves no piece under a set's name, so nothing can look complete.
TEST(CliCancelTest, ASplitKilledOnItsLastPieceLeavesNoSet) {
    TempDir dir;
    // Exactly three pieces of 64K, few enough to catch the moment when the last one is being
    // written.
    test::writeBytes(dir.file("f"), test::patternBytes(3 * 64 * 1024));
    const pid_t pid = spawnCli({"dividir", dir.file("f"), "-t", "64K"},
                               {"ZELKO_CLI_TEST_DELAY_MS=300"}, "/dev/null", "/dev/null");
    // Three hidden pieces: the last one is being written.
    for (int i = 0; pid > 0 && i < 2000 && dir.names().size() < 4; ++i) {
        ::usleep(2000);
    }
    ::kill(pid, SIGKILL);
    // Waits for the killed process to be gone, so that the folder is not read while it may still
    // be changing.
    exitCodeOf(pid);
    // SIGKILL cannot be caught, so no cleanup ran and hidden pieces may remain. What counts is
    // that none of them has a piece's name.
    EXPECT_EQ(visibleNames(dir), std::vector<std::string>{"f"});
    // A nonzero code is enough here: there is no f003-3 to give information about.
    CliOutcome info = runCli({"info", dir.file("f003-3")}, dir);
    EXPECT_NE(info.exitCode, 0);
}

TEST(CliCancelTest, InterruptingAJoinLeavesNoOutputAndKeepsThePieces) {
    TempDir dir;
    test::writeBytes(dir.file("f"), test::patternBytes(100 * 1000));
    ASSERT_EQ(runCli({"dividir", dir.file("f"), "-t", "1000"}, dir).exitCode, 0);
    std::filesystem::remove(dir.file("f"));
    // Taken after the original is removed, so it lists the 100 pieces and nothing else.
    const auto pieces = dir.names();
    // A separate folder for the output, so that the first name to appear in it means the join has
    // begun to write.
    TempDir out;
    // Ready once the join has opened its temporary output.
    const int code = interruptCli({"juntar", dir.file("f001-100"), "-d", out.path(), "--eliminar"},
                                  [&] { return !out.names().empty(); });
    EXPECT_EQ(code, 130);
    EXPECT_TRUE(out.names().empty());
    // --eliminar was given, yet every piece is still there: an interrupted join has no complete
    // output that could replace them.
    EXPECT_EQ(dir.names(), pieces);
}

// Runs zelko-cli and gives it `seconds` to end; a run that takes longer is
// killed and reported as -2.
CliOutcome runCliWithin(const std::vector<std::string>& args, const TempDir& scratch, int seconds) {
    const std::string outPath = scratch.path() + ".out";
    const std::string errPath = scratch.path() + ".err";
    CliOutcome outcome;
    const pid_t pid = spawnCli(args, {}, outPath, errPath);
    int status = 0;
    // Polls of 10 ms, so seconds * 100 of them make up the time allowed.
    for (int i = 0; pid > 0 && i < seconds * 100; ++i) {
        // With WNOHANG waitpid() returns 0 while the child is still running and its pid once it
        // has ended.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        ::usleep(10000);
    }
    if (pid > 0 && outcome.exitCode == -1) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        outcome.exitCode = -2;
    }
    // Only stderr is read back; callers of this helper must not look at outcome.out.
    const auto err = test::readBytes(errPath);
    outcome.err.assign(err.begin(), err.end());
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return outcome;
}

struct FifoCase {
    // Names the generated test, so it holds letters and digits only.
    const char* label;
    // The names that are FIFOs; the rest of a 3-piece own set (g...) or a
    // 3-piece Hacha set (h.bin.0 ...) are regular files.
    std::vector<std::string> fifos;
    std::vector<std::string> args;  // "@name" is a name in the test's folder
    // A FIFO among the pieces may already be refused for its size (0), which
    // the set's check reads without opening it; a chosen one is named.
    bool namesTheFifo = true;
};

// GoogleTest prints a failing test's parameter through this operator; without it the output would
// be the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const FifoCase& c) {
    return out << c.label;
}

class CliFifos : public ::testing::TestWithParam<FifoCase> {};

// A FIFO has no writer here: a plain open of it would wait forever.
TEST_P(CliFifos, AreRefusedAtOnceAndNothingIsWritten) {
    const FifoCase& c = GetParam();
    TempDir dir;
    const auto data = test::patternBytes(2500);
    // Builds both kinds of set from the same data. "g" itself is removed after the split, so that
    // no join can meet it as an existing output.
    test::writeBytes(dir.file("g"), data);
    ASSERT_EQ(runCli({"dividir", dir.file("g"), "-t", "1000", "-q"}, dir).exitCode, 0);
    std::filesystem::remove(dir.file("g"));
    test::writeHachaSet(dir, "h.bin", "h.bin", data, 1000);
    for (const auto& name : c.fifos) {
        // mkfifo() fails on a name that is taken, so a piece has to go first. For "ff", which is
        // no piece, remove() finds nothing and that is no error.
        std::filesystem::remove(dir.file(name));
        ASSERT_EQ(::mkfifo(dir.file(name).c_str(), 0600), 0) << name;
    }
    const auto names = dir.names();
    std::vector<std::string> args;
    for (const auto& arg : c.args) {
        args.push_back(arg[0] == '@' ? dir.file(arg.substr(1)) : arg);
    }
    // Ten seconds are far more than a refusal takes. A tool that opened the FIFO would wait for a
    // writer, be killed and come back as -2.
    CliOutcome outcome = runCliWithin(args, dir, 10);
    // Greater than 0 covers both refusal codes and excludes success as well as the negative values
    // for a run that was killed.
    EXPECT_GT(outcome.exitCode, 0) << outcome.err;
    if (c.namesTheFifo) {
        EXPECT_NE(outcome.err.find("No es un fichero regular, sino una tubería con nombre (FIFO)"),
                  std::string::npos)
            << outcome.err;
    }
    EXPECT_EQ(dir.names(), names);
}

// In the two cases marked false the piece on the command line is a regular file and the FIFO is
// another member of the set, so the message may speak of a damaged piece without saying what it
// is.
INSTANTIATE_TEST_SUITE_P(
    Fifos, CliFifos,
    ::testing::Values(FifoCase{"SplitSource", {"ff"}, {"dividir", "@ff", "-t", "10"}},
                      FifoCase{"ChosenPiece", {"g001-3"}, {"juntar", "@g001-3"}},
                      FifoCase{"MiddlePiece", {"g002-3"}, {"juntar", "@g001-3"}, false},
                      FifoCase{"HachaSecondPiece", {"h.bin.1"}, {"juntar", "@h.bin.0"}, false},
                      FifoCase{"InfoOfAChosenPiece", {"g002-3"}, {"info", "@g002-3"}}),
    [](const auto& info) { return std::string(info.param.label); });

// A folder the user may not write, holding links with the pieces' names
// to files the user owns elsewhere: the old code truncated those files and
// wrote the pieces into them.
TEST(CliAnotherUserTest, LinksInAFolderTheUserMayNotWriteAreNeverWrittenThrough) {
    // Root is needed to start the tool as another user, and a run as root would not be stopped by
    // the permissions tested here.
    if (!canActAsAnotherUser()) {
        GTEST_SKIP() << "acting as another user needs root and setpriv";
    }
    TempDir home;
    TempDir drop;
    // Others may list and enter the folder but not create, rename or delete in it.
    std::filesystem::permissions(drop.path(), std::filesystem::perms(0755));
    const auto data = test::patternBytes(3000);
    test::writeBytes(home.file("f"), data);
    std::vector<std::vector<char>> mine;
    // Each target is 5000 bytes with its own pattern, so truncating it, or writing one of the
    // 1000-byte pieces through its link, would show in the comparison below.
    for (int i = 1; i <= 3; ++i) {
        const std::string target = home.file("mine" + std::to_string(i));
        mine.push_back(test::patternBytes(5000, static_cast<std::uint64_t>(i)));
        test::writeBytes(target, mine.back());
        std::filesystem::create_symlink(target, drop.file(ownPieceName("f", i, 3)));
    }
    // Comes after the files in "home" are written, so that they belong to the user who runs the
    // tool: that user could write to them, and only the refusal protects them.
    giveToTheOtherUser(home);
    test::CliOutcome outcome = runCliAsAnotherUser(
        {"dividir", home.file("f"), "-t", "1000", "-d", drop.path()}, home.file("err"));
    EXPECT_EQ(outcome.exitCode, 2) << outcome.err;
    EXPECT_NE(outcome.err.find("No se puede crear un fichero en la carpeta " + drop.dir() +
                               ": Permiso denegado"),
              std::string::npos)
        << outcome.err;
    for (int i = 1; i <= 3; ++i) {
        // i counts from 1 as the names do, while the vector starts at 0.
        EXPECT_EQ(test::readBytes(home.file("mine" + std::to_string(i))), mine[i - 1]) << i;
        EXPECT_TRUE(std::filesystem::is_symlink(drop.file(ownPieceName("f", i, 3))));
    }
    // The three links are the whole content of the folder, so no temporary file was made in it
    // either.
    EXPECT_EQ(drop.names(), (std::vector<std::string>{"f001-3", "f002-3", "f003-3"}));
}

// An output the user may not write, in a folder the user may: a rename
// would replace it, cp and a shell redirection refuse it.
TEST(CliAnotherUserTest, AnOutputTheUserMayNotWriteIsKept) {
    if (!canActAsAnotherUser()) {
        GTEST_SKIP() << "acting as another user needs root and setpriv";
    }
    TempDir dir;
    const auto data = test::patternBytes(2500);
    test::writeOwnSet(dir, "g", data, 1000);
    // The pieces and the folder are handed over first. "g" is written afterwards and so stays
    // root's.
    giveToTheOtherUser(dir);
    // Root's, readable and writable by root only.
    test::writeBytes(dir.file("g"), {'r', 'o', 'o', 't'});
    std::filesystem::permissions(dir.file("g"), std::filesystem::perms(0644));
    test::CliOutcome outcome =
        runCliAsAnotherUser({"juntar", dir.file("g001-3"), "--eliminar"}, dir.path() + ".err");
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_NE(outcome.err.find("El fichero " + dir.file("g") + " ya existe y no se reemplaza"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(test::readBytes(dir.file("g")), (std::vector<char>{'r', 'o', 'o', 't'}));
    // Nothing was joined, so --eliminar has not touched the pieces.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"g", "g001-3", "g002-3", "g003-3"}));
}

// --eliminar in a folder the user may not write: the output is complete
// elsewhere, every piece that stays is named with the reason, exit code 2.
TEST(CliAnotherUserTest, PiecesThatCannotBeDeletedAreNamedAndTheExitCodeIs2) {
    if (!canActAsAnotherUser()) {
        GTEST_SKIP() << "acting as another user needs root and setpriv";
    }
    TempDir dir;
    TempDir out;
    const auto data = test::patternBytes(2500);
    test::writeOwnSet(dir, "g", data, 1000);
    // Deleting a file takes write permission on its folder, not on the file. With 0755 the other
    // user can read the pieces but not remove them.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    giveToTheOtherUser(out);
    test::CliOutcome outcome = runCliAsAnotherUser(
        {"juntar", dir.file("g001-3"), "-d", out.path(), "--eliminar"}, out.file("err"));
    // The join itself worked. The code is 2 because a part of what was asked, the deletion, was
    // refused by the system.
    EXPECT_EQ(outcome.exitCode, 2) << outcome.err;
    std::string expected = "3 ficheros juntados correctamente en " + out.file("g") +
                           "\nSin comprobar: no hay fichero de sumas junto a las partes\n";
    // One line for each piece, in order: the first failure does not stop the attempts on the rest.
    for (int i = 1; i <= 3; ++i) {
        expected += "zelko-cli: No se ha podido borrar " + dir.file(ownPieceName("g", i, 3)) +
                    ": Permiso denegado\n";
    }
    EXPECT_EQ(outcome.err, expected);
    EXPECT_EQ(test::readBytes(out.file("g")), data);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"g001-3", "g002-3", "g003-3"}));
}

// A name in another encoding than UTF-8 (as an old disk or archive leaves
// it) is a file's name all the same: its own pieces, numbered or not, join
// back to a file with those very bytes.
TEST(CliNamesTest, ANameThatIsNoUtf8SplitsAndJoinsWithItsBytes) {
    // 0xE9 followed by a blank is no valid UTF-8 sequence, and 0xFF occurs in none. The blank and
    // the dot also end the two escapes in the literal; a hexadecimal digit in their place would be
    // read as a part of the number.
    const std::string name = "caf\xe9 \xff.bin";
    for (const bool numbered : {false, true}) {
        TempDir dir;
        const auto data = test::patternBytes(3000, 7);
        test::writeBytes(dir.file(name), data);
        std::vector<std::string> split{"dividir", dir.file(name), "-t", "1000"};
        // The two forms name their second piece differently, ".002" and "002-3", and the join
        // below starts from that one.
        if (numbered) {
            split.emplace_back("--numeradas");
        }
        const CliOutcome made = runCli(split, dir);
        ASSERT_EQ(made.exitCode, 0) << made.err;
        std::filesystem::remove(dir.file(name));
        // Nothing in numbered names says where the set ends.
        const CliOutcome join = runCli(
            {"juntar", dir.file(name + (numbered ? ".002" : "002-3")), "--aceptar-incompleto"},
            dir);
        EXPECT_EQ(join.exitCode, 0) << join.err;
        // The file is opened by the same bytes, so a name that had been converted or repaired on
        // the way would not be found here.
        EXPECT_EQ(test::readBytes(dir.file(name)), data) << "numbered: " << numbered;
    }
}

TEST(CliNamesTest, ANameThatLooksLikeAnOptionAfterTheSeparator) {
    TempDir dir;
    const auto data = test::patternBytes(3000);
    test::writeBytes(dir.file("-raro 'nombre'.txt"), data);
    // What follows "--" is read as an argument and not as an option. The blank and the quotes in
    // the name have to survive as well.
    CliOutcome split = runCli({"dividir", "-t", "1000", "--", dir.file("-raro 'nombre'.txt")}, dir);
    EXPECT_EQ(split.exitCode, 0) << split.err;
    std::filesystem::remove(dir.file("-raro 'nombre'.txt"));
    CliOutcome join = runCli({"juntar", "--", dir.file("-raro 'nombre'.txt002-3")}, dir);
    EXPECT_EQ(join.exitCode, 0) << join.err;
    EXPECT_EQ(test::readBytes(dir.file("-raro 'nombre'.txt")), data);
}

}  // namespace
}  // namespace zelko

namespace zelko {
namespace {

struct SetEndCase : test::Labelled {
    // Added to a numbered split in pieces of 1000 bytes.
    std::vector<std::string> splitOptions;
    // A line added to the set's list (naming a file that is not there).
    const char* extraLine;
    // A part of what info prints. The line breaks in it pin the beginning and the end of the
    // lines.
    const char* info;
    // Expected of info and of juntar alike, which is the point of the suite.
    int exitCode;
};

class CliSetEnds : public ::testing::TestWithParam<SetEndCase> {};

// info and juntar agree on where a numbered set of full pieces ends: its
// own list that names every piece states it, and a list that names a file
// that is not there states nothing.
TEST_P(CliSetEnds, InfoSaysWhatJuntarDecides) {
    const SetEndCase& c = GetParam();
    TempDir dir;
    // Three full pieces of 1000 bytes: the sizes give no sign of where the set ends, so the list
    // is the one thing that can.
    test::writeBytes(dir.file("f"), test::patternBytes(3000));
    std::vector<std::string> split{"dividir", dir.file("f"), "--numeradas", "-t", "1000"};
    split.insert(split.end(), c.splitOptions.begin(), c.splitOptions.end());
    ASSERT_EQ(runCli(split, dir).exitCode, 0);
    std::filesystem::remove(dir.file("f"));
    // The line is appended to the list as it is, so it has to carry its own line break.
    if (*c.extraLine != '\0') {
        auto list = test::readBytes(dir.file("f.sha256"));
        list.insert(list.end(), c.extraLine, c.extraLine + std::strlen(c.extraLine));
        test::writeBytes(dir.file("f.sha256"), list);
    }
    CliOutcome info = runCli({"info", dir.file("f.002")}, dir);
    EXPECT_EQ(info.exitCode, c.exitCode) << info.err;
    EXPECT_NE(info.out.find(c.info), std::string::npos) << info.out;
    // Run without --aceptar-incompleto, so its success means that the end of the set was known.
    CliOutcome join = runCli({"juntar", dir.file("f.002")}, dir);
    EXPECT_EQ(join.exitCode, c.exitCode) << join.err;
}

// With its list the set is known to have three pieces and both commands return 0. Without a list,
// or with one that also names an absent f.004, the count is only what was found and both return 1.
INSTANTIATE_TEST_SUITE_P(
    Lists, CliSetEnds,
    ::testing::Values(
        SetEndCase{
            "ItsListNamesEveryPiece", {"--suma"}, "", "\nPartes: 3\nTamaño total: 3000 bytes\n", 0},
        SetEndCase{"NoList",
                   {},
                   "",
                   "\nPartes: 3 (las encontradas: nada indica dónde acaba el juego)\nTamaño "
                   "total: desconocido (nada indica dónde acaba el juego; las partes encontradas "
                   "suman 3000 bytes)\n",
                   1},
        SetEndCase{"ItsListNamesAPieceThatIsNotThere",
                   {"--suma"},
                   "0000000000000000000000000000000000000000000000000000000000000000  f.004\n",
                   "\nPartes: 3 (las encontradas: nada indica dónde acaba el juego)\n",
                   1}),
    test::byLabel);

TEST(CliChecksumTest, InfoChecksEachPieceAndJuntarNeedsAUsableFile) {
    TempDir dir;
    test::writeBytes(dir.file("f.bin"), test::patternBytes(2500));
    ASSERT_EQ(runCli({"dividir", dir.file("f.bin"), "-t", "1000", "--suma"}, dir).exitCode, 0);
    std::filesystem::remove(dir.file("f.bin"));
    // sha256sum itself accepts the list, which proves that its format is the usual one. The
    // command runs inside the folder because the list holds bare file names.
    ASSERT_EQ(std::system(("cd " + dir.path() + " && sha256sum --quiet -c f.bin.sha256").c_str()),
              0);
    // --comprobar makes info read every piece and compare its checksum, so it finds damage that
    // leaves the sizes as they were.
    CliOutcome info = runCli({"info", "--comprobar", dir.file("f.bin001-3")}, dir);
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(
        info.out.find("Fichero de comprobación: " + dir.file("f.bin.sha256") +
                      " (SHA-256 para las 3 partes)\nAl juntar se comprobará con " +
                      dir.file("f.bin.sha256") + " (SHA-256 de cada parte)\nComprobación:\n  1 " +
                      dir.file("f.bin001-3") + ": correcta\n"),
        std::string::npos)
        << info.out;

    auto piece = test::readBytes(dir.file("f.bin002-3"));
    // Flips one bit. The piece keeps its length, so nothing but the checksum can reveal the
    // damage.
    piece[7] ^= 1;
    test::writeBytes(dir.file("f.bin002-3"), piece);
    info = runCli({"info", "--comprobar", dir.file("f.bin001-3")}, dir);
    EXPECT_EQ(info.exitCode, 1);
    // The "3" on the line after the damaged piece shows that the check goes on to the next one.
    EXPECT_NE(info.out.find(dir.file("f.bin002-3") +
                            ": DAÑADA (su suma de comprobación no coincide)\n  3"),
              std::string::npos)
        << info.out;
    CliOutcome join = runCli({"juntar", dir.file("f.bin003-3"), "--eliminar"}, dir);
    EXPECT_EQ(join.exitCode, 1);
    // The whole text is compared: the join names the damaged piece by number and by path, then
    // says what to do.
    EXPECT_EQ(join.err, "zelko-cli: La parte número 2 (fichero: " + dir.file("f.bin002-3") +
                            ") está dañada: su suma de comprobación no coincide\nzelko-cli: Por "
                            "favor, restaure el fichero para poder unir las partes\n");
    // --eliminar was given and all three pieces are still there, along with the list.
    EXPECT_EQ(dir.names(),
              (std::vector<std::string>{"f.bin.sha256", "f.bin001-3", "f.bin002-3", "f.bin003-3"}));

    // A list that cannot be read as text must stop the join and not be passed over, which would
    // turn a checked join silently into an unchecked one.
    test::writeBytes(dir.file("f.bin.sha256"), {'\0', '\1'});
    join = runCli({"juntar", dir.file("f.bin003-3")}, dir);
    EXPECT_EQ(join.exitCode, 1);
    EXPECT_NE(join.err.find("no es un fichero de texto"), std::string::npos) << join.err;
    EXPECT_NE(join.err.find("--sin-comprobar"), std::string::npos) << join.err;
    // The second piece still has its flipped bit, and the join succeeds because this option skips
    // the comparison.
    EXPECT_EQ(runCli({"juntar", dir.file("f.bin003-3"), "--sin-comprobar"}, dir).exitCode, 0);
}

struct CliListCase : test::Labelled {
    // Writes a list beside f.bin001-3 ... f.bin003-3 ($P), f.bin still
    // there, and "otro", a file removed afterwards.
    const char* writer;
    // What info says of the list before the join; $D is the folder.
    const char* info;
    // With the second piece damaged, the join is refused naming it;
    // otherwise it joins and says this.
    const char* joined;
};

class CliLists : public ::testing::TestWithParam<CliListCase> {};

// info says before a join what juntar checks with, or why it checks
// nothing, for lists found by their lines as for those found by name.
TEST_P(CliLists, InfoAndJuntarSayTheSame) {
    const CliListCase& c = GetParam();
    TempDir dir;
    test::writeBytes(dir.file("f.bin"), test::patternBytes(2500));
    ASSERT_EQ(runCli({"dividir", dir.file("f.bin"), "-t", "1000"}, dir).exitCode, 0);
    std::string writer = c.writer;
    // $P becomes a pattern that the shell expands to the three pieces. Each writer has to contain
    // it: without it find() gives npos and replace() throws. That is why writers with no use for
    // the pieces start with "true $P".
    writer.replace(writer.find("$P"), 2, "f.bin00?-3");
    // The order matters. "otro" has to exist before the writer runs, and f.bin is removed after
    // it, because one writer hashes the original and the join later needs that name free.
    const std::string line =
        "cd '" + dir.path() + "' && echo x > otro && " + writer + " && rm otro f.bin";
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
    // Replaces each $D, as some texts name two lists. The search starts over after each
    // replacement and ends when no $D is left.
    auto inFolder = [&](std::string text) {
        for (auto at = text.find("$D"); at != std::string::npos; at = text.find("$D")) {
            text.replace(at, 2, dir.dir());
        }
        return text;
    };
    // Runs before any damage is done, so it has to succeed in every case.
    const CliOutcome info = runCli({"info", dir.file("f.bin001-3")}, dir);
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find(inFolder(c.info)), std::string::npos) << info.out;
    // No text for the join means that the list covers the pieces one by one. The proof that it is
    // used is that the join notices a damaged one.
    if (c.joined == nullptr) {
        auto piece = test::readBytes(dir.file("f.bin002-3"));
        // Changes one bit and keeps the length, so only the list can give it away.
        piece[100] ^= 4;
        test::writeBytes(dir.file("f.bin002-3"), piece);
        const CliOutcome join = runCli({"juntar", dir.file("f.bin001-3")}, dir);
        EXPECT_EQ(join.exitCode, 1);
        // Position 0: the message has to be the first thing on stderr, with no warning ahead of
        // it.
        EXPECT_EQ(join.err.find("zelko-cli: La parte número 2 (fichero: " + dir.file("f.bin002-3") +
                                ") está dañada: su suma de comprobación no coincide\n"),
                  0U)
            << join.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("f.bin")));
        return;
    }
    const CliOutcome join = runCli({"juntar", dir.file("f.bin001-3")}, dir);
    EXPECT_EQ(join.exitCode, 0) << join.err;
    EXPECT_EQ(join.err, "3 ficheros juntados correctamente en " + dir.file("f.bin") + "\n" +
                            inFolder(c.joined) + "\n");
}

// The lists come from the usual tools (sha256sum, md5sum, hashdeep, cksfv, sha1sum), which have to
// be installed. In the UTF-16 case printf writes the byte order mark FF FE, which iconv leaves out
// when the byte order is given. That list names the original and not the pieces, so the join can
// check only the complete file. Lists that name neither are reported by name as not used.
INSTANTIATE_TEST_SUITE_P(
    Lists, CliLists,
    ::testing::Values(
        CliListCase{"ChecksumsOfThePieces", "sha256sum $P > CHECKSUMS",
                    "Fichero de comprobación: $DCHECKSUMS (SHA-256 para las 3 partes)\nAl juntar "
                    "se comprobará con $DCHECKSUMS (SHA-256 de cada parte)\n",
                    nullptr},
        CliListCase{"Utf16ListOfTheOriginal",
                    "true $P && md5sum f.bin | (printf '\\377\\376'; iconv -f UTF-8 -t "
                    "UTF-16LE) > MD5SUMS.txt",
                    "Al juntar se comprobará con $DMD5SUMS.txt (MD5 del fichero completo)\n",
                    "Comprobado con $DMD5SUMS.txt (MD5 del fichero completo)"},
        CliListCase{"HashdeepOfThePieces", "hashdeep -b $P > f.bin.hashdeep",
                    "Al juntar se comprobará con $Df.bin.hashdeep (SHA-256 de cada parte)\n",
                    nullptr},
        CliListCase{"AListOfOtherFiles", "true $P && sha256sum otro > CHECKSUMS",
                    "Fichero de comprobación: ninguno\nSin comprobar: $DCHECKSUMS no nombra "
                    "estas partes\n",
                    "Sin comprobar: $DCHECKSUMS no nombra estas partes"},
        CliListCase{"TwoListsOfOtherFiles",
                    "true $P && cksfv -b otro > otro.sfv && sha1sum otro > SHA1SUMS",
                    "Sin comprobar: $DSHA1SUMS y $Dotro.sfv no nombran estas partes\n",
                    "Sin comprobar: $DSHA1SUMS y $Dotro.sfv no nombran estas partes"}),
    test::byLabel);

}  // namespace
}  // namespace zelko

// ---------------------------------------------------------------------------
// The terminal's texts: what it says of a command line, of a file it cannot
// use and of the work it did, in Spanish only.

namespace zelko {
namespace {

// CLI11's English words, as its help and its errors use them.
const std::set<std::string>& cli11Words() {
    // In lower case, as wordsAmong() lowers the text before it looks a word up. Names of
    // zelko-cli's own options, such as size or output, must stay out: englishWordsIn() does not
    // skip option names and would find them in the Spanish help.
    static const std::set<std::string> words{
        "usage",       "options",     "option",       "required", "positionals", "subcommand",
        "subcommands", "text",        "int",          "uint",     "float",       "boolean",
        "enum",        "char",        "group",        "env",      "needs",       "excludes",
        "aliases",     "exactly",     "least",        "most",     "following",   "expected",
        "argument",    "arguments",   "was",          "were",     "not",         "is",
        "are",         "the",         "of",           "for",      "with",        "run",
        "more",        "information", "missing",      "received", "got",         "could",
        "convert",     "value",       "allowed",      "should",   "true",        "false",
        "flag",        "override",    "disallowed",   "requires", "inputs",      "too",
        "many",        "at",          "successfully", "error",    "between"};
    return words;
}

// The words of `text` that are among `words` (in lower case). A word is a
// run of letters; the bytes of a UTF-8 letter (Ñ, ó) belong to the word they
// are in. With `skipOptions`, a word right after a dash is part of an
// option's name (--partes, --sin-comprobar), which no language changes.
std::vector<std::string> wordsAmong(const std::string& text, const std::set<std::string>& words,
                                    bool skipOptions = false) {
    std::vector<std::string> found;
    std::string word;
    // Decided at the first letter of a word and kept until the word ends.
    bool afterDash = false;
    char previous = ' ';
    // Called at each byte that is no letter, also several times in a row. The word is then empty,
    // and an empty word is in none of the sets.
    auto endWord = [&] {
        if (!(skipOptions && afterDash) && words.count(word) > 0) {
            found.push_back(word);
        }
        word.clear();
    };
    for (const char c : text) {
        // isalpha() and tolower() take values of an unsigned char. A plain char may be negative
        // for the bytes of an accented letter, which is undefined behaviour.
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up keep a word whole: without them "tamaño" would fall apart into "tama"
        // and "o", and such a fragment could match a word of the other language.
        if (std::isalpha(byte) != 0 || byte >= 0x80) {
            if (word.empty()) {
                // In "--sin-comprobar" both "sin" and "comprobar" follow a dash, so both are
                // skipped. In "sin comprobar" neither does, and both are looked up.
                afterDash = previous == '-';
            }
            word += static_cast<char>(std::tolower(byte));
        } else {
            endWord();
        }
        previous = c;
    }
    // A text that ends in a letter still has its last word pending.
    endWord();
    return found;
}

// The words of `text` that are CLI11's English.
std::vector<std::string> englishWordsIn(const std::string& text) {
    return wordsAmong(text, cli11Words());
}

struct UsageCase : test::Labelled {
    std::vector<std::string> args;
    // The exact words between "uso incorrecto: " and the end of the line.
    const char* problem;
    // Starts with a blank, as in " dividir", or is empty for the tool itself, because it is pasted
    // directly after "zelko-cli".
    const char* command;  // whose help the message points to
};

class CliUsageErrors : public ::testing::TestWithParam<UsageCase> {};

// Every refused command line names what is wrong in Spanish, points to the
// help of the command it was for, ends with 64 and touches nothing.
TEST_P(CliUsageErrors, NameTheProblemInSpanish) {
    const UsageCase& c = GetParam();
    TempDir dir;
    test::writeBytes(dir.file("f"), test::patternBytes(100));
    std::vector<std::string> args;
    for (const auto& arg : c.args) {
        // "@" stands for the test's 100-byte file; the other arguments go through unchanged.
        args.push_back(arg == "@" ? dir.file("f") : arg);
    }
    CliOutcome outcome = runCli(args, dir);
    EXPECT_EQ(outcome.exitCode, 64);
    // The whole of stderr is compared: one line with the problem and one with the help to ask for.
    EXPECT_EQ(outcome.err, std::string("zelko-cli: uso incorrecto: ") + c.problem +
                               "\nPruebe: zelko-cli" + c.command + " --help\n");
    EXPECT_EQ(englishWordsIn(outcome.err), std::vector<std::string>{}) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"f"});
}

// An alias is answered with the command's main name, so "split" points to the help of dividir. Two
// problems on one line are joined with a semicolon, the unknown option first. After "--" a word
// such as "-x" is an argument, so it is one too many and not an unknown option. An option is named
// with all its spellings, whichever was typed.
INSTANTIATE_TEST_SUITE_P(
    Usage, CliUsageErrors,
    ::testing::Values(
        UsageCase{"NoCommand", {}, "falta la orden (dividir, juntar o info)", ""},
        UsageCase{"OnlyAToolOption", {"-q"}, "falta la orden (dividir, juntar o info)", ""},
        UsageCase{"UnknownCommand",
                  {"partir", "@"},
                  "orden desconocida: «partir» (dividir, juntar o info)",
                  ""},
        UsageCase{"UnknownToolOption",
                  {"--rapido"},
                  "opción desconocida: --rapido; falta la orden (dividir, juntar o info)",
                  ""},
        UsageCase{"DividirWithoutFile",
                  {"dividir", "-t", "1K"},
                  "falta el argumento FICHERO",
                  " dividir"},
        UsageCase{"SplitAliasWithoutFile", {"split"}, "falta el argumento FICHERO", " dividir"},
        UsageCase{"JuntarWithoutPiece", {"juntar"}, "falta el argumento PARTE", " juntar"},
        UsageCase{"InfoWithoutPiece", {"info", "--comprobar"}, "falta el argumento PARTE", " info"},
        UsageCase{
            "OneArgumentTooMany", {"dividir", "@", "x"}, "sobra el argumento «x»", " dividir"},
        UsageCase{"TwoArgumentsTooMany",
                  {"juntar", "@", "x", "y z"},
                  "sobran los argumentos «x» y «y z»",
                  " juntar"},
        UsageCase{
            "UnknownOption", {"dividir", "@", "--foo"}, "opción desconocida: --foo", " dividir"},
        UsageCase{"AnotherCommandsOption",
                  {"juntar", "@", "--comprobar"},
                  "opción desconocida: --comprobar",
                  " juntar"},
        UsageCase{"UnknownOptionAndAnArgumentTooMany",
                  {"info", "@", "--foo", "x"},
                  "opción desconocida: --foo; sobra el argumento «x»",
                  " info"},
        UsageCase{"DashedArgumentAfterTheSeparator",
                  {"dividir", "--", "@", "-x"},
                  "sobra el argumento «-x»",
                  " dividir"},
        UsageCase{"SizeWithoutValue",
                  {"dividir", "@", "-t"},
                  "la opción -t,--tamano,--size necesita un valor (TAMAÑO)",
                  " dividir"},
        UsageCase{"OutputNameWithoutValue",
                  {"juntar", "@", "--salida"},
                  "la opción -o,--salida,--output necesita un valor (NOMBRE)",
                  " juntar"},
        UsageCase{"SizeTwice",
                  {"dividir", "@", "-t", "1K", "-t", "2K"},
                  "la opción -t,--tamano,--size solo admite un valor",
                  " dividir"},
        UsageCase{"CountAndSizeTogether",
                  {"dividir", "@", "--partes", "3", "-t", "1K"},
                  "las opciones --partes,--pieces y -t,--tamano,--size no se pueden usar juntas",
                  " dividir"},
        UsageCase{"FlagWithAWord",
                  {"dividir", "@", "--suma=quizá"},
                  "valor no válido para la opción --suma,--sums",
                  " dividir"}),
    test::byLabel);

// Where each line's description starts, in characters; the lines of a
// help's lists start with two blanks, then the name.
std::vector<std::size_t> descriptionColumns(const std::string& help) {
    std::vector<std::size_t> columns;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        // Keeps the lines with exactly two blanks in front. Headings have none, and a third blank
        // marks the continuation of a description, which has no name to measure.
        if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ') {
            continue;
        }
        // The name ends at the first pair of blanks, because a single blank may be part of it, as
        // in "--size TAMAÑO". The search starts at 2 to pass over the indentation.
        const std::size_t gap = line.find("  ", 2);
        const std::size_t start = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
        // A name without a description on its line has no column to report.
        if (start == std::string::npos) {
            continue;
        }
        std::size_t characters = 0;
        for (std::size_t i = 0; i < start; ++i) {
            // Counts characters and not bytes by leaving out UTF-8 continuation bytes, which have
            // the form 10xxxxxx. "TAMAÑO" has 7 bytes and counts as 6.
            characters += (static_cast<unsigned char>(line[i]) & 0xC0U) != 0x80U ? 1 : 0;
        }
        columns.push_back(characters);
    }
    return columns;
}

struct HelpCase : test::Labelled {
    std::vector<std::string> args;
    // A text the help has to contain. Some cases give the usage line, others an entry of a list.
    const char* usage;
};

class CliHelp : public ::testing::TestWithParam<HelpCase> {};

// The help of the tool and of each command: Spanish words only, and the
// descriptions in one column however many accents the names carry.
TEST_P(CliHelp, IsSpanishAndAligned) {
    TempDir dir;
    CliOutcome help = runCli(GetParam().args, dir);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_NE(help.out.find(GetParam().usage), std::string::npos) << help.out;
    EXPECT_EQ(englishWordsIn(help.out), std::vector<std::string>{}) << help.out;
    const std::vector<std::size_t> columns = descriptionColumns(help.out);
    // With no columns found, the comparison below would hold for an empty list and prove nothing.
    ASSERT_GE(columns.size(), 2U) << help.out;
    // In the entry "-t,--tamano,--size TAMAÑO" this is 2 for the indentation, 18 for the option's
    // names, 1 blank, 6 characters for the value and 3 blanks, which makes 30. Padding computed in
    // bytes would come out one short there.
    EXPECT_EQ(columns, std::vector<std::size_t>(columns.size(), 30)) << help.out;
}

// The last case puts -h ahead of the command and still expects the help of juntar and not that of
// the tool.
INSTANTIATE_TEST_SUITE_P(
    Help, CliHelp,
    ::testing::Values(
        HelpCase{"Tool", {"--help"}, "Uso: zelko-cli [OPCIONES] ORDEN\n"},
        HelpCase{"Dividir", {"dividir", "--help"}, "Uso: zelko-cli dividir [OPCIONES] FICHERO\n"},
        HelpCase{
            "SplitAlias", {"split", "-h"}, "\n  -t,--tamano,--size TAMAÑO   Tamaño de cada parte"},
        HelpCase{
            "NamedSizes",
            {"dividir", "--help"},
            "\nTamaños con nombre para -t (también en mayúsculas)\n  fat32                       4 "
            "GiB menos 1 byte (4294967295 bytes):"},
        HelpCase{"Juntar", {"juntar", "-h"}, "Uso: zelko-cli juntar [OPCIONES] PARTE\n"},
        HelpCase{"Info", {"info", "--help"}, "Uso: zelko-cli info [OPCIONES] PARTE\n"},
        HelpCase{"HelpBeforeTheCommand",
                 {"-h", "juntar"},
                 "  PARTE (obligatorio)         Una parte del juego"}),
    test::byLabel);

// What zelko-cli has no use for yet, so that a command added later still
// speaks Spanish: values of CLI11's own types, a command given no group,
// an option group, options that need or exclude others, variables.
struct WiderTool {
    // The second argument is the program's name, which the expected messages start with.
    CLI::App app{"Herramienta de prueba", "prueba"};
    // Owned by app, which also owns the options; this only keeps the address for the tests.
    CLI::App* command = nullptr;
    std::string text;
    int number = 0;
    double ratio = 0;
    std::vector<std::string> names;
    bool flag = false;
    bool left = false;
    bool right = false;

    WiderTool() {
        // CLI11 hands a parent's formatter and similar settings to a subcommand when it is
        // created, so the texts are set before the first add_subcommand().
        useOwnTexts(app);
        // One or two commands on a line, so that a line with both "orden" and "otra" can be
        // parsed.
        app.require_subcommand(1, 2);
        command = app.add_subcommand("orden", "Una orden sin grupo");
        command->add_option("ARGUMENTO", text, "Un argumento")->required();
        command->add_option("--numero", number, "Un número")->envname("ZELKO_PRUEBA_NUMERO");
        command->add_option("--razon", ratio, "Una razón");
        // The handle is kept because two later options refer to this flag: --nombres needs it and
        // --texto excludes it.
        CLI::Option* all = command->add_flag("--todo", flag, "Todo");
        command->add_option("--nombres", names, "Nombres")->needs(all);
        command->add_option("--texto", text, "Un texto")->excludes(all)->required(false);
        CLI::Option_group* side = command->add_option_group("Lado", "Uno de los dos lados");
        side->add_flag("--izquierda", left, "Izquierda");
        side->add_flag("--derecha", right, "Derecha");
        // Exactly one of the two flags. A line with "orden" and neither of them is refused.
        side->require_option(1);
        // Required on top of the general count, so a line with "orden" alone is refused for
        // lacking this one by name.
        app.add_subcommand("otra", "Otra orden")->required();
    }

    // The report zelko-cli prints for a command line this tool refuses.
    std::string failureOf(std::vector<std::string> args) {
        // CLI11's parse() takes a vector in reverse order and reads it from the back.
        std::reverse(args.begin(), args.end());
        try {
            app.parse(args);
        } catch (const CLI::ParseError& error) {
            std::ostringstream out;
            std::ostringstream err;
            // exit() writes the report to the streams it is given, so the text can be returned
            // without ending the test program.
            app.exit(error, out, err);
            return err.str();
        }
        // Matches none of the expected problems, so a line that is accepted by mistake fails with
        // a readable reason.
        return "(aceptada)";
    }
};

TEST(CliTextsTest, HelpOfWhatTheToolDoesNotUseYetIsSpanishToo) {
    WiderTool tool;
    // The third text is the help in its "All" mode, which spells out the subcommands within the
    // tool's own help.
    for (const std::string& help :
         {tool.app.help(), tool.command->help(), tool.app.help("", CLI::AppFormatMode::All)}) {
        EXPECT_EQ(englishWordsIn(help), std::vector<std::string>{}) << help;
    }
    const std::string help = tool.command->help();
    // One sample of each feature zelko-cli lacks: typed values, a variable, a list of values, an
    // option that needs another, and a group that demands exactly one choice.
    for (const char* part : {"--numero ENTERO (variable:ZELKO_PRUEBA_NUMERO)", "--razon NÚMERO",
                             "--nombres TEXTO ... necesita: --todo", "[Grupo de opciones: Lado]",
                             "[Hace falta una de estas opciones, solo una]"}) {
        EXPECT_NE(help.find(part), std::string::npos) << part << "\n" << help;
    }
    EXPECT_NE(tool.app.help().find("\nÓrdenes:\n  orden"), std::string::npos) << tool.app.help();
    // The help flag and the other options share one group.
    std::size_t groups = 0;
    // Counts the headings. Moving one position past each match is enough for the search to go on.
    for (std::size_t at = help.find("\nOpciones:\n"); at != std::string::npos;
         at = help.find("\nOpciones:\n", at + 1)) {
        ++groups;
    }
    EXPECT_EQ(groups, 1U) << help;
}

struct WiderFailureCase : test::Labelled {
    std::vector<std::string> args;
    const char* problem;
};

class CliWiderFailures : public ::testing::TestWithParam<WiderFailureCase> {};

// Refusals zelko-cli's own options cannot cause still reach the user in
// Spanish, as specific as the parse allows.
TEST_P(CliWiderFailures, AreSpanishToo) {
    WiderTool tool;
    const std::string err = tool.failureOf(GetParam().args);
    // Compares the first line only; the pointer to the help that may follow is left to the check
    // for English words.
    EXPECT_EQ(err.substr(0, err.find('\n')),
              std::string("prueba: uso incorrecto: ") + GetParam().problem)
        << err;
    EXPECT_EQ(englishWordsIn(err), std::vector<std::string>{}) << err;
}

// The first three cases pass --izquierda so that the group is satisfied, and they are refused for
// the problem under test although "otra" is missing too. The fourth gives both commands and no
// side. The fifth gives a side and leaves out the required command.
INSTANTIATE_TEST_SUITE_P(
    Wider, CliWiderFailures,
    ::testing::Values(
        WiderFailureCase{"NotANumber",
                         {"orden", "a", "--izquierda", "--numero", "diez"},
                         "valor no válido para la opción --numero"},
        WiderFailureCase{"NeedsAnother",
                         {"orden", "a", "--izquierda", "--nombres", "x"},
                         "argumentos no válidos"},
        WiderFailureCase{"ExcludesAnother",
                         {"orden", "a", "--izquierda", "--todo", "--texto", "x"},
                         "las opciones --todo y --texto no se pueden usar juntas"},
        WiderFailureCase{"NoneOfAGroup", {"orden", "a", "otra"}, "falta un dato obligatorio"},
        WiderFailureCase{"ARequiredCommand", {"orden", "a", "--derecha"}, "falta la orden otra"}),
    test::byLabel);

struct NotAFileCase : test::Labelled {
    // A name in the test's folder made a FIFO ("|name") or a socket
    // ("=name"); the rest of an own 3-piece set g001-3... are files.
    const char* special;
    // Arguments without the "@" go through as they are, such as /dev/null.
    std::vector<std::string> args;  // "@name" is a name in the test's folder
    int exitCode;
    // The cases for a special file given on the command line end with a line break, which proves
    // that nothing follows the description.
    const char* errPart;
};

class CliNotAFile : public ::testing::TestWithParam<NotAFileCase> {};

// A FIFO, a socket or a device met by a command is told by what it is,
// never by the file layer's own code as if it were the system's.
TEST_P(CliNotAFile, IsDescribedWithoutAnErrorNumber) {
    const NotAFileCase& c = GetParam();
    TempDir dir;
    test::writeOwnSet(dir, "g", test::patternBytes(2500), 1000);
    // Stays -1 unless the case makes a socket, and decides below whether there is one to close.
    int listener = -1;
    const std::string special = c.special;
    if (!special.empty()) {
        const std::string path = dir.file(special.substr(1));
        // Both mkfifo() and bind() fail on a name that exists, so a piece of the set gives way
        // first. For other names this does nothing.
        std::filesystem::remove(path);
        if (special[0] == '|') {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else {
            listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // sun_path is a short array of fixed length; snprintf() stops at its size and always
            // writes the final zero.
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
            // bind() is what creates the socket's file. Nobody listens on it, because the tool has
            // to judge the file by its type without connecting.
            ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        }
    }
    std::vector<std::string> args;
    for (const auto& arg : c.args) {
        args.push_back(arg[0] == '@' ? dir.file(arg.substr(1)) : arg);
    }
    // With a time limit, since a tool that opened the FIFO would wait for a writer that never
    // comes.
    CliOutcome outcome = runCliWithin(args, dir, 10);
    if (listener >= 0) {
        ::close(listener);
    }
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
    EXPECT_NE(outcome.err.find(c.errPart), std::string::npos) << outcome.err;
    // Errors that do come from the system carry a number, as in "(error 2)" for a missing file.
    // Here the description has to stand alone.
    EXPECT_EQ(outcome.err.find("(error"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find("error 10"), std::string::npos) << outcome.err;
}

// The same FIFO g002-3 gives two results. Chosen on the command line it is described for what it
// is, with code 2. Found while the set around g001-3 is checked it is one unusable piece, with
// code 1 and the advice to restore it.
INSTANTIATE_TEST_SUITE_P(
    NotAFile, CliNotAFile,
    ::testing::Values(
        NotAFileCase{"DividirAFifo",
                     "|ff",
                     {"dividir", "@ff", "-t", "10"},
                     2,
                     "ff: No es un fichero regular, sino una tubería con nombre (FIFO)\n"},
        NotAFileCase{"DividirASocket",
                     "=ss",
                     {"dividir", "@ss"},
                     2,
                     "ss: No es un fichero regular, sino un socket\n"},
        NotAFileCase{"DividirADevice",
                     "",
                     {"dividir", "/dev/null"},
                     2,
                     "/dev/null: No es un fichero regular, sino un dispositivo\n"},
        NotAFileCase{"JuntarFromAFifoPiece",
                     "|g002-3",
                     {"juntar", "@g002-3"},
                     2,
                     "g002-3: No es un fichero regular, sino una tubería con nombre (FIFO)\n"},
        NotAFileCase{"JuntarWithAFifoAmongThePieces",
                     "|g002-3",
                     {"juntar", "@g001-3"},
                     1,
                     "restaure el fichero"},
        NotAFileCase{"JuntarFromADevice",
                     "",
                     {"juntar", "/dev/null"},
                     2,
                     "/dev/null: No es un fichero regular, sino un dispositivo\n"},
        NotAFileCase{"InfoOfAFifoPiece",
                     "|g003-3",
                     {"info", "@g003-3"},
                     2,
                     "g003-3: No es un fichero regular, sino una tubería con nombre (FIFO)\n"}),
    test::byLabel);

struct SplitCountCase : test::Labelled {
    const char* size;
    // The number with its noun, "1 parte" or "2 partes". The whole message is compared, so a
    // plural after 1 fails.
    const char* countText;
};

class CliSplitCounts : public ::testing::TestWithParam<SplitCountCase> {};

TEST_P(CliSplitCounts, SayHowManyPiecesInTheRightNumber) {
    TempDir dir;
    test::writeBytes(dir.file("f"), test::patternBytes(1000));
    CliOutcome outcome = runCli({"dividir", dir.file("f"), "-t", GetParam().size}, dir);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "Fichero " + dir.file("f") + " partido correctamente en " +
                               GetParam().countText + "\n");
}

INSTANTIATE_TEST_SUITE_P(Counts, CliSplitCounts,
                         ::testing::Values(SplitCountCase{"OnePiece", "1000", "1 parte"},
                                           SplitCountCase{"TwoPieces", "500", "2 partes"}),
                         test::byLabel);

// The language the environment asks for: English under en_US, the Spanish
// source under C.UTF-8 and es_ES, for a split, a join, the help and a
// refused command line alike.
struct LanguageCase : test::Labelled {
    // Goes into LANG, the weakest of the variables that choose a language, so the others are
    // emptied below.
    const char* lang;
    // In what the split, the join, the help and the usage error print; "@"
    // is the test's folder.
    std::vector<std::string> says;
    // Words of the other language, none of which may be printed.
    std::set<std::string> never;
};

class CliLanguages : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(CliLanguages, EveryCommandSpeaksTheLocalesLanguage) {
    const LanguageCase& c = GetParam();
    TempDir dir;
    test::writeBytes(dir.file("datos"), test::patternBytes(2500));
    // Found before the inherited environment, so these decide.
    const std::vector<std::string> env{std::string("LANG=") + c.lang,
                                       "LC_ALL=", "LC_MESSAGES=", "LANGUAGE="};
    // Run in this order in one folder: the join needs the pieces and the list that the first
    // command writes. -o gives it a name of its own because "datos" is still there. The last
    // command lacks its file and shows the usage error.
    const std::vector<std::vector<std::string>> commands{
        {"dividir", "--suma", "-t", "1000", dir.file("datos")},
        {"juntar", "-o", "copia", dir.file("datos002-3")},
        {"--help"},
        {"dividir"}};
    // says is read by the index of the command, so the two lists have to be equally long.
    ASSERT_EQ(commands.size(), c.says.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const CliOutcome outcome = runCli(commands[i], dir, env);
        // The help comes on stdout and the reports on stderr; joined together, both are searched
        // for words of the wrong language.
        const std::string printed = outcome.out + outcome.err;
        std::string says = c.says[i];
        // Goes on after the inserted path, so an "@" inside the path itself is not replaced again.
        for (std::size_t at = says.find('@'); at != std::string::npos;
             at = says.find('@', at + dir.path().size())) {
            says.replace(at, 1, dir.path());
        }
        EXPECT_NE(printed.find(says), std::string::npos) << says << "\n" << printed;
        // Words after a dash are skipped, because option names of both languages appear in either
        // help.
        EXPECT_EQ(wordsAmong(printed, c.never, true), std::vector<std::string>{}) << printed;
    }
    // The messages were in the right language and the join also did its work.
    EXPECT_EQ(test::readBytes(dir.file("copia")), test::patternBytes(2500));
}

// Forbidden in the English run. The file names "datos" and "copia" and the command names are left
// out on purpose of the list, since English output contains them too.
const std::set<std::string> kSpanishWords{
    "fichero", "ficheros", "parte",   "partes", "correctamente", "juntado", "juego", "comprobado",
    "suma",    "orden",    "órdenes", "uso",    "opciones",      "pruebe",  "falta", "carpeta"};
// Forbidden in the Spanish runs. "split" is missing from the list because the Spanish help shows
// it as an alias of dividir.
const std::set<std::string> kEnglishWords{"file",    "files",   "piece", "pieces",   "successfully",
                                          "joined",  "checked", "usage", "commands", "options",
                                          "missing", "try",     "folder"};

// What the Spanish source prints, under C.UTF-8 as under es_ES.
const std::vector<std::string> kSpanishOutputs{
    "Fichero @/datos partido correctamente en 3 partes\n",
    "3 ficheros juntados correctamente en @/copia\nComprobado con @/datos.sha256 (SHA-256 de "
    "cada parte)\n",
    "Uso: zelko-cli [OPCIONES] ORDEN\n",
    "zelko-cli: uso incorrecto: falta el argumento FICHERO\nPruebe: zelko-cli dividir --help\n"};

// The C locale and es_ES share one list of expected texts, so the two have to print the same. The
// English case forbids the Spanish words and the other two forbid the English ones.
INSTANTIATE_TEST_SUITE_P(
    Languages, CliLanguages,
    ::testing::Values(
        LanguageCase{"English",
                     "en_US.UTF-8",
                     {"File @/datos split successfully into 3 pieces\n",
                      "3 files joined successfully into @/copia\nChecked with @/datos.sha256 "
                      "(SHA-256 of each piece)\n",
                      "Usage: zelko-cli [OPTIONS] COMMAND\n",
                      "zelko-cli: incorrect usage: missing argument FILE\nTry: zelko-cli dividir "
                      "--help\n"},
                     kSpanishWords},
        LanguageCase{"CUtf8", "C.UTF-8", kSpanishOutputs, kEnglishWords},
        LanguageCase{"Spanish", "es_ES.UTF-8", kSpanishOutputs, kEnglishWords}),
    test::byLabel);

}  // namespace
}  // namespace zelko
