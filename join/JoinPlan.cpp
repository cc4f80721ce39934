#include "join/JoinPlan.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include "fileio/FileSystem.h"
#include "fileio/IoError.h"
#include "fileio/PathParts.h"
#include "fileio/RunRecord.h"
#include "fileio/SetGuard.h"
#include "fileio/StagedFiles.h"
#include "format/ChecksumFile.h"
#include "format/CrcFile.h"
#include "format/HachaHeader.h"
#include "format/HachaSetReader.h"
#include "format/NameSafety.h"
#include "format/OwnSetReader.h"
#include "format/PieceNames.h"
#include "format/SetFormat.h"
#include "format/SetNames.h"
#include "join/JoinTexts.h"
#include "state/Refusal.h"

namespace zelko {
namespace {

// A first piece that no longer describes the chosen set (a header of
// another set): no size fits it, and nothing else can be judged by it.
void judgeWrong(SetDescription& set, std::int64_t shownCount) {
    set.pieces.resize(1);
    set.unlisted = 0;
    set.pieceCount = shownCount;
    PieceState& piece = set.pieces[0];
    piece.expectationKnown = true;
    piece.expectedMin = 1;
    piece.expectedMax = 0;
}

// The Hacha set whose first piece the window showed. A first piece gone
// since is reported as missing, one replaced by another set's as of the
// wrong size: the join names the piece the user must restore.
SetDescription readShownHacha(const std::string& first, const ShownSelection& shown) {
    if (!fileExists(first)) {
        SetDescription set;
        set.kind = SetKind::Hacha;
        set.folder = directoryPart(first);
        set.outputName = shown.outputName;
        set.pieceCount = shown.pieceCount;
        set.pieces.push_back(PieceState{1, first});
        return set;
    }
    const HachaHeader header = HachaSetReader::readHeader(first, OpenMode::ReadOnly);
    SetDescription set = HachaSetReader::describeSet(first, header);
    if (header.pieceCount() != shown.pieceCount || header.dataOffset != shown.dataOffset ||
        header.name != shown.outputName) {
        judgeWrong(set, shown.pieceCount);
    }
    return set;
}

// Reads the set once, as the window showed it or as the chosen name says,
// with its recovery data.
SetWithRecovery readSet(const JoinParams& params) {
    const std::string& chosen = params.chosenPiece;
    if (!params.shown) {
        return readWithRecovery(
            [&](const std::vector<std::string>& absent) {
                return formatFor(chosen).describeWith(chosen, absent);
            },
            params.poll);
    }
    const ShownSelection& shown = *params.shown;
    switch (shown.kind) {
        case SetKind::Own: {
            // Read from the name alone: a chosen piece deleted since is
            // then named as the missing one.
            const auto parts = readOwnPieceName(namePart(chosen));
            if (!parts) {
                throw Refusal(_(join_texts::kNotOwn));
            }
            return readWithRecovery(
                [&](const std::vector<std::string>&) {
                    return OwnSetReader::describeSet(directoryPart(chosen), parts->stem,
                                                     parts->count);
                },
                params.poll);
        }
        case SetKind::Hacha:
            // Any piece was chosen; the set is read from its first.
            return {readShownHacha(HachaSetReader::firstPieceFor(chosen), shown), {}, {}};
        case SetKind::Numbered:
        case SetKind::Letters:
            break;
    }
    SetWithRecovery read = readWithRecovery(
        [&](const std::vector<std::string>& absent) {
            return formatOf(shown.kind).describeWith(chosen, absent);
        },
        params.poll);
    const SetDescription& set = read.set;
    // Pieces that came or went, or a .crc that names the set otherwise:
    // the panel shows another set than the one that would be joined.
    if (set.pieceCount != shown.pieceCount ||
        (!set.outputName.empty() && set.outputName != shown.outputName)) {
        throw Refusal(_(join_texts::kSetChanged));
    }
    return read;
}

// A short piece followed only by full ones that are all older than it and
// every piece before it: the end of the set, with an earlier split's
// pieces left past it. The first of those, or empty.
std::optional<std::string> olderPastTheEnd(const SetDescription& set, const PieceState& shortOne) {
    const auto at = static_cast<std::size_t>(shortOne.number - 1);
    if (!shortOne.present || shortOne.size >= shortOne.expectedMin || at + 1 >= set.pieces.size() ||
        set.unlisted > 0) {
        return std::nullopt;
    }
    std::int64_t oldestOfTheSet = INT64_MAX;
    std::int64_t newestPastIt = INT64_MIN;
    for (std::size_t i = 0; i < set.pieces.size(); ++i) {
        const PieceState& piece = set.pieces[i];
        const auto stamp = stampAt(piece.path);
        if (!stamp || (i > at && (!piece.present || piece.size != shortOne.expectedMin))) {
            return std::nullopt;
        }
        if (i <= at) {
            oldestOfTheSet = std::min(oldestOfTheSet, stamp->modifiedNs);
        } else {
            newestPastIt = std::max(newestPastIt, stamp->modifiedNs);
        }
    }
    if (newestPastIt < oldestOfTheSet) {
        return set.pieces[at + 1].path;
    }
    return std::nullopt;
}

// Refusal for the first piece that is missing or of the wrong size, in
// order (unless they are to be rebuilt), and for pieces past a stated end.
void checkWhole(const SetDescription& set, bool rebuilding) {
    if (set.pieces.empty()) {
        throw Refusal(set.kind == SetKind::Hacha ? _(join_texts::kNotHacha)
                                                 : _(join_texts::kNotOwn));
    }
    if (const PieceState* piece = rebuilding ? nullptr : set.firstProblem()) {
        // A piece on its way is no damaged one, and one cut short is
        // incomplete: only what is wrong otherwise is to be restored.
        if (const auto partial = partialDownloadOf(piece->path);
            partial && (!piece->present || piece->size < piece->expectedMin)) {
            throw Refusal(join_texts::stillDownloading(piece->number, piece->path, *partial),
                          _(join_texts::kWaitForDownload));
        }
        if (!piece->present) {
            throw Refusal(join_texts::missingPiece(piece->number, piece->path),
                          _(join_texts::kRestore));
        }
        if (const auto older = olderPastTheEnd(set, *piece)) {
            throw Refusal(join_texts::olderPiecePastTheEnd(*older, piece->number),
                          _(join_texts::kMoveOlderPieces));
        }
        if (piece->expectationKnown && piece->expectedMin == piece->expectedMax &&
            piece->size < piece->expectedMin) {
            throw Refusal(join_texts::incompletePiece(piece->number, piece->path, piece->size,
                                                      piece->expectedMin),
                          _(join_texts::kCopyAgain));
        }
        throw Refusal(join_texts::wrongSize(piece->number, piece->path), _(join_texts::kRestore));
    }
    if (!rebuilding && !set.complete()) {
        // Only a long tail past a missing piece goes unlisted, and that
        // piece was named above; a count the listing does not reach is the
        // same case.
        const auto next = static_cast<std::int64_t>(set.pieces.size()) + 1;
        throw Refusal(join_texts::missingPiece(next, set.folder), _(join_texts::kRestore));
    }
}

// Each sentence about interrupted runs that was not said yet, added to the
// plan's notices and told as it comes.
void tellOnce(std::vector<std::string>& notices, const JoinParams& params,
              const std::vector<std::string>& sentences) {
    for (const std::string& sentence : sentences) {
        if (std::find(notices.begin(), notices.end(), sentence) != notices.end()) {
            continue;
        }
        notices.push_back(sentence);
        if (params.notice) {
            params.notice(sentence);
        }
    }
}

}  // namespace

std::optional<JoinPlan> JoinPlan::make(const JoinParams& params, JoinQuestions& questions) {
    JoinPlan plan;
    plan.deletePieces_ = params.deletePieces;
    plan.openMode_ = params.openMode;

    // 0. What a killed run left, finished or undone first.
    tellOnce(plan.notices_, params,
             SetGuard::recoverInterrupted(params.chosenPiece, isNameOfSet, params.waiting));

    // 1. The set, read once; a record of it that was not trusted is named.
    SetWithRecovery read = readSet(params);
    plan.set_ = std::move(read.set);
    plan.recovery_ = std::move(read.recovery);
    plan.unusedPar2_ = read.unused;
    plan.original_ = read.original;
    const SetDescription& set = plan.set_;
    tellOnce(plan.notices_, params,
             SetGuard::describeInterrupted(params.chosenPiece, splitStemOf(set), isNameOfSet));
    tellOnce(plan.notices_, params, set.notes);
    tellOnce(plan.notices_, params, read.notes);
    for (const PieceState& piece : set.pieces) {
        plan.stamps_.push_back(stampAt(piece.path));
    }

    // 2. The output's name.
    std::string name = params.outputName;
    NameOrigin origin = name.empty() ? NameOrigin::Set : NameOrigin::User;
    if (name.empty()) {
        name = set.outputName;
    }
    if (name.empty() && params.shown) {
        // Asked when the piece was chosen (split's bare "x" prefix).
        name = params.shown->outputName;
        origin = NameOrigin::User;
    }
    if (name.empty() && !set.pieces.empty()) {
        const std::optional<std::string> given = questions.outputName();
        if (!given) {
            return std::nullopt;
        }
        name = *given;
        origin = NameOrigin::User;
    }
    if (!set.pieces.empty()) {
        // Whatever gives the name, the pieces' own names included: it may
        // not show as another.
        if (const auto why = unsafeNameReason(name, origin)) {
            throw Refusal(*why);
        }
        // A name that only the pieces' own names give was a file's name on
        // this disk: its bytes are kept, whatever their encoding.
        const bool fromPieceNames =
            origin == NameOrigin::Set && !set.crcFile && set.kind != SetKind::Hacha;
        if ((fromPieceNames ? plainFileBytes(name) : plainFileName(name)).empty()) {
            throw Refusal(_(join_texts::kBadOutputName));
        }
        if (name.size() > kMaxNameLength) {
            throw Refusal(join_texts::outputNameTooLong(name, kMaxNameLength));
        }
    }
    plan.name_ = name;
    if (plan.set_.outputName.empty()) {
        // A checksum file is looked for under the name the user gave.
        plan.set_.outputName = name;
    }
    plan.folder_ = Folder(params.outputDir.empty() ? set.folder : params.outputDir);

    // 3. The checksum file, looked for once: a list that names pieces 1 ..
    //    N and no more states where the set ends (files past it are left
    //    out, named); a list named after the set that names every piece says
    //    where the set begins and ends, and one that names a file that is
    //    not there names a missing piece.
    if (!plan.findChecksums(params, questions)) {
        return std::nullopt;
    }
    plan.endAtTheList(params);
    for (const std::string& stray : set.strays) {
        tellOnce(plan.notices_, params,
                 {set_texts::strayLeftOut(stray, set.endStatedBy(), set.pieceCount)});
    }
    plan.set_.strays.clear();
    // 4. The set whole, before anything else is judged by it; with recovery
    //    data, what is lacking is to be rebuilt, if the data can.
    plan.needsRepair_ = plan.recovery_ && set.firstProblem() != nullptr;
    if (plan.needsRepair_) {
        checkRebuildable(set, *plan.recovery_);
    }
    checkWhole(set, plan.needsRepair_);
    if (const auto absent = listedButAbsent(set, plan.sums_)) {
        throw Refusal(join_texts::listedButMissing(plan.sums_->path, *absent),
                      _(join_texts::kRestore));
    }
    const bool settled = listSettlesTheSet(set, plan.sums_);

    // 5. What the names leave open, asked.
    if (set.sizesUnequal &&
        !questions.confirm({JoinQuestion::Kind::UnequalSizes, join_texts::unequalSizes(set),
                            _(join_texts::kAskUnequalSizes)})) {
        return std::nullopt;
    }
    if (set.startUncertain && !settled) {
        const PieceState& first = set.pieces.front();
        if (!questions.confirm({JoinQuestion::Kind::UncertainEnd,
                                join_texts::uncertainStart(first.path),
                                _(join_texts::kUncertainEndQuestion)})) {
            return std::nullopt;
        }
    }
    if (set.endUncertain() && !settled) {
        const PieceState& last = set.pieces.back();
        if (!questions.confirm({JoinQuestion::Kind::UncertainEnd,
                                join_texts::uncertainEnd(last.number, last.path),
                                _(join_texts::kUncertainEndQuestion)})) {
            return std::nullopt;
        }
    }
    return plan;
}

bool JoinPlan::findChecksums(const JoinParams& params, JoinQuestions& questions) {
    if (params.skipChecksums) {
        checksMode_ = Verification::Mode::Skipped;
    } else {
        try {
            std::string passedOver;
            ChecksumSearch found = searchChecksums(set_, recovery_.get(), unusedPar2_, &passedOver,
                                                   original_ ? &*original_ : nullptr);
            if (!passedOver.empty()) {
                tellOnce(notices_, params, {passedOver});
            }
            tellOnce(notices_, params, found.notes);
            sums_ = std::move(found.sums);
            otherLists_ = std::move(found.otherLists);
            checksMode_ = sums_                 ? Verification::Mode::Checked
                          : otherLists_.empty() ? Verification::Mode::NoFile
                                                : Verification::Mode::OtherFiles;
        } catch (const BadChecksumFile& bad) {
            if (!questions.confirm({JoinQuestion::Kind::UnusableChecksums, bad.what(),
                                    _(join_texts::kAskJoinUnchecked)})) {
                return false;
            }
            checksMode_ = Verification::Mode::Unusable;
            unusableFile_ = bad.path();
        }
    }
    return true;
}

void JoinPlan::endAtTheList(const JoinParams& params) {
    // Recovery data that describes every piece is the other witness:
    // neither is followed over the other then.
    if (!sums_ || recovery_) {
        return;
    }
    const std::size_t before = set_.pieces.size();
    tellOnce(notices_, params, endAtTheListsEnd(set_, *sums_));
    if (set_.pieces.size() < before) {
        stamps_.resize(set_.pieces.size());
    }
}

void JoinPlan::setOutputFolder(const std::string& folder) {
    folder_ = Folder(folder.empty() ? set_.folder : folder);
    mayReplace_ = false;
}

ExistingName JoinPlan::checkOutput() const {
    const std::string path = output();
    // The output may be no file of the set: writing it would destroy that
    // file, and deleting the pieces afterwards could take the output along.
    const std::optional<FileIdentity> outputId = fileIdentity(path);
    for (const std::string& file : setFiles()) {
        if (file == path || (outputId && fileIdentity(file) == outputId)) {
            throw Refusal(join_texts::outputIsPartOfSet(path, file));
        }
    }
    // Kept as cp and a shell redirection would keep them: a write-protected
    // file, a device, a FIFO, a folder.
    const ExistingName existing = inspectExistingName(path);
    if (existing.obstacle != 0) {
        throw Refusal(join_texts::outputKept(path, existing.obstacle == EACCES
                                                       ? _(join_texts::kWriteProtected)
                                                       : IoError::reason(existing.obstacle)));
    }
    StagedFiles::checkFolder(folder_.path());
    return existing;
}

bool JoinPlan::settleOutput(JoinQuestions& questions) {
    mayReplace_ = false;
    const ExistingName existing = checkOutput();
    if (existing.exists &&
        !questions.confirm({JoinQuestion::Kind::ReplaceOutput, join_texts::outputExists(output()),
                            _(join_texts::kAskReplace)})) {
        return false;
    }
    mayReplace_ = existing.exists;
    return true;
}

Verification verificationWith(const std::optional<SetChecksums>& sums, std::int64_t pieces,
                              const std::vector<std::string>& otherLists) {
    Verification v;
    v.pieces = pieces;
    if (!sums && !otherLists.empty()) {
        v.mode = Verification::Mode::OtherFiles;
        v.otherLists = otherLists;
    }
    if (sums) {
        v.mode = Verification::Mode::Checked;
        v.file = sums->path;
        v.kind = sums->kind;
        v.piecesListed = sums->piecesListed();
        v.whole = !sums->wholeHex.empty();
    }
    return v;
}

Verification JoinPlan::verification() const {
    Verification v =
        verificationWith(sums_, static_cast<std::int64_t>(set_.pieces.size()), otherLists_);
    v.mode = checksMode_;
    if (checksMode_ == Verification::Mode::Unusable) {
        v.file = unusableFile_;
    }
    return v;
}

std::vector<std::string> JoinPlan::setFiles() const {
    std::vector<std::string> files;
    for (const PieceState& piece : set_.pieces) {
        files.push_back(piece.path);
    }
    for (const auto* extra : {&set_.crcFile, &set_.infoFile}) {
        if (*extra) {
            files.push_back(**extra);
        }
    }
    if (sums_) {
        files.push_back(sums_->path);
    } else if (!unusableFile_.empty()) {
        files.push_back(unusableFile_);
    }
    if (recovery_) {
        files.insert(files.end(), recovery_->files.begin(), recovery_->files.end());
    }
    return files;
}

bool JoinPlan::piecesUnchanged() const {
    for (std::size_t i = 0; i < set_.pieces.size() && i < stamps_.size(); ++i) {
        const std::optional<FileStamp> now = stampAt(set_.pieces[i].path);
        const std::optional<FileStamp>& then = stamps_[i];
        if (now.has_value() != then.has_value() ||
            (now && (now->device != then->device || now->inode != then->inode ||
                     now->size != then->size || now->modifiedNs != then->modifiedNs))) {
            return false;
        }
    }
    return true;
}

}  // namespace zelko
