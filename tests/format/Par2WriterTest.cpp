// Zelko's PAR 2.0 writer: the slice size it chooses, the names it gives,
// and the sets it writes, checked and repaired by the real par2.

#include <gtest/gtest.h>

#include <filesystem>

#include "format/Par2Encoder.h"
#include "format/Par2Field.h"
#include "format/Par2Names.h"
#include "format/Par2Reader.h"
#include "state/Refusal.h"
#include "support/Cases.h"
#include "support/TempFiles.h"
#include "tests/format/Par2Sets.h"

namespace zelko {
namespace {

using test::TempDir;

TEST(Par2Field, SliceConstantsAreTheFormatsFirstOnes) {
    // The first constants of the PAR 2.0 format, as par2 uses them.
    const std::vector<std::uint16_t> listed{2,    4,     16,   128,   256,  2048,
                                            8192, 16384, 4107, 32856, 17132};
    const auto& field = par2::Field::get();
    // sliceExponent skips the powers whose exponent shares a factor with 65535 (3, 5, 17 or 257).
    // The exponents here are 1, 2, 4, 7, 8, 11, 13, 14, 16, 19 and 22, which is why 8 = 2^3 is not
    // in the list.
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(field.powerOfTwo(par2::sliceExponent(i)), listed[i]) << i;
    }
    // The field of the generator 0x1100B.
    EXPECT_EQ(field.multiply(0x8000, 2), 0x100B);
}

TEST(Par2Names, AsPar2NamesItsFiles) {
    // Counts and the names par2 create -c gives them.
    const std::vector<std::pair<std::uint32_t, std::vector<std::string>>> cases{
        {1, {"v.par2", "v.vol0+1.par2"}},
        {2, {"v.par2", "v.vol0+1.par2", "v.vol1+1.par2"}},
        {5, {"v.par2", "v.vol0+1.par2", "v.vol1+2.par2", "v.vol3+2.par2"}},
        {10, {"v.par2", "v.vol00+1.par2", "v.vol01+2.par2", "v.vol03+4.par2", "v.vol07+3.par2"}},
        {32,
         {"v.par2", "v.vol00+01.par2", "v.vol01+02.par2", "v.vol03+04.par2", "v.vol07+08.par2",
          "v.vol15+16.par2", "v.vol31+01.par2"}},
        {100,
         {"v.par2", "v.vol000+01.par2", "v.vol001+02.par2", "v.vol003+04.par2", "v.vol007+08.par2",
          "v.vol015+16.par2", "v.vol031+32.par2", "v.vol063+37.par2"}},
    };
    // Volumes hold 1, 2, 4, 8 ... slices and the last takes what is left: for 100, 63 slices fill
    // six volumes and 37 remain. The first number is padded to the digits of the total and the
    // second to those of the largest volume, so 10 gives vol07+3 and 100 gives vol063+37.
    for (const auto& [count, expected] : cases) {
        std::vector<std::string> names;
        std::uint32_t next = 0;
        for (const auto& volume : par2::volumeNames("v", count)) {
            names.push_back(volume.name);
            // Each volume must start at the exponent where the previous one ended, and the sum
            // must reach count, so no exponent is skipped or written twice.
            EXPECT_EQ(volume.firstExponent, next) << volume.name;
            next += volume.count;
            EXPECT_TRUE(par2::isPar2NameOf(volume.name, "v")) << volume.name;
        }
        EXPECT_EQ(names, expected) << count;
        EXPECT_EQ(next, count);
    }
    // In turn: another extension, another stem, a count that is not a number, no volume numbers at
    // all, and a stem that merely ends in v.
    for (const char* other : {"v.par", "w.par2", "v.vol1+x.par2", "v.volume.par2", "vv.par2"}) {
        EXPECT_FALSE(par2::isPar2NameOf(other, "v")) << other;
    }
    // Recognition is wider than what volumeNames produces: the extension may be in capitals and
    // the numbers may be a range with a dash.
    EXPECT_TRUE(par2::isPar2NameOf("v.vol20-29.PAR2", "v"));
}

TEST(Par2Plan, OneSliceAPieceRoundedUpToFourBytes) {
    struct Case {
        std::vector<std::int64_t> sizes;
        std::int64_t rebuild;
        std::int64_t slice;
    };
    // The largest piece sets the slice size, rounded up to a multiple of 4 as PAR 2.0 requires:
    // 1001 becomes 1004 and 7 becomes 8. With one slice a piece, the pieces to rebuild and the
    // recovery slices are the same number.
    for (const Case& c : {Case{{1000, 1000, 10}, 1, 1000}, Case{{1001, 1001, 1001, 5}, 2, 1004},
                          Case{{7, 3}, 2, 8}}) {
        std::vector<par2::InputFile> files;
        for (std::int64_t size : c.sizes) {
            // Names have to differ, since planEncoding refuses a name given twice.
            files.push_back({"p" + std::to_string(files.size()), size});
        }
        const auto plan = par2::planEncoding("p", files, c.rebuild);
        EXPECT_EQ(plan.sliceSize, c.slice);
        EXPECT_EQ(plan.recoverySlices, c.rebuild);
    }
}

TEST(Par2Plan, RefusesWhatPar2CannotProtect) {
    const std::vector<par2::InputFile> three{{"a", 10}, {"b", 10}, {"c", 5}};
    struct Case {
        const char* label;
        std::vector<par2::InputFile> files;
        std::int64_t rebuild;
        const char* says;
    };
    const std::vector<par2::InputFile> tooMany(32769, par2::InputFile{"x", 4});
    // 32769 pieces of one slice each are one past the limit. They get distinct names so that the
    // slice limit is what refuses them, not the repeated name.
    std::vector<par2::InputFile> named = tooMany;
    for (std::size_t i = 0; i < named.size(); ++i) {
        named[i].name = std::to_string(i);
    }
    for (const Case& c : {
             Case{"none to rebuild", three, 0, "reconstruyan 0 partes: no se pueden reconstruir 0"},
             Case{"more than there are", three, 4, "reconstruir 4 partes de un conjunto de 3"},
             Case{"an empty piece", {{"a", 10}, {"b", 0}}, 1, "la parte b está vacía"},
             Case{"a name twice", {{"a", 10}, {"a", 5}}, 1, "figura dos veces"},
             Case{"past 32768 slices", named, 2, "32768 bloques"},
         }) {
        try {
            par2::planEncoding("s", c.files, c.rebuild);
            ADD_FAILURE() << c.label;
        } catch (const Refusal& refusal) {
            EXPECT_NE(std::string(refusal.what()).find(c.says), std::string::npos)
                << c.label << ": " << refusal.what();
            // rfind with position 0 matches at the start alone, so this checks that each refusal
            // opens with the same words, whatever its cause.
            EXPECT_EQ(
                std::string(refusal.what()).rfind("No se pueden crear datos de recuperación", 0),
                0u);
        }
    }
}

// What is done to the pieces before par2 repairs them.
enum class Damage { Delete, Truncate, Flip };

void damage(const TempDir& dir, const std::string& name, Damage how) {
    const std::string path = dir.file(name);
    auto bytes = test::readBytes(path);
    switch (how) {
        case Damage::Delete:
            std::filesystem::remove(path);
            // Returns before the write below, which would create the deleted file again.
            return;
        case Damage::Truncate:
            bytes.resize(bytes.size() / 2);
            break;
        case Damage::Flip:
            // A position relative to the size stays inside a piece of any length above zero: byte
            // 1000 of 3001.
            bytes[bytes.size() / 3] ^= 0x20;
            break;
    }
    test::writeBytes(path, bytes);
}

struct RepairCase : test::Labelled {
    std::int64_t rebuild;
    // Piece index and damage. A piece is one slice here, so each entry costs one recovery slice
    // and there may be no more entries than rebuild.
    std::vector<std::pair<std::size_t, Damage>> damages;
};

class Par2Repair : public ::testing::TestWithParam<RepairCase> {};

TEST_P(Par2Repair, Par2RebuildsThePiecesZelkoProtects) {
    ZELKO_NEED_PAR2();
    TempDir dir;
    // 5 pieces of 3001 bytes and a last one shorter: slices padded to 3004.
    const auto pieces = test::writePieces(dir, 4 * 3001 + 1234, 3001);
    test::encodePieces(dir, pieces, GetParam().rebuild);
    // par2 must accept the set before the damage and reject it after, or a repair that had nothing
    // to do would pass as a success.
    ASSERT_EQ(test::runIn(dir, "par2 verify -q -t1 datos.bin.par2"), 0);
    for (const auto& [index, how] : GetParam().damages) {
        damage(dir, pieces.names[index], how);
    }
    ASSERT_NE(test::runIn(dir, "par2 verify -q -t1 datos.bin.par2"), 0);
    ASSERT_EQ(test::runIn(dir, "par2 repair -q -t1 datos.bin.par2"), 0);
    for (std::size_t i = 0; i < pieces.names.size(); ++i) {
        // Compares the untouched pieces as well, which the repair must leave as they were.
        EXPECT_EQ(test::readBytes(dir.file(pieces.names[i])), pieces.bytes[i]) << pieces.names[i];
    }
}

// Each case has as many damaged pieces as recovery slices, so every recovery slice has to be right
// for the repair to work. Index 4 is the last piece, 1234 bytes, whose slice is mostly padding.
INSTANTIATE_TEST_SUITE_P(
    Damages, Par2Repair,
    ::testing::Values(RepairCase{{"OneDeleted"}, 1, {{2, Damage::Delete}}},
                      RepairCase{{"LastTruncated"}, 1, {{4, Damage::Truncate}}},
                      RepairCase{{"FirstFlipped"}, 1, {{0, Damage::Flip}}},
                      RepairCase{{"TwoDeleted"}, 2, {{0, Damage::Delete}, {4, Damage::Delete}}},
                      RepairCase{
                          {"TruncatedAndFlipped"}, 2, {{1, Damage::Truncate}, {3, Damage::Flip}}}),
    test::byLabel);

TEST(Par2Writer, SameFilesHoweverThePiecesAreFed) {
    // Whole pieces one after the other, and odd-sized chunks from a thread
    // per piece at once (the accumulation's windows and locks), give the
    // same bytes.
    TempDir whole, chunked;
    const auto pieces = test::writePieces(whole, 5 * 70001 + 999, 70001);
    // The encoder is fed from memory, but the par2 repair at the end needs the pieces on disk in
    // this folder too.
    test::writePieces(chunked, 5 * 70001 + 999, 70001);
    const auto plan = test::encodePieces(whole, pieces, 3);
    // 4099 is odd, so chunk borders fall inside the 16-bit words the field works on. A piece of
    // 70001 bytes takes 18 calls, 17 full ones and one of 318 bytes.
    test::encodePieces(chunked, pieces, 3, {4099, true});
    for (const auto& volume : plan.volumes) {
        const auto bytes = test::readBytes(whole.file(volume.name));
        EXPECT_EQ(bytes.size(),
                  static_cast<std::size_t>(plan.volumeBytes[&volume - plan.volumes.data()]));
        EXPECT_EQ(test::readBytes(chunked.file(volume.name)), bytes) << volume.name;
    }
    // An extra check where par2 is installed; the comparison above stands without it, so the test
    // is not skipped. Two pieces are lost against three recovery slices, one of them the 999-byte
    // last piece.
    if (test::havePar2()) {
        std::filesystem::remove(chunked.file(pieces.names[5]));
        std::filesystem::remove(chunked.file(pieces.names[1]));
        EXPECT_EQ(test::runIn(chunked, "par2 repair -q -t1 datos.bin.par2"), 0);
        EXPECT_EQ(test::readBytes(chunked.file(pieces.names[5])), pieces.bytes[5]);
    }
}

// The data of each recovery slice of a set, by exponent.
std::vector<std::vector<char>> recoveryData(const par2::RecoverySet& set) {
    // Keeps the order of set.recovery, so two sets compare equal when their slices are listed in
    // the same order. dataOffset points at the slice's bytes inside its source file, past the
    // packet header and the exponent.
    std::vector<std::vector<char>> data;
    for (const auto& slice : set.recovery) {
        const auto bytes = test::readBytes(set.sources[slice.source]);
        data.emplace_back(bytes.begin() + slice.dataOffset,
                          bytes.begin() + slice.dataOffset + set.sliceSize);
    }
    return data;
}

TEST(Par2Writer, WritesTheSetPar2WritesForTheSameSlices) {
    // par2 create with Zelko's slice size and count: the same Main packet
    // (so the same Recovery Set ID: File IDs and their order), the same
    // descriptions and slice checksums, the same recovery data.
    ZELKO_NEED_PAR2();
    TempDir zelko, peer;
    const auto pieces = test::writePieces(zelko, 6 * 3001 + 17, 3001);
    test::writePieces(peer, 6 * 3001 + 17, 3001);
    const auto plan = test::encodePieces(zelko, pieces, 3);
    // The slice size is passed on from the plan (3001 rounded up to 3004), because par2 left to
    // itself would choose another and the sets could not match.
    ASSERT_EQ(test::runIn(peer, "par2 create -q -t1 -s" + std::to_string(plan.sliceSize) +
                                    " -c3 datos.bin.par2 datos.bin.0*"),
              0);
    const auto ours = par2::readSet(test::par2Files(zelko, "datos.bin"));
    const auto theirs = par2::readSet(test::par2Files(peer, "datos.bin"));
    EXPECT_EQ(ours.setId, theirs.setId);
    // Stops the test on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(ours.files.size(), theirs.files.size());
    for (std::size_t i = 0; i < ours.files.size(); ++i) {
        EXPECT_EQ(ours.files[i].name, theirs.files[i].name);
        EXPECT_EQ(ours.files[i].hash, theirs.files[i].hash);
        // These pieces are all under 16384 bytes, so the hash of the first 16 KiB covers the whole
        // piece.
        EXPECT_EQ(ours.files[i].hash16k, theirs.files[i].hash16k);
        EXPECT_EQ(ours.files[i].slices, theirs.files[i].slices) << ours.files[i].name;
    }
    EXPECT_EQ(recoveryData(ours), recoveryData(theirs));
    // Fixes the exact text of the creator packet, so a new version number has to be changed here
    // too.
    EXPECT_EQ(ours.creator, "Zelko v1.50");
}

TEST(Par2Writer, RefusesPiecesThatChangedSinceTheirHeadWasRead) {
    TempDir dir;
    const auto pieces = test::writePieces(dir, 3 * 5000, 5000);
    const auto plan = par2::planEncoding("datos.bin", pieces.inputs(), 1);
    std::vector<std::string> paths;
    for (const auto& volume : plan.volumes) {
        paths.push_back(dir.file(volume.name));
    }
    // The callback answers from the original bytes throughout, while feed is later given an
    // altered copy of piece 1; the encoder has to notice that the two differ.
    par2::Encoder encoder(plan, paths, [&](std::size_t file, char* into, std::size_t length) {
        std::copy_n(pieces.bytes[file].data(), length, into);
    });
    auto changed = pieces.bytes[1];
    changed[100] ^= 1;
    encoder.feed(0, 0, pieces.bytes[0].data(), pieces.bytes[0].size());
    // Byte 100 lies in the head the encoder read through the callback. The refusal has to come
    // from the feed that brings the changed bytes, not from finish, which this test does not call.
    EXPECT_THROW(encoder.feed(1, 0, changed.data(), changed.size()), Refusal);
    // Starting piece 2 at offset 10 skips its first bytes. That is a mistake of the caller, so it
    // is a logic_error: a piece has to be fed from its start.
    EXPECT_THROW(encoder.feed(2, 10, changed.data(), 10), std::logic_error);
}

}  // namespace
}  // namespace zelko
