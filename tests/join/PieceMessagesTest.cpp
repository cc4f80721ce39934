// What a join says of a piece that is not right: "restaure" only where a
// piece really is damaged; a piece still downloading, one cut short and an
// earlier split's piece past the end are told as what they are.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <functional>

#include "state/Refusal.h"
#include "support/Cases.h"
#include "support/Joins.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;

void truncateTo(const std::string& path, std::size_t size) {
    auto bytes = test::readBytes(path);
    bytes.resize(size);
    test::writeBytes(path, bytes);
}

void makeOlder(const std::string& path) {
    struct utimbuf times {};
    times.actime = times.modtime = 1000000000;
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

struct PieceCase : test::Labelled {
    // Turns a numbered set v.001 ... v.004 (3500 bytes, made by GNU split)
    // into the case.
    std::function<void(const TempDir&)> make;
    std::string says;
    std::string followUp;
};

class PieceMessages : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PieceMessages, SayWhatIsWrongWithThePiece) {
    const PieceCase& c = GetParam();
    TempDir dir;
    test::writeBytes(dir.file("v"), test::patternBytes(3500, 3));
    ASSERT_EQ(std::system(("cd '" + dir.path() +
                           "' && split -b 1000 -d -a 3 --numeric-suffixes=1 v v. && rm v")
                              .c_str()),
              0);
    c.make(dir);
    TempDir out;
    try {
        test::join(dir.file("v.001"), test::JoinSetup().into(out.dir()).fromTerminal());
        ADD_FAILURE() << "joined";
    } catch (const Refusal& refusal) {
        EXPECT_NE(std::string(refusal.what()).find(c.says), std::string::npos) << refusal.what();
        EXPECT_EQ(refusal.followUp(), c.followUp);
    }
    EXPECT_TRUE(out.names().empty());
}

const char* const kRestore = "Por favor, restaure el fichero para poder unir las partes";
const char* const kWait = "Espere a que termine la descarga y vuelva a juntar las partes";

INSTANTIATE_TEST_SUITE_P(
    Cases, PieceMessages,
    ::testing::Values(
        PieceCase{"MissingWhileItDownloads",
                  [](const TempDir& d) {
                      std::filesystem::rename(d.file("v.002"), d.file("v.002.crdownload"));
                  },
                  "La parte número 2 (fichero: ", kWait},
        PieceCase{"LastStillDownloadingBesideAList",
                  [](const TempDir& d) {
                      ASSERT_EQ(
                          std::system(
                              ("cd '" + d.path() + "' && sha256sum v.00? > v.sha256").c_str()),
                          0);
                      truncateTo(d.file("v.004"), 200);
                      test::writeBytes(d.file("v.004.part"), test::patternBytes(100));
                  },
                  "todavía se está descargando", kWait},
        PieceCase{"ShortMiddlePiece", [](const TempDir& d) { truncateTo(d.file("v.002"), 500); },
                  "(fichero: ",
                  "Vuelva a copiar o a descargar esa parte entera para poder "
                  "unir las partes"},
        PieceCase{"OlderPiecePastTheEnd",
                  [](const TempDir& d) {
                      test::writeBytes(d.file("v.005"), test::patternBytes(1000, 9));
                      makeOlder(d.file("v.005"));
                  },
                  "v.005) parece de una división anterior",
                  "Aparte de la carpeta las partes de la división anterior y vuelva a juntar"},
        PieceCase{
            "LongerMiddlePiece",
            [](const TempDir& d) { test::writeBytes(d.file("v.002"), test::patternBytes(1500)); },
            "v.002) no tiene el tamaño esperado", kRestore},
        PieceCase{"DamagedBesideAList",
                  [](const TempDir& d) {
                      ASSERT_EQ(
                          std::system(
                              ("cd '" + d.path() + "' && sha256sum v.00? > v.sha256").c_str()),
                          0);
                      test::writeBytes(d.file("v.003"), test::patternBytes(1000, 8));
                  },
                  "v.003) está dañada", kRestore}),
    test::byLabel);

}  // namespace
}  // namespace zelko
