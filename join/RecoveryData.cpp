#include "join/RecoveryData.h"

#include <algorithm>
#include <cstdio>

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

// The .par2 files beside the set: those named after its original first
// (the index file before its volumes), then the others in name order.
// Never a piece of the set, nor one of Zelko's hidden files.
std::vector<std::string> candidates(const SetDescription& set) {
    const std::string stem = foldCase(set.outputName);
    std::vector<std::string> named, index, others;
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
    std::vector<std::string> paths;
    const Folder folder(set.folder);
    for (const auto* group : {&index, &named, &others}) {
        std::vector<std::string> sorted = *group;
        std::sort(sorted.begin(), sorted.end());
        for (const std::string& name : sorted) {
            paths.push_back(folder / name);
        }
    }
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

std::vector<std::string> without(const std::vector<std::string>& paths,
                                 const std::vector<std::string>& left) {
    std::vector<std::string> kept;
    for (const std::string& path : paths) {
        if (std::find(left.begin(), left.end(), path) == left.end()) {
            kept.push_back(path);
        }
    }
    return kept;
}

// Every recovery set the .par2 files beside the set hold, each read once
// with its files, and the one that fits the pieces best. The others, and
// files that hold none, are named in `notes`.
std::optional<Found> findBest(const SetDescription& set, std::vector<std::string>& notes,
                              std::vector<std::string>& unused) {
    std::vector<std::string> remaining = candidates(set);
    std::vector<Found> sets;
    while (!remaining.empty()) {
        Found found;
        try {
            found.set = par2::readSet(remaining);
        } catch (const Refusal& refusal) {
            notes.push_back(par2_texts::notUsed(refusal.what()));
            unused.insert(unused.end(), remaining.begin(), remaining.end());
            break;
        } catch (const IoError& error) {
            notes.push_back(par2_texts::notUsed(error.what()));
            unused.insert(unused.end(), remaining.begin(), remaining.end());
            break;
        }
        for (const std::string& path : found.set.withoutPackets) {
            notes.push_back(par2_texts::noPar2Data(path));
            unused.push_back(path);
        }
        found.own = without(without(remaining, found.set.otherSets), found.set.withoutPackets);
        remaining = found.set.otherSets;
        sets.push_back(std::move(found));
    }
    std::size_t best = kNone;
    std::int64_t bestFit = 0;
    std::vector<std::optional<par2::Md5>> heads;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const std::int64_t f = fit(set, sets[i].set, heads);
        if (f > bestFit) {
            best = i;
            bestFit = f;
        }
    }
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (i == best) {
            continue;
        }
        for (const std::string& path : sets[i].own) {
            notes.push_back(best == kNone ? par2_texts::notForThesePieces(path)
                                          : par2_texts::otherRecoverySet(path));
            unused.push_back(path);
        }
    }
    if (best == kNone) {
        return std::nullopt;
    }
    return std::move(sets[best]);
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

std::string hexOf(const par2::Md5& md5) {
    std::string text;
    char digits[3];
    for (const std::uint8_t byte : md5) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(byte));
        text += digits;
    }
    return text;
}

}  // namespace

bool RecoveryData::oneSlicePerPiece() const {
    return std::all_of(fileOf.begin(), fileOf.end(),
                       [&](std::size_t f) { return par2.files[f].slices.size() <= 1; });
}

SetWithRecovery readWithRecovery(
    const std::function<SetDescription(const std::vector<std::string>&)>& describe) {
    SetWithRecovery result;
    result.set = describe({});
    if (result.set.kind == SetKind::Hacha || result.set.pieces.empty()) {
        return result;
    }
    std::optional<Found> found = findBest(result.set, result.notes, result.unused);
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
    if (!coversEveryPiece(result.set, data)) {
        result.notes.push_back(par2_texts::notEveryPiece(data.index));
        result.unused.insert(result.unused.end(), data.files.begin(), data.files.end());
        return result;
    }
    applySizes(result.set, data);
    result.recovery = std::make_shared<const RecoveryData>(std::move(data));
    return result;
}

ChecksumSearch searchChecksums(const SetDescription& set, const RecoveryData* recovery,
                               const std::vector<std::string>& unusedPar2,
                               std::string* passedOver) {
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
    const auto recovery = static_cast<std::int64_t>(data.par2.recovery.size());
    if (slices > recovery) {
        throw Refusal(join_texts::cannotRebuild({missingPieces, shortPieces, slices, recovery,
                                                 data.oneSlicePerPiece(), data.index}),
                      _(join_texts::kMoreRecovery));
    }
}

PieceRepair::PieceRepair(const SetDescription& set, std::shared_ptr<const RecoveryData> data,
                         const par2::Poll& poll)
    : data_(std::move(data)), set_(set), check_(par2::verify(data_->par2, data_->given, poll)) {
    std::int64_t missingPieces = 0, badPieces = 0;
    for (std::size_t i = 0; i < set_.pieces.size(); ++i) {
        const PieceState& piece = set_.pieces[i];
        const par2::FileCheck& file = check_.files[data_->fileOf[i]];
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
        (rebuilt.was == RebuiltPiece::Was::Missing ? missingPieces : badPieces) += 1;
        rebuilt_.push_back(rebuilt);
    }
    try {
        rebuilder_ = std::make_unique<par2::Rebuilder>(data_->par2, check_);
        slicesRebuildable_ = check_.slicesToRebuild();
    } catch (const par2::NotEnoughRecovery& lacking) {
        slicesRebuildable_ = lacking.rebuildable();
        cannot_.emplace(join_texts::cannotRebuild({missingPieces, badPieces, lacking.missing(),
                                                   lacking.rebuildable(), data_->oneSlicePerPiece(),
                                                   data_->index}),
                        _(join_texts::kMoreRecovery));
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
