// A file past 4 GiB, split into 1 GiB pieces and joined back.

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include "fileio/File.h"
#include "format/OwnSetReader.h"
#include "format/PieceNames.h"
#include "join/JoinEngine.h"
#include "join/JoinSelection.h"
#include "split/SplitEngine.h"
#include "state/ProgramState.h"
#include "support/Joins.h"
#include "support/Splits.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;

constexpr std::int64_t kGiB = std::int64_t{1} << 30;
constexpr std::int64_t kSize = 4 * kGiB + kGiB / 2;

// A 64-bit checksum of a whole file, read in large blocks.
std::uint64_t checksum(const std::string& path) {
    File file = File::openExisting(path, OpenMode::ReadOnly);
    const std::int64_t size = file.size();
    std::vector<std::uint64_t> block(1 << 17);
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::int64_t done = 0; done < size;) {
        const std::int64_t step =
            std::min<std::int64_t>(size - done, static_cast<std::int64_t>(block.size() * 8));
        std::fill(block.begin(), block.end(), 0);
        file.readExact(block.data(), step);
        for (size_t i = 0; i < static_cast<size_t>((step + 7) / 8); ++i) {
            hash = (hash ^ block[i]) * 0x100000001b3ULL;
        }
        done += step;
    }
    return hash;
}

TEST(HugeFileTest, SplitAndJoinBackAFileOfFourAndAHalfGiB) {
    TempDir dir;
    struct statvfs fs;
    ASSERT_EQ(::statvfs(dir.path().c_str(), &fs), 0);
    const std::int64_t free = static_cast<std::int64_t>(fs.f_bavail) * fs.f_frsize;
    if (free < 3 * kSize) {
        GTEST_SKIP() << "needs " << 3 * kSize / kGiB << " GiB free in " << dir.path() << ", has "
                     << free / kGiB;
    }
    // Sparse, with data across the 2 GiB and 4 GiB marks and at both ends.
    {
        File file = File::create(dir.file("enorme.img"));
        for (std::int64_t at : {std::int64_t{0}, 2 * kGiB - 4096, 4 * kGiB - 4096, kSize - 8192}) {
            const auto bytes = test::patternBytes(8192, static_cast<std::uint64_t>(at));
            file.seek(at);
            file.writeExact(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        }
    }
    ASSERT_EQ(std::filesystem::file_size(dir.file("enorme.img")),
              static_cast<std::uintmax_t>(kSize));
    const std::uint64_t original = checksum(dir.file("enorme.img"));

    TempDir pieces;
    const test::SplitSetup split =
        test::SplitSetup(dir.file("enorme.img"), kSize, kGiB).into(pieces.dir());
    ASSERT_EQ(split.pieceCount(), 5);
    SplitEngine().run(split);
    EXPECT_EQ(std::filesystem::file_size(pieces.file("enorme.img005-5")),
              static_cast<std::uintmax_t>(kGiB / 2));
    std::filesystem::remove(dir.file("enorme.img"));

    ProgramState state;
    state.nombreorig = pieces.file("enorme.img003-5");
    JoinSelection::read(state.nombreorig, state);
    EXPECT_EQ(state.tamtotal, kSize);
    const std::string output =
        test::join(pieces.file("enorme.img003-5"), test::JoinSetup().into(dir.dir()).deleting())
            .output;
    EXPECT_EQ(std::filesystem::file_size(output), static_cast<std::uintmax_t>(kSize));
    EXPECT_EQ(checksum(output), original);
    EXPECT_TRUE(pieces.names().empty());
}

}  // namespace
}  // namespace zelko
