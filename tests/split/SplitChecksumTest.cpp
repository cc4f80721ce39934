#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "format/SetFormat.h"
#include "join/JoinEngine.h"
#include "split/SplitEngine.h"
#include "state/Cancelled.h"
#include "state/Refusal.h"
#include "support/Joins.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;

SplitRequest requestFor(const TempDir& dir, const std::vector<char>& data, std::int64_t pieceSize) {
    test::writeBytes(dir.file("foto de mar.jpg"), data);
    SplitRequest request;
    request.sourcePath = dir.file("foto de mar.jpg");
    request.expectedSize = static_cast<std::int64_t>(data.size());
    request.pieceSize = pieceSize;
    request.pieceCount = SplitEngine::piecesFor(request.expectedSize, pieceSize);
    request.writeChecksumFile = true;
    return request;
}

int inFolder(const TempDir& dir, const std::string& command) {
    return std::system(("cd '" + dir.path() + "' && " + command).c_str());
}

TEST(SplitChecksumTest, ListIsWhatSha256sumWritesAndTheJoinUsesIt) {
    TempDir dir;
    const auto data = test::patternBytes(10000, 5);
    SplitEngine().run(requestFor(dir, data, 3000));
    EXPECT_EQ(dir.names(),
              (std::vector<std::string>{"foto de mar.jpg", "foto de mar.jpg.sha256",
                                        "foto de mar.jpg001-4", "foto de mar.jpg002-4",
                                        "foto de mar.jpg003-4", "foto de mar.jpg004-4"}));
    // Byte for byte the file sha256sum writes for the pieces in order.
    ASSERT_EQ(inFolder(dir, "sha256sum 'foto de mar.jpg'00?-4 > expected"), 0);
    EXPECT_EQ(test::readBytes(dir.file("foto de mar.jpg.sha256")),
              test::readBytes(dir.file("expected")));
    EXPECT_EQ(inFolder(dir, "sha256sum --quiet -c 'foto de mar.jpg.sha256'"), 0);

    // The join of the set finds the list by the original's name and checks.
    std::filesystem::remove(dir.file("foto de mar.jpg"));
    const std::string piece = dir.file("foto de mar.jpg002-4");
    auto bytes = test::readBytes(piece);
    bytes[2999] ^= 0x80;
    test::writeBytes(piece, bytes);
    EXPECT_THROW(test::join(piece, test::JoinSetup().fromTerminal()), Refusal);
    EXPECT_FALSE(std::filesystem::exists(dir.file("foto de mar.jpg")));
}

TEST(SplitChecksumTest, ACancelledSplitLeavesNoList) {
    TempDir dir;
    const auto data = test::patternBytes(10000, 5);
    // The last piece is reported once the others are written, whether or
    // not its own bytes are.
    EXPECT_THROW(SplitEngine().run(requestFor(dir, data, 3000),
                                   [&](const ProgressStep& step) {
                                       if (step.piece == 4) {
                                           throw Cancelled();
                                       }
                                   }),
                 Cancelled);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"foto de mar.jpg"});
}

}  // namespace
}  // namespace zelko
