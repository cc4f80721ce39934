#include "join/RecoveryData.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "fileio/FileDigest.h"
#include "fileio/FileSystem.h"
#include "fileio/Folder.h"
#include "fileio/IoError.h"
#include "fileio/PathParts.h"
#include "format/ChecksumFile.h"
#include "format/CrcFile.h"
#include "format/LetterCase.h"
#include "format/Par2Names.h"
#include "format/Par2Texts.h"
#include "format/PieceSizes.h"
#include "format/SetTexts.h"
#include "join/JoinTexts.h"
#include "state/Refusal.h"

namespace zelko {
namespace {

constexpr std::size_t kNone = ~std::size_t{0};

bool endsWithPar2(const std::string& name) {
    return name.size() > 5 && foldCase(name.substr(name.size() - 5)) == ".par2";
}

bool isPieceName(const SetDescription& set, const std::string& name) {
    return std::any_of(set.pieces.begin(), set.pieces.end(),
                       [&](const PieceState& piece) { return namePart(piece.path) == name; });
}

std::string hexOf(const par2::Md5& md5) {
    std::string text;
    char digits[3];
    for (const std::uint8_t byte : md5) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(byte));
        text += digits;
    }
    return text;
}

// The .par2 files beside the set, in two groups: those named after its
// original (the index file before its volumes), then the others in name
// order. Never a piece of the set, nor one of Zelko's hidden files. Only
// regular files of a user whose files count as evidence here
// (CompanionOwners): the others are named in `notes` and never opened.
struct Candidates {
    std::vector<std::string> named, others;
};

Candidates candidates(const SetDescription& set, std::vector<std::string>& notes,
                      std::vector<std::string>& unused) {
    const std::string stem = foldCase(set.outputName);
    const auto chosen = std::find_if(set.pieces.begin(), set.pieces.end(),
                                     [](const PieceState& piece) { return piece.present; });
    const CompanionOwners owners(Folder(set.folder),
                                 chosen == set.pieces.end() ? std::string() : chosen->path);
    std::vector<std::string> index, named, others;
    for (const std::string& name : namesIn(set.folder)) {
        if (!endsWithPar2(name) || isPieceName(set, name) || name.compare(0, 7, ".zelko-") == 0) {
            continue;
        }
        const std::string folded = foldCase(name);
        if (!stem.empty() && folded == stem + ".par2") {
            index.push_back(name);
        } else if (!stem.empty() && par2::isPar2NameOf(folded, stem)) {
            named.push_back(name);
        } else {
            others.push_back(name);
        }
    }
    Candidates paths;
    const Folder folder(set.folder);
    auto take = [&](const std::vector<std::string>& names, std::vector<std::string>& into) {
        for (const std::string& name : names) {
            const std::string path = folder / name;
            if (!owners.trusted(path)) {
                notes.push_back(set_texts::companionNotOwned(path));
                unused.push_back(path);
            } else {
                into.push_back(path);
            }
        }
    };
    take(index, paths.named);
    take(named, paths.named);
    take(others, paths.others);
    return paths;
}

// The file of the recovery set a piece name is: the same bytes, else the
// one name that is the same in another letter case.
std::size_t fileNamed(const par2::RecoverySet& set, const std::string& name) {
    std::size_t folded = kNone;
    int foldedCount = 0;
    const std::string key = foldCase(name);
    for (std::size_t f = 0; f < set.files.size(); ++f) {
        if (set.files[f].name == name) {
            return f;
        }
        if (foldCase(set.files[f].name) == key) {
            folded = f;
            ++foldedCount;
        }
    }
    return foldedCount == 1 ? folded : kNone;
}

// The MD5 of a piece's first 16 KiB, as PAR 2.0 states it; none when it
// cannot be read.
std::optional<par2::Md5> first16k(const std::string& path) {
    try {
        File file = File::openExisting(path, OpenMode::ReadOnly);
        std::string bytes(static_cast<std::size_t>(std::min<std::int64_t>(file.size(), 16384)),
                          '\0');
        file.readExact(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        return par2::md5Of(bytes);
    } catch (const IoError&) {
        return std::nullopt;
    }
}

// How well a recovery set fits the pieces there (0: not at all): each
// piece that is one of its files by name counts, more when its size is the
// file's, more again when its first 16 KiB are (a set made over an older
// split of the same names loses to the pieces' own).
std::int64_t fit(const SetDescription& set, const par2::RecoverySet& recovery,
                 std::vector<std::optional<par2::Md5>>& heads) {
    std::int64_t fitting = 0;
    heads.resize(set.pieces.size());
    for (std::size_t i = 0; i < set.pieces.size(); ++i) {
        const PieceState& piece = set.pieces[i];
        const std::size_t f = piece.present ? fileNamed(recovery, namePart(piece.path)) : kNone;
        if (f == kNone) {
            continue;
        }
        fitting += 1;
        if (recovery.files[f].length == piece.size) {
            fitting += 1;
            if (!heads[i]) {
                heads[i] = first16k(piece.path);
            }
            fitting += heads[i] == std::optional(recovery.files[f].hash16k) ? 1 : 0;
        }
    }
    return fitting;
}

struct Found {
    par2::RecoverySet set;
    std::vector<std::string> own;
};

// The recovery set of the scanner's that fits the pieces best, if any
// fits at all; `fitOf` its fit.
std::optional<std::size_t> bestOf(const SetDescription& set,
                                  const std::vector<par2::RecoverySet>& sets, std::int64_t& fitOf) {
    std::optional<std::size_t> best;
    fitOf = 0;
    std::vector<std::optional<par2::Md5>> heads;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const std::int64_t f = fit(set, sets[i], heads);
        if (f > fitOf) {
            best = i;
            fitOf = f;
        }
    }
    return best;
}

// Every recovery set the .par2 files beside the set hold, each file read
// once and one at a time, and the one that fits the pieces best. The files
// named after the set come first: when they hold a set that fits every
// piece by name, size and first 16 KiB, the other .par2 files of the
// folder are not read at all. Files that cannot be read (another user's,
// no regular file, no permission, sparse, over the budget) are named in
// `notes` and passed over, never a reason not to use the good ones.
// The recovery set that describes the original itself: one file, named as
// the output (in any letter case where the pieces are read so), of the
// pieces' total size when that is known.
std::optional<std::size_t> originalOf(const SetDescription& set,
                                      const std::vector<par2::RecoverySet>& sets) {
    if (set.outputName.empty()) {
        return std::nullopt;
    }
    const bool allThere = set.complete() && !set.endUncertain();
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (sets[i].files.size() != 1) {
            continue;
        }
        const par2::SetFile& file = sets[i].files.front();
        const bool named =
            file.name == set.outputName || foldCase(file.name) == foldCase(set.outputName);
        const std::int64_t total = set.totalSize.value_or(allThere ? set.dataSize() : -1);
        if (named && (total < 0 || total == file.length)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<Found> findBest(const SetDescription& set, const par2::Poll& poll,
                              std::vector<std::string>& notes, std::vector<std::string>& unused,
                              std::optional<OriginalRecovery>& original) {
    const Candidates paths = candidates(set, notes, unused);
    par2::SetScanner scanner(poll);
    auto add = [&](const std::string& path) {
        if (const auto why = scanner.add(path)) {
            notes.push_back(par2_texts::notUsed(*why));
            unused.push_back(path);
        }
    };
    for (const std::string& path : paths.named) {
        add(path);
    }
    par2::SetScanner::Sets found = scanner.sets();
    std::int64_t bestFit = 0;
    std::optional<std::size_t> best = bestOf(set, found.sets, bestFit);
    const bool whole = best && bestFit == 3 * static_cast<std::int64_t>(std::count_if(
                                                  set.pieces.begin(), set.pieces.end(),
                                                  [](const PieceState& p) { return p.present; }));
    if (!whole && !paths.others.empty()) {
        for (const std::string& path : paths.others) {
            add(path);
        }
        found = scanner.sets();
        best = bestOf(set, found.sets, bestFit);
    }
    for (const auto& [path, why] : found.unusable) {
        notes.push_back(par2_texts::notUsed(why));
    }
    for (const std::string& path : found.withoutPackets) {
        notes.push_back(par2_texts::noPar2Data(path));
        unused.push_back(path);
    }
    // Each file of another set named once; a file holding both sets is the
    // chosen one's too. Without data of the pieces, that of the original
    // is no other set's either.
    std::set<std::string> named(unused.begin(), unused.end());
    if (best) {
        named.insert(found.sets[*best].sources.begin(), found.sets[*best].sources.end());
    } else if (const auto o = originalOf(set, found.sets)) {
        const par2::RecoverySet& data = found.sets[*o];
        original = OriginalRecovery{data.sources.front(), hexOf(data.files.front().hash),
                                    data.files.front().length};
        named.insert(data.sources.begin(), data.sources.end());
    }
    for (std::size_t i = 0; i < found.sets.size(); ++i) {
        for (const std::string& path : found.sets[i].sources) {
            if (named.insert(path).second) {
                notes.push_back(best ? par2_texts::otherRecoverySet(path)
                                     : par2_texts::notForThesePieces(path));
                unused.push_back(path);
            }
        }
    }
    if (!best) {
        return std::nullopt;
    }
    Found chosen;
    chosen.set = std::move(found.sets[*best]);
    chosen.own = chosen.set.sources;
    return chosen;
}

// The recovery set's files placed among the set's pieces. Names of files
// not beside the set that are no piece of it come back in `absent`.
RecoveryData place(const SetDescription& set, Found found, std::vector<std::string>& absent) {
    RecoveryData data;
    data.par2 = std::move(found.set);
    data.files = std::move(found.own);
    data.index = data.files.empty() ? data.par2.sources.front() : data.files.front();
    std::vector<bool> placed(data.par2.files.size(), false);
    for (const PieceState& piece : set.pieces) {
        const std::size_t f = fileNamed(data.par2, namePart(piece.path));
        data.fileOf.push_back(f);
        if (f != kNone) {
            placed[f] = true;
            if (piece.present) {
                data.given.push_back({data.par2.files[f].name, piece.path});
            }
        }
    }
    const Folder folder(set.folder);
    for (std::size_t f = 0; f < placed.size(); ++f) {
        const std::string& name = data.par2.files[f].name;
        if (placed[f]) {
            continue;
        }
        // A name that could leave the folder is no file of it.
        if (plainFileBytes(name) == name && fileExists(folder / name)) {
            data.given.push_back({name, folder / name});
        } else {
            absent.push_back(name);
        }
    }
    return data;
}

// Checking the files on disk against the data hashes every slice they
// reach whole, padded with zeros to the slice size. A slice size far past
// the files (a planted 2^40) would hash terabytes of padding for a piece
// of a few bytes: the padding may be at most the files' own bytes and
// 64 MiB more, which every real set is well within.
bool withinReach(const RecoveryData& data) {
    const std::int64_t s = data.par2.sliceSize;
    std::int64_t bytes = 0, padding = 0;
    for (const par2::GivenFile& given : data.given) {
        const auto size = fileSize(given.path);
        const auto file =
            std::find_if(data.par2.files.begin(), data.par2.files.end(),
                         [&](const par2::SetFile& f) { return f.name == given.name; });
        if (!size || file == data.par2.files.end()) {
            continue;
        }
        const std::int64_t there = std::min(*size, file->length);
        bytes += there;
        padding += (there + s - 1) / s * s - there;
    }
    return padding <= bytes + (std::int64_t{64} << 20);
}

bool coversEveryPiece(const SetDescription& set, const RecoveryData& data) {
    return set.unlisted == 0 && !set.pieces.empty() &&
           static_cast<std::int64_t>(set.pieces.size()) == set.pieceCount &&
           std::none_of(data.fileOf.begin(), data.fileOf.end(),
                        [](std::size_t f) { return f == kNone; });
}

// Every piece has the size the recovery data states: the set's end and
// sizes are known, whatever its names left open.
void applySizes(SetDescription& set, const RecoveryData& data) {
    std::int64_t total = 0;
    for (std::size_t i = 0; i < set.pieces.size(); ++i) {
        PieceState& piece = set.pieces[i];
        piece.expectationKnown = true;
        piece.expectedMin = piece.expectedMax = data.lengthOf(i);
        total += data.lengthOf(i) - piece.dataOffset;
    }
    set.endKnown = true;
    set.startUncertain = false;
    set.sizesUnequal = false;
    if (!set.totalSize) {
        set.totalSize = total;
    }
}

}  // namespace

bool RecoveryData::isPiece(std::size_t f) const {
    return std::find(fileOf.begin(), fileOf.end(), f) != fileOf.end();
}

bool RecoveryData::oneSlicePerPiece() const {
    return std::all_of(fileOf.begin(), fileOf.end(),
                       [&](std::size_t f) { return par2.files[f].slices.size() <= 1; });
}

SetWithRecovery readWithRecovery(
    const std::function<SetDescription(const std::vector<std::string>&)>& describe,
    const par2::Poll& poll) {
    SetWithRecovery result;
    result.set = describe({});
    if (result.set.kind == SetKind::Hacha || result.set.pieces.empty()) {
        return result;
    }
    std::optional<Found> found =
        findBest(result.set, poll, result.notes, result.unused, result.original);
    if (result.original && result.set.complete() &&
        result.set.dataSize() == result.original->length) {
        // The original's length is stated: pieces of exactly that much are
        // the whole set, whatever their names leave open.
        result.set.totalSize = result.original->length;
        result.set.endKnown = true;
    }
    if (!found) {
        return result;
    }
    std::vector<std::string> absent;
    RecoveryData data = place(result.set, *found, absent);
    if (!absent.empty()) {
        // Pieces that are gone, listed by the names the data gives them.
        SetDescription again = describe(absent);
        std::vector<std::string> left;
        RecoveryData placed = place(again, std::move(*found), left);
        result.set = std::move(again);
        data = std::move(placed);
    }
    // Data that describes pieces 1 .. N of a set with more: its end is the
    // set's, and the files past it are no pieces of it.
    const auto covered = static_cast<std::size_t>(
        std::find(data.fileOf.begin(), data.fileOf.end(), kNone) - data.fileOf.begin());
    if (covered > 0 && covered < data.fileOf.size() &&
        std::all_of(data.fileOf.begin() + static_cast<std::ptrdiff_t>(covered), data.fileOf.end(),
                    [](std::size_t f) { return f == kNone; }) &&
        (result.set.kind == SetKind::Numbered || result.set.kind == SetKind::Letters)) {
        for (const std::string& stray : endSetAt(result.set, static_cast<std::int64_t>(covered))) {
            result.notes.push_back(
                set_texts::strayLeftOut(stray, data.index, static_cast<std::int64_t>(covered)));
        }
        data.fileOf.resize(covered);
    }
    if (!coversEveryPiece(result.set, data)) {
        result.notes.push_back(par2_texts::notEveryPiece(data.index));
        result.unused.insert(result.unused.end(), data.files.begin(), data.files.end());
        return result;
    }
    if (!withinReach(data)) {
        result.notes.push_back(par2_texts::slicesTooLarge(data.index, data.par2.sliceSize));
        result.unused.insert(result.unused.end(), data.files.begin(), data.files.end());
        return result;
    }
    applySizes(result.set, data);
    result.recovery = std::make_shared<const RecoveryData>(std::move(data));
    return result;
}

ChecksumSearch searchChecksums(const SetDescription& set, const RecoveryData* recovery,
                               const std::vector<std::string>& unusedPar2, std::string* passedOver,
                               const OriginalRecovery* original) {
    ChecksumSearch search;
    try {
        search = searchSetChecksums(set);
    } catch (const BadChecksumFile& bad) {
        if (recovery == nullptr) {
            throw;
        }
        if (passedOver != nullptr) {
            *passedOver = join_texts::listPassedOver(bad.what(), recovery->index);
        }
    }
    if (!search.sums && recovery == nullptr && !unusedPar2.empty()) {
        // PAR2 files of other files say nothing of these pieces either.
        search.otherLists.insert(search.otherLists.end(), unusedPar2.begin(), unusedPar2.end());
        std::sort(search.otherLists.begin(), search.otherLists.end());
    }
    if (!search.sums && recovery == nullptr && original != nullptr) {
        SetChecksums sums;
        sums.path = original->index;
        sums.kind = DigestKind::Md5;
        sums.pieceHex.resize(set.pieces.size());
        sums.wholeHex = original->md5Hex;
        search.sums = std::move(sums);
        search.otherLists.clear();
        return search;
    }
    if (search.sums || recovery == nullptr) {
        return search;
    }
    SetChecksums sums;
    sums.path = recovery->index;
    sums.kind = DigestKind::Md5;
    sums.namedAfterTheSet = true;
    for (std::size_t i = 0; i < set.pieces.size(); ++i) {
        sums.pieceHex.push_back(hexOf(recovery->par2.files[recovery->fileOf[i]].hash));
    }
    search.sums = std::move(sums);
    search.otherLists.clear();
    return search;
}

std::function<std::optional<bool>(std::size_t)> listVerdict(const SetDescription& set,
                                                            const std::optional<SetChecksums>& sums,
                                                            const RecoveryData& data,
                                                            OpenMode mode) {
    if (!sums || sums->path == data.index) {
        return {};
    }
    return [&set, list = *sums, mode](std::size_t i) -> std::optional<bool> {
        if (i >= list.pieceHex.size() || list.pieceHex[i].empty()) {
            return std::nullopt;
        }
        File piece = File::openExisting(set.pieces[i].path, mode);
        Digest digest(list.kind);
        digestRange(piece, 0, piece.size(), digest);
        return digest.finishHex() == list.pieceHex[i];
    };
}

void checkRebuildable(const SetDescription& set, const RecoveryData& data) {
    std::int64_t missingPieces = 0, shortPieces = 0, slices = 0;
    const std::int64_t s = data.par2.sliceSize;
    for (std::size_t i = 0; i < set.pieces.size(); ++i) {
        const PieceState& piece = set.pieces[i];
        const std::int64_t length = data.lengthOf(i);
        if (!piece.present || piece.size < length) {
            const std::int64_t there = piece.present ? piece.size : 0;
            // The slices the piece's bytes do not reach.
            slices += (length + s - 1) / s - (there + s - 1) / s + (there % s != 0 ? 1 : 0);
            (piece.present ? shortPieces : missingPieces) += 1;
        }
    }
    // The recovery set's other files that are not beside the pieces.
    std::vector<std::string> others;
    for (std::size_t f = 0; f < data.par2.files.size(); ++f) {
        const std::string& name = data.par2.files[f].name;
        const bool given = std::any_of(data.given.begin(), data.given.end(),
                                       [&](const par2::GivenFile& g) { return g.name == name; });
        if (!data.isPiece(f) && !given) {
            others.push_back(name);
            slices += static_cast<std::int64_t>(data.par2.files[f].slices.size());
        }
    }
    const auto recovery = static_cast<std::int64_t>(data.par2.recovery.size());
    if (slices > recovery) {
        throw Refusal(join_texts::cannotRebuild({missingPieces, shortPieces, slices, recovery,
                                                 data.oneSlicePerPiece(), data.index, others}),
                      _(join_texts::kMoreRecovery));
    }
}

PieceRepair::PieceRepair(const SetDescription& set, std::shared_ptr<const RecoveryData> data,
                         const par2::Poll& poll, const ListVerdict& list)
    : data_(std::move(data)), set_(set), check_(par2::verify(data_->par2, data_->given, poll)) {
    std::int64_t missingPieces = 0, badPieces = 0;
    std::optional<std::size_t> vouched;
    for (std::size_t i = 0; i < set_.pieces.size(); ++i) {
        const PieceState& piece = set_.pieces[i];
        par2::FileCheck& file = check_.files[data_->fileOf[i]];
        if (file.intact) {
            continue;
        }
        RebuiltPiece rebuilt;
        rebuilt.number = piece.number;
        rebuilt.path = piece.path;
        rebuilt.length = data_->lengthOf(i);
        rebuilt.size = file.size;
        rebuilt.was = file.path.empty()            ? RebuiltPiece::Was::Missing
                      : file.size < rebuilt.length ? RebuiltPiece::Was::Short
                                                   : RebuiltPiece::Was::Damaged;
        if (rebuilt.was == RebuiltPiece::Was::Damaged && file.size == rebuilt.length) {
            const std::optional<bool> listed = list ? list(i) : std::nullopt;
            if (listed == true) {
                // The list vouches for the piece as it is: the recovery
                // data is of other bytes, and is not used for this piece.
                std::fill(file.slices.begin(), file.slices.end(), par2::SliceState::Good);
                file.intact = true;
                notes_.push_back(
                    join_texts::recoveryDisagreesWithList(piece.number, piece.path, data_->index));
                vouched = vouched.value_or(i);
                continue;
            }
            if (!listed) {
                rebuilt.was = RebuiltPiece::Was::Differs;
            }
        }
        (rebuilt.was == RebuiltPiece::Was::Missing ? missingPieces : badPieces) += 1;
        rebuilt_.push_back(rebuilt);
    }
    if (vouched && !rebuilt_.empty()) {
        // Data that is wrong about one piece would rebuild the others from
        // it wrongly: it rebuilds nothing.
        const PieceState& piece = set_.pieces[*vouched];
        cannot_.emplace(join_texts::recoveryContradictsList(piece.number, piece.path, data_->index,
                                                            rebuilt_.front().number),
                        _(join_texts::kRestore));
        return;
    }
    try {
        rebuilder_ = std::make_unique<par2::Rebuilder>(data_->par2, check_, poll);
        slicesRebuildable_ = check_.slicesToRebuild();
    } catch (const par2::NotEnoughRecovery& lacking) {
        slicesRebuildable_ = lacking.rebuildable();
        std::vector<std::string> others;
        for (std::size_t f = 0; f < check_.files.size(); ++f) {
            if (!data_->isPiece(f) && !check_.files[f].intact) {
                others.push_back(data_->par2.files[f].name);
            }
        }
        cannot_.emplace(join_texts::cannotRebuild({missingPieces, badPieces, lacking.missing(),
                                                   lacking.rebuildable(), data_->oneSlicePerPiece(),
                                                   data_->index, others}),
                        _(join_texts::kMoreRecovery));
    } catch (const Refusal& refusal) {
        cannot_.emplace(refusal);
    }
}

void PieceRepair::requireRebuildable() const {
    if (cannot_) {
        throw *cannot_;
    }
}

bool PieceRepair::rebuilds(std::size_t piece) const {
    return !check_.files[data_->fileOf[piece]].intact;
}

void PieceRepair::write(std::size_t piece, File& out, std::int64_t at,
                        const par2::Poll& poll) const {
    const std::size_t f = data_->fileOf[piece];
    const std::int64_t from = set_.pieces[piece].dataOffset;
    rebuilder_->write(f, out, from, at, poll);
    // Every slice was checked as it was rebuilt or read; the piece as a
    // whole is checked too, on the bytes written.
    if (from == 0) {
        Digest md5(DigestKind::Md5);
        digestRange(out, at, data_->lengthOf(piece), md5);
        if (md5.finishHex() != hexOf(data_->par2.files[f].hash)) {
            throw Refusal(par2_texts::rebuiltMismatch(set_.pieces[piece].path));
        }
    }
}

}  // namespace zelko
