#pragma once

// The PAR 2.0 recovery files beside a set of pieces, and what they are to
// a join: the size of every piece (a piece that is gone included), a
// checksum source (the MD5 of each piece) and the data that rebuilds the
// pieces that are missing, short or damaged.
//
// They are found by the set's name (STEM.par2 and STEM.vol*.par2, in any
// letter case, STEM the original's name), else among the folder's other
// .par2 files by the names their File Description packets give. Those
// names are only ever compared with the names of the set's own pieces,
// never made into paths. A .par2 file that is no recovery data of these
// pieces is named and not used.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fileio/File.h"
#include "fileio/OpenMode.h"
#include "format/Par2Reader.h"
#include "format/Par2Repair.h"
#include "format/SetChecksums.h"
#include "format/SetDescription.h"
#include "state/Refusal.h"

namespace zelko {

struct RecoveryData {
    par2::RecoverySet par2;
    // The file messages name: the index file (STEM.par2), else the first
    // file of the set that was read.
    std::string index;
    // The files that hold packets of the set (another set's are not).
    std::vector<std::string> files;
    // Per piece of the set, in its order: its file in par2.files.
    std::vector<std::size_t> fileOf;
    // The files of the recovery set that are on disk, under their names in
    // it: the pieces there, and any other file it protects beside them.
    std::vector<par2::GivenFile> given;

    // Each piece is one slice at most: counts of slices are counts of pieces.
    bool oneSlicePerPiece() const;
    std::int64_t lengthOf(std::size_t piece) const { return par2.files[fileOf[piece]].length; }
    // Whether file f of the recovery set is one of the set's pieces.
    bool isPiece(std::size_t f) const;
};

// A set as read with its recovery data: the set (its missing pieces listed
// by the names the recovery files give, and its sizes as they state them),
// the data if any, and one sentence per .par2 file beside it that is not
// used.
// Recovery data made over the original before it was split (par2 create
// over the file, then a split): it describes one file with the output's
// name, and its MD5 checks the joined output.
struct OriginalRecovery {
    std::string index;
    std::string md5Hex;
    std::int64_t length = 0;
};

struct SetWithRecovery {
    SetDescription set;
    std::shared_ptr<const RecoveryData> recovery;
    // When no recovery data of the pieces is there: that of the original.
    std::optional<OriginalRecovery> original;
    std::vector<std::string> notes;
    // Those files, as paths.
    std::vector<std::string> unused;
};

// Reads a set with `describe` (given the names of pieces the folder lacks
// and the recovery files name: none the first time), looks for its
// recovery files, and reads it again when they name pieces the first
// reading did not list. Hacha sets are read as they are: their header
// describes them. Throws what `describe` throws, never for a .par2 file.
// `poll` runs while the recovery files are read (it may throw Cancelled).
SetWithRecovery readWithRecovery(
    const std::function<SetDescription(const std::vector<std::string>& absentNames)>& describe,
    const par2::Poll& poll = {});

// The checksum source of a set: the list searchSetChecksums finds; when
// there is none, the recovery data's MD5 of each piece. A list that cannot
// be used gives way to the recovery data too (`passedOver` then says so);
// without recovery data it throws BadChecksumFile, as searchSetChecksums.
// With neither, the .par2 files not used are among the lists of other
// files.
// With neither a list nor recovery data of the pieces, the recovery data
// of the original (`original`) checks the whole output by its MD5.
ChecksumSearch searchChecksums(const SetDescription& set, const RecoveryData* recovery,
                               const std::vector<std::string>& unusedPar2,
                               std::string* passedOver = nullptr,
                               const OriginalRecovery* original = nullptr);

// What a list beside the set (not the recovery data's own MD5s, which
// `sums` may be) says of a piece, as PieceRepair asks it: each piece the
// list names is hashed whole when asked.
std::function<std::optional<bool>(std::size_t piece)> listVerdict(
    const SetDescription& set, const std::optional<SetChecksums>& sums, const RecoveryData& data,
    OpenMode mode);

// How a piece was rebuilt, as a join tells it.
struct RebuiltPiece {
    // Damaged: a list beside the set says so too. Differs: whole and of
    // the right size, and only the recovery data says it is not what the
    // data describes (a piece damaged in transit, or of another version):
    // the output then follows the recovery data, and says so.
    enum class Was { Missing, Short, Damaged, Differs };
    std::int64_t number = 0;
    std::string path;
    Was was = Was::Damaged;
    // Short: its size on disk and the one it must have.
    std::int64_t size = 0;
    std::int64_t length = 0;
};

// What is lacking that the recovery data cannot rebuild, as a refusal
// says it.
struct Lacking {
    std::int64_t missingPieces = 0;
    std::int64_t badPieces = 0;
    std::int64_t slices = 0;
    // Slices (or pieces, when each is one slice) the data can rebuild.
    std::int64_t rebuildable = 0;
    bool inPieces = false;
    std::string index;
    // Files the recovery data protects beside the pieces that are gone or
    // damaged too: their slices count among those to rebuild.
    std::vector<std::string> otherFiles;
};

// The slices lacking before anything is read: those of the pieces that are
// gone or short. Refusal when that is already more than the recovery data
// holds.
void checkRebuildable(const SetDescription& set, const RecoveryData& data);

// The pieces of a set read against its recovery data, and the rebuilding
// of those that are not whole. Holds the rebuilder's matrix.
class PieceRepair {
public:
    // What a checksum list says of a whole piece the recovery data calls
    // damaged: nothing (the list does not name it), it matches, or not.
    using ListVerdict = std::function<std::optional<bool>(std::size_t piece)>;
    // Reads every piece and solves for what is missing or damaged. `poll`
    // runs while the pieces are read and while solving. A piece the list
    // vouches for is never rebuilt: the list wins, and the recovery data
    // is named in notes() and not used for it.
    PieceRepair(const SetDescription& set, std::shared_ptr<const RecoveryData> data,
                const par2::Poll& poll = {}, const ListVerdict& list = {});
    PieceRepair(const PieceRepair&) = delete;
    PieceRepair& operator=(const PieceRepair&) = delete;

    const par2::SetCheck& check() const { return check_; }
    // Whether the recovery data can rebuild everything lacking; if not, the
    // refusal (with the counts of pieces, or of slices) and how many
    // slices it could rebuild.
    bool rebuildable() const { return rebuilder_ != nullptr; }
    void requireRebuildable() const;
    std::int64_t slicesRebuildable() const { return slicesRebuildable_; }
    bool rebuilds(std::size_t piece) const;
    const std::vector<RebuiltPiece>& rebuilt() const { return rebuilt_; }
    const std::vector<std::string>& notes() const { return notes_; }
    // Piece i's data, rebuilt, at `at` in `out`; its MD5 checked against
    // the recovery data's (Refusal if it does not match).
    void write(std::size_t piece, File& out, std::int64_t at, const par2::Poll& poll = {}) const;

private:
    std::shared_ptr<const RecoveryData> data_;
    SetDescription set_;
    par2::SetCheck check_;
    std::vector<RebuiltPiece> rebuilt_;
    std::vector<std::string> notes_;
    std::unique_ptr<par2::Rebuilder> rebuilder_;
    std::optional<Refusal> cannot_;
    std::int64_t slicesRebuildable_ = 0;
};

}  // namespace zelko
