// Every piece name a split makes reads back as the same piece of the same
// set, up to the limits of each naming; a name past a limit is none a split
// makes.

#include "format/PieceNames.h"

#include <gtest/gtest.h>

#include "format/SetNames.h"

namespace zelko {
namespace {

// Stems as users name files: extensions, dashes and digits at the end (the
// grammar must not take them for the number), UTF-8, and bytes that are no
// UTF-8.
const char* const kStems[] = {
    "v", "video.mp4", "a.b-c", "copia-2", "x1", "disco 10.iso", "ñandú.tar.gz", "caf\xe9.bin", "-"};

TEST(PieceNames, EveryOwnNameReadsBackAsItsPieceOfItsSet) {
    for (const std::string stem : kStems) {
        for (const std::int64_t count : {std::int64_t{1}, std::int64_t{2}, std::int64_t{10},
                                         std::int64_t{100}, kMaxOwnPieces}) {
            for (const std::int64_t number : {std::int64_t{1}, count / 2 + 1, count}) {
                const std::string name = pieceName(PieceNaming::Own, stem, number, count);
                SCOPED_TRACE(name);
                const auto read = readOwnPieceName(name);
                ASSERT_TRUE(read);
                EXPECT_EQ(read->stem, stem);
                EXPECT_EQ(read->number, number);
                EXPECT_EQ(read->count, count);
                EXPECT_TRUE(looksLikeOwnPieceName(name));
                EXPECT_TRUE(isPieceNameOf(name, stem, PieceNaming::Own));
                EXPECT_FALSE(isPieceNameOf(name, stem, PieceNaming::Numbered));
                EXPECT_TRUE(isNameOfSet(stem, name));
            }
        }
    }
}

TEST(PieceNames, EveryNumberedNameReadsBackAsItsPieceOfItsSet) {
    for (const std::string stem : kStems) {
        for (const std::int64_t number :
             {std::int64_t{1}, std::int64_t{9}, std::int64_t{10}, std::int64_t{999},
              std::int64_t{1000}, kMaxNumberedPieces}) {
            const std::string name = pieceName(PieceNaming::Numbered, stem, number, number);
            SCOPED_TRACE(name);
            const auto read = readNumberedPieceName(name);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->stem, stem);
            EXPECT_EQ(read->number, number);
            EXPECT_EQ(read->digits, name.size() - stem.size() - 1);
            EXPECT_TRUE(isNumberedSuffix(name.substr(stem.size())));
            EXPECT_TRUE(isPieceNameOf(name, stem, PieceNaming::Numbered));
            EXPECT_FALSE(isPieceNameOf(name, stem, PieceNaming::Own));
            EXPECT_TRUE(isNameOfSet(stem, name));
        }
    }
}

TEST(PieceNames, PastTheLimitsIsNoNameASplitMakes) {
    // One piece more than each naming holds.
    EXPECT_FALSE(readOwnPieceName(ownPieceName("v", 1, kMaxOwnPieces + 1)));
    EXPECT_FALSE(isPieceNameOf(ownPieceName("v", 3, 2), "v", PieceNaming::Own));
    const std::string past = numberedPieceName("v", kMaxNumberedPieces + 1);
    EXPECT_FALSE(isPieceNameOf(past, "v", PieceNaming::Numbered));
    // Other splitters number on: the reader still reads it.
    ASSERT_TRUE(readNumberedPieceName(past));
    EXPECT_EQ(readNumberedPieceName(past)->number, kMaxNumberedPieces + 1);
    // Spelt otherwise than a split spells it: read, but not a split's name.
    for (const char* name : {"v.0002", "v.000", "v.01000"}) {
        EXPECT_TRUE(readNumberedPieceName(name)) << name;
        EXPECT_FALSE(isPieceNameOf(name, "v", PieceNaming::Numbered)) << name;
    }
    EXPECT_TRUE(isZeroNameOf("v.000", "v"));
    EXPECT_TRUE(isZeroNameOf("v.0000", "v"));
    EXPECT_FALSE(isZeroNameOf("v.00", "v"));
    EXPECT_FALSE(isZeroNameOf("v.001", "v"));
    // Too many digits for 64 bits.
    EXPECT_FALSE(readNumberedPieceName("v.0000000000000000001"));
}

}  // namespace
}  // namespace zelko
