// zelko-cli joining a numbered set whose pieces came back from a disk that
// ignores letter case, beside the lists downloaded with them, which name
// the pieces in lower case: every piece is checked, and a damaged one stops
// the join as sha256sum -c stops on that disk.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/Cases.h"
#include "support/Cli.h"
#include "support/FatDisk.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::CliOutcome;
using test::runCli;
using test::TempDir;

const std::vector<std::string> kPieces{"VIDEO.MP4.001", "video.mp4.002", "Video.Mp4.003",
                                       "video.mp4.004"};
constexpr const char* kMixedNote =
    "zelko-cli: aviso: Los nombres de las partes solo se distinguen por mayúsculas y minúsculas "
    "(VIDEO.MP4.001, video.mp4.002, Video.Mp4.003, video.mp4.004): se juntan como un solo juego, "
    "como los vería un disco FAT o exFAT\n";

// The folder as the tester had it: the pieces in mixed case, and lists
// written over their names in lower case (one in UTF-16, as Windows tools
// write it).
void makeFolder(const TempDir& dir, const std::vector<char>& data) {
    const std::vector<std::string> lower{"video.mp4.001", "video.mp4.002", "video.mp4.003",
                                         "video.mp4.004"};
    test::writeSlices(dir, data, 1000, lower);
    const std::string line =
        "cd '" + dir.path() +
        "' && sha256sum video.mp4.00? > SHA256SUMS.txt && md5sum video.mp4.00? > video.mp4.sum "
        "&& md5sum video.mp4.00? > video.md5 && sha256sum video.mp4.00? | "
        "(printf '\\377\\376'; iconv -t UTF-16LE) > video.mp4.sha256";
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        std::filesystem::rename(dir.file(lower[i]), dir.file(kPieces[i]));
    }
}

struct DiskCase : test::Labelled {
    // On a FAT image (else the test's own folder).
    bool fat;
};

class ListsInLowerCase : public ::testing::TestWithParam<DiskCase> {};

TEST_P(ListsInLowerCase, CheckEveryPieceAndRefuseADamagedOne) {
    std::optional<test::FatDisk> disk;
    if (GetParam().fat) {
        disk.emplace();
        if (!disk->mounted()) {
            GTEST_SKIP() << disk->whyNot();
        }
    }
    TempDir made;
    const auto data = test::patternBytes(3500, 31);
    makeFolder(made, data);
    std::string folder = made.path();
    if (disk) {
        const std::string copy = "cp '" + made.path() + "'/* '" + disk->path() + "'/";
        ASSERT_EQ(std::system(copy.c_str()), 0) << copy;
        folder = disk->path();
    }
    auto file = [&](const std::string& name) { return folder + "/" + name; };

    TempDir out;
    CliOutcome join = runCli({"juntar", file("video.mp4.002"), "-d", out.path()}, out);
    EXPECT_EQ(join.exitCode, 0) << join.err;
    EXPECT_EQ(join.err, kMixedNote + std::string("4 ficheros juntados correctamente en ") +
                            out.file("VIDEO.MP4") + "\nComprobado con " + file("video.mp4.sha256") +
                            " (SHA-256 de cada parte)\n");
    EXPECT_EQ(test::readBytes(out.file("VIDEO.MP4")), data);
    std::filesystem::remove(out.file("VIDEO.MP4"));

    auto piece = test::readBytes(file("Video.Mp4.003"));
    piece[123] ^= 2;
    test::writeBytes(file("Video.Mp4.003"), piece);
    join = runCli({"juntar", file("video.mp4.002"), "-d", out.path()}, out);
    EXPECT_EQ(join.exitCode, 1);
    EXPECT_EQ(join.err.find(kMixedNote + std::string("zelko-cli: La parte número 3 (fichero: ") +
                            file("Video.Mp4.003") +
                            ") está dañada: su suma de comprobación no coincide\n"),
              0U)
        << join.err;
    EXPECT_FALSE(std::filesystem::exists(out.file("VIDEO.MP4")));
    if (disk) {
        // The peer's verdict on the same disk.
        const std::string check = "cd '" + folder +
                                  "' && sha256sum -c SHA256SUMS.txt 2>/dev/null | "
                                  "grep -qx 'video.mp4.003: FAILED'";
        EXPECT_EQ(std::system(check.c_str()), 0) << check;
    }
}

INSTANTIATE_TEST_SUITE_P(Disks, ListsInLowerCase,
                         ::testing::Values(DiskCase{"Ext4Folder", false},
                                           DiskCase{"FatImage", true}),
                         test::byLabel);

}  // namespace
}  // namespace zelko
