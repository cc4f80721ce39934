// Zelko's PAR 2.0 reader and repair on sets the real par2 and Zelko wrote:
// which slices are good, missing or damaged, and the rebuilt bytes.

#include <gtest/gtest.h>

#include <filesystem>

#include "format/Par2Reader.h"
#include "format/Par2Repair.h"
#include "state/Refusal.h"
#include "support/Cases.h"
#include "support/TempFiles.h"
#include "tests/format/Par2Sets.h"

namespace zelko {
namespace {

using par2::SliceState;
using test::TempDir;

// Pairs each piece name with its path without looking at the disk, so a deleted piece is still
// given and verify has to find out that it is missing.
std::vector<par2::GivenFile> given(const TempDir& dir, const test::Pieces& pieces) {
    std::vector<par2::GivenFile> files;
    for (const auto& name : pieces.names) {
        files.push_back({name, dir.file(name)});
    }
    return files;
}

// The set's file for a piece name.
std::size_t indexOf(const par2::RecoverySet& set, const std::string& name) {
    // Pieces are numbered in file order, but the set lists its files in its own order (PAR 2.0
    // sorts them by File ID), so piece 0 need not be set.files[0]. Look the index up by name
    // before indexing the set, a check or a Rebuilder.
    for (std::size_t i = 0; i < set.files.size(); ++i) {
        if (set.files[i].name == name) {
            return i;
        }
    }
    // This does not stop the test: the caller goes on with file 0, and the failure recorded here
    // explains the mismatches that follow.
    ADD_FAILURE() << name << " is not in the set";
    return 0;
}

struct MadeSet : test::Labelled {
    // par2's options, or empty for Zelko's writer.
    const char* par2Options;
    // How many recovery slices encodePieces makes; read when par2Options is null. An empty string
    // is not null: it runs par2 with its defaults.
    std::int64_t zelkoRebuild;
    // Damage, as piece index and what is done to it.
    std::vector<std::size_t> deleted, flipped, truncated;
};

// The TEST_P runs as Makers/Par2Read, while the plain TESTs below register as Par2Read and do not
// use this fixture, so a test filter has to name both.
class Par2Read : public ::testing::TestWithParam<MadeSet> {};

TEST_P(Par2Read, VerifiesAndRebuildsByteForByte) {
    const MadeSet& c = GetParam();
    if (c.par2Options != nullptr) {
        // The macro returns from the function it stands in, so it has to be in the test body
        // itself. Cases made by Zelko's writer run without par2.
        ZELKO_NEED_PAR2();
    }
    TempDir dir;
    // 32345 bytes give six pieces, indices 0 to 5: five of 6000 bytes and a last one of 2345.
    const auto pieces = test::writePieces(dir, 5 * 6000 + 2345, 6000);
    if (c.par2Options != nullptr) {
        ASSERT_EQ(test::runIn(dir, std::string("par2 create -q -t1 ") + c.par2Options +
                                       " datos.bin.par2 datos.bin.0*"),
                  0);
    } else {
        test::encodePieces(dir, pieces, c.zelkoRebuild);
    }
    const auto set = par2::readSet(test::par2Files(dir, "datos.bin"));
    ASSERT_EQ(set.files.size(), pieces.names.size());
    EXPECT_TRUE(set.otherSets.empty());
    EXPECT_EQ(set.damagedPackets, 0);
    // The set has to verify as intact before the damage, so that what the second check reports
    // comes from the damage alone.
    EXPECT_TRUE(par2::verify(set, given(dir, pieces)).intact());

    for (std::size_t i : c.deleted) {
        std::filesystem::remove(dir.file(pieces.names[i]));
    }
    for (std::size_t i : c.flipped) {
        // Offset 1000 exists even in the 2345-byte last piece. One byte lies in one slice,
        // whatever the slice size: with 16-byte slices it is slice 62, bytes 992 to 1007.
        test::flipByte(dir.file(pieces.names[i]), 1000);
    }
    for (std::size_t i : c.truncated) {
        test::truncateBy(dir.file(pieces.names[i]), 100);
    }
    const auto check = par2::verify(set, given(dir, pieces));
    for (std::size_t i = 0; i < pieces.names.size(); ++i) {
        // check.files runs parallel to set.files, not to the pieces.
        const auto& file = check.files[indexOf(set, pieces.names[i])];
        const auto damaged = [&](const std::vector<std::size_t>& list) {
            return std::find(list.begin(), list.end(), i) != list.end();
        };
        EXPECT_EQ(file.intact, !damaged(c.deleted) && !damaged(c.flipped) && !damaged(c.truncated))
            << pieces.names[i];
        // A deleted piece keeps its entry, with each slice the set describes counted as Missing
        // and no path to read from.
        if (damaged(c.deleted)) {
            EXPECT_EQ(file.count(SliceState::Missing),
                      static_cast<std::int64_t>(file.slices.size()));
            EXPECT_TRUE(file.path.empty());
        }
        if (damaged(c.flipped)) {
            EXPECT_EQ(file.count(SliceState::Damaged), 1) << pieces.names[i];
        }
    }
    // The constructor is where too little recovery data is refused, so each case in the table must
    // lose no more slices than its set can rebuild.
    const par2::Rebuilder rebuilder(set, check);
    for (std::size_t i = 0; i < pieces.names.size(); ++i) {
        // Asks for the intact pieces too, which must come back unchanged beside the rebuilt ones.
        EXPECT_EQ(rebuilder.bytes(indexOf(set, pieces.names[i])), pieces.bytes[i])
            << pieces.names[i];
    }
    // Into a file, as the join writes its output; the pieces stay as they were.
    const auto out = File::create(dir.file("rebuilt"));
    // With nothing deleted this takes piece 0, which is flipped in Par2SliceCount and intact in
    // the other such cases.
    const std::size_t first = c.deleted.empty() ? 0 : c.deleted.front();
    rebuilder.write(indexOf(set, pieces.names[first]), out);
    // Read while out is still open, so write must not leave bytes waiting in a buffer.
    EXPECT_EQ(test::readBytes(dir.file("rebuilt")), pieces.bytes[first]);
    EXPECT_EQ(std::filesystem::exists(dir.file(pieces.names[first])),
              std::find(c.deleted.begin(), c.deleted.end(), first) == c.deleted.end());
}

// The three lists are deleted, flipped and truncated. Par2SliceSize spends all it has: piece 2 is
// 6000 bytes, six slices of 1000, against -c6. The Zelko sets have one slice a piece, so two
// damaged pieces use up both recovery slices.
INSTANTIATE_TEST_SUITE_P(Makers, Par2Read,
                         ::testing::Values(
                             // par2's defaults: 2000 slices (of 16 bytes here) and 5% of them.
                             MadeSet{{"Par2Default"}, "", 0, {}, {1}, {3}},
                             MadeSet{{"Par2SliceSize"}, "-s1000 -c6", 0, {2}, {}, {}},
                             MadeSet{{"Par2SliceCount"}, "-c3", 0, {}, {0, 4}, {}},
                             MadeSet{{"Zelko"}, nullptr, 2, {0, 5}, {}, {}},
                             MadeSet{{"ZelkoFlippedAndTruncated"}, nullptr, 2, {}, {2}, {5}}),
                         test::byLabel);

TEST(Par2Read, MoreDamageThanRecoveryIsRefusedWithTheCounts) {
    ZELKO_NEED_PAR2();
    TempDir dir;
    const auto pieces = test::writePieces(dir, 5 * 6000 + 2345, 6000);
    ASSERT_EQ(test::runIn(dir, "par2 create -q -t1 -s1000 -c7 datos.bin.par2 datos.bin.0*"), 0);
    const auto set = par2::readSet(test::par2Files(dir, "datos.bin"));
    ASSERT_EQ(set.recovery.size(), 7u);
    std::filesystem::remove(dir.file(pieces.names[1]));
    test::truncateBy(dir.file(pieces.names[3]), 1500);  // its last 2 slices
    const auto check = par2::verify(set, given(dir, pieces));
    // Piece 1 loses its 6 slices of 1000 bytes. Piece 3 shrinks to 4500 bytes, which cuts into
    // slice 4 and removes slice 5, so 6 + 2 = 8.
    EXPECT_EQ(check.slicesToRebuild(), 8);
    try {
        par2::Rebuilder rebuilder(set, check);
        ADD_FAILURE() << "rebuilt 8 slices from 7";
    } catch (const par2::NotEnoughRecovery& refusal) {
        EXPECT_EQ(refusal.missing(), 8);
        EXPECT_EQ(refusal.rebuildable(), 7);
        EXPECT_STREQ(refusal.what(),
                     "Faltan 8 bloques y los datos de recuperación solo pueden reconstruir 7");
    }
}

TEST(Par2Read, PacketsWhoseMd5FailsAreIgnored) {
    TempDir dir;
    const auto pieces = test::writePieces(dir, 3 * 4000, 4000);
    const auto plan = test::encodePieces(dir, pieces, 2);
    // A byte of the first recovery slice's data, and one of the index file's
    // Main packet (which the volumes repeat).
    test::flipByte(dir.file("datos.bin.vol0+1.par2"), 500);
    // Offset 70 is past the 64-byte packet header, inside the slice size that opens the Main
    // packet's body. The sliceSize check below shows that the value came from an undamaged copy.
    test::flipByte(dir.file("datos.bin.par2"), 70);
    const auto set = par2::readSet(test::par2Files(dir, "datos.bin"));
    EXPECT_EQ(set.damagedPackets, 2);
    // The slice with exponent 0 was in the volume damaged above; exponent 1 is left and can stand
    // in for any one lost slice.
    ASSERT_EQ(set.recovery.size(), 1u);
    EXPECT_EQ(set.recovery[0].exponent, 1u);
    EXPECT_EQ(set.sliceSize, plan.sliceSize);

    std::filesystem::remove(dir.file(pieces.names[1]));
    const auto check = par2::verify(set, given(dir, pieces));
    EXPECT_EQ(par2::Rebuilder(set, check).bytes(indexOf(set, pieces.names[1])), pieces.bytes[1]);
    std::filesystem::remove(dir.file(pieces.names[2]));
    // Two pieces are now gone and one usable slice remains. Had the damaged slice been kept, this
    // would rebuild wrong bytes instead of throwing.
    EXPECT_THROW(par2::Rebuilder(set, par2::verify(set, given(dir, pieces))),
                 par2::NotEnoughRecovery);
}

TEST(Par2Read, RecoveryFilesOfAnotherSetAreNamedAndLeftOut) {
    TempDir dir, other;
    const auto pieces = test::writePieces(dir, 3 * 4000, 4000);
    test::encodePieces(dir, pieces, 1);
    // The same names and sizes, other bytes: another Recovery Set ID.
    const auto strangers = test::writePieces(other, 3 * 4000, 4000, 99);
    test::encodePieces(other, strangers, 2);
    // This folder's own set has one recovery slice, in vol0+1, so the copied name overwrites
    // nothing.
    std::filesystem::copy_file(other.file("datos.bin.vol1+1.par2"),
                               dir.file("datos.bin.vol1+1.par2"));
    const auto set = par2::readSet(test::par2Files(dir, "datos.bin"));
    EXPECT_EQ(set.otherSets, std::vector<std::string>{dir.file("datos.bin.vol1+1.par2")});
    ASSERT_EQ(set.recovery.size(), 1u);
    EXPECT_EQ(set.recovery[0].source, 1u);  // datos.bin.vol0+1.par2, this set's

    std::filesystem::remove(dir.file(pieces.names[0]));
    std::filesystem::remove(dir.file("datos.bin.vol0+1.par2"));
    // The index file still describes this set's pieces, so verify works and counts one missing
    // slice, but the remaining volume belongs to the other set and adds nothing to rebuild with.
    const auto alone = par2::readSet(test::par2Files(dir, "datos.bin"));
    try {
        par2::Rebuilder(alone, par2::verify(alone, given(dir, pieces)));
        ADD_FAILURE() << "rebuilt from another set's slice";
    } catch (const par2::NotEnoughRecovery& refusal) {
        EXPECT_EQ(refusal.missing(), 1);
        EXPECT_EQ(refusal.rebuildable(), 0);
    }
}

TEST(Par2Read, PiecesAreFoundByTheGivenNamesOnly) {
    TempDir dir;
    const auto pieces = test::writePieces(dir, 2 * 4000, 4000);
    test::encodePieces(dir, pieces, 1);
    const auto set = par2::readSet(test::par2Files(dir, "datos.bin"));
    // The set's names, given under other names or with a folder, find nothing.
    const auto check = par2::verify(
        set, {{"DATOS.BIN.001", dir.file(pieces.names[0])}, {pieces.names[1], dir.file("nada")}});
    // Each 4000-byte piece is one slice. The first is on disk but given in another letter case;
    // the second has the right name but a path where no file exists.
    EXPECT_EQ(check.slicesToRebuild(), 2);
    // A piece holds pattern bytes and no PAR2 packets, so there is no set to read.
    EXPECT_THROW(par2::readSet({dir.file(pieces.names[0])}), Refusal);
}

}  // namespace
}  // namespace zelko
