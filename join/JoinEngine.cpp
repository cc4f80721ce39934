#include "join/JoinEngine.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <tuple>

#include "fileio/File.h"
#include "fileio/FileDigest.h"
#include "fileio/FileSystem.h"
#include "fileio/Folder.h"
#include "fileio/IoError.h"
#include "fileio/PathParts.h"
#include "fileio/RangeCopier.h"
#include "fileio/SetGuard.h"
#include "format/SetNames.h"
#include "join/JoinTexts.h"
#include "join/WrittenPieceChecker.h"
#include "state/Cancelled.h"
#include "state/Refusal.h"

namespace zelko {
namespace {

// Flushed in steps of this size, with a look at a cancel between them.
constexpr std::int64_t kFlushStep = std::int64_t{64} << 20;

// Removes the temporary output unless the join got to the end.
class TemporaryOutput {
public:
    explicit TemporaryOutput(std::string path) : path_(std::move(path)) {}
    ~TemporaryOutput() {
        if (!path_.empty()) {
            removeFile(path_);
        }
    }
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;
    void keep() { path_.clear(); }

private:
    std::string path_;
};

// A piece proved damaged while the recovery data could rebuild it: the
// run starts again, reading every piece against that data first.
struct RepairNeeded {};

// One run of a plan, step by step.
class JoinRun {
public:
    JoinRun(const JoinPlan& plan, const ProgressCallback& progress, bool repairing)
        : plan_(plan), set_(plan.set()), progress_(progress), repairing_(repairing) {}

    void guardOutput();
    void prepareRepair();
    void openTemporary();
    void copy();
    void flushData();
    void verify();
    void commit();
    void deletePieces();

    JoinResult result() { return std::move(result_); }

private:
    void report(const std::string& caption, std::int64_t piece);
    void writeRebuilt(std::size_t i);
    [[noreturn]] void failDamaged(std::size_t i) const {
        const PieceState& piece = set_.pieces[i];
        if (plan_.recovery() && !repair_) {
            throw RepairNeeded{};
        }
        if (repair_ && repair_->rebuilds(i)) {
            throw Refusal(
                join_texts::rebuiltListMismatch(piece.number, piece.path, plan_.sums()->path));
        }
        // A last piece still downloading fails its hash too: not damaged.
        if (const auto partial = partialDownloadOf(piece.path)) {
            throw Refusal(join_texts::stillDownloading(piece.number, piece.path, *partial),
                          _(join_texts::kWaitForDownload));
        }
        throw Refusal(join_texts::damagedPiece(piece.number, piece.path), _(join_texts::kRestore));
    }

    const JoinPlan& plan_;
    // The plan's set; with pieces rebuilt, each of them as it is written.
    SetDescription set_;
    const ProgressCallback& progress_;
    const bool repairing_;
    std::unique_ptr<PieceRepair> repair_;
    std::string output_;
    Folder folder_;
    ExistingName existing_;
    // The pieces' folder: shared with other readers, alone when the output
    // goes beside them under the set's name or the pieces are to go.
    std::optional<SetLock> piecesLock_;
    std::optional<SetGuard> guard_;
    File temporary_;
    std::optional<TemporaryOutput> cleanup_;
    // The original's hash, fed from the buffer that is written.
    std::optional<Digest> whole_;
    std::optional<WrittenPieceChecker> checker_;
    std::int64_t done_ = 0;
    std::int64_t total_ = 0;
    JoinResult result_;
};

void JoinRun::report(const std::string& caption, std::int64_t piece) {
    if (progress_) {
        // The figures are the user's file: its bytes counted once. Where the
        // pieces are also hashed, writing and hashing each take their share
        // of them, so the count reaches the file's size only once both are
        // done.
        std::int64_t done = done_;
        if (checker_ && checker_->listedBytes() > 0) {
            const __int128 work = static_cast<__int128>(done_) + checker_->hashedBytes();
            done = static_cast<std::int64_t>(work * total_ / (total_ + checker_->listedBytes()));
        }
        progress_(ProgressStep{caption, done, total_, piece,
                               static_cast<std::int64_t>(set_.pieces.size())});
    }
}

// 1. The set held against a split that would rewrite it, and checked to be
//    the one the plan read; an existing file is replaced only if the user
//    agreed.
void JoinRun::guardOutput() {
    output_ = plan_.output();
    folder_ = Folder::of(output_);
    const Folder pieces(set_.folder);
    const std::string stem = splitStemOf(set_);
    auto waitIn = [&](const Folder& folder) {
        return [this, folder] { report(guard_texts::waiting(folder.shown()), 0); };
    };
    // Both locks in one order, whichever folder a run joins from and into,
    // so that two joins the other way round never wait for each other.
    // A folder that cannot be told apart from the other could be the same
    // one: two locks on one file would wait for each other for ever.
    // A lock is told by its folder's identity (it locks the folder).
    auto keyOf = [](const Folder& folder) {
        const auto id = fileIdentity(folder.systemPath());
        if (!id) {
            throw IoError(IoError::Op::Open, errno, folder.shown());
        }
        return std::make_tuple(id->device, id->inode);
    };
    const auto piecesKey = keyOf(pieces);
    const auto outputKey = keyOf(folder_);
    const bool oneLock = piecesKey == outputKey;
    const bool piecesFirst = piecesKey <= outputKey;
    const SetLock::Mode mode =
        oneLock || plan_.deletePieces() ? SetLock::Mode::Exclusive : SetLock::Mode::Shared;
    // Pieces in a folder this user may not add files to are read without
    // the lock, unless the output goes there too.
    auto lockPieces = [&] {
        piecesLock_.emplace(pieces.path(), stem, mode, waitIn(pieces),
                            oneLock ? SetLock::Use::Writes : SetLock::Use::ReadsPieces);
    };
    // One run at a time writes this name here, from this check to the
    // rename; the temporary is named in the guard's record, so that a run
    // that is killed leaves nothing the next one does not remove.
    auto guard = [&] {
        guard_.emplace(folder_.path(), namePart(output_), isNameOfSet, waitIn(folder_),
                       oneLock ? &*piecesLock_ : nullptr);
    };
    if (oneLock || piecesFirst) {
        lockPieces();
        guard();
    } else {
        guard();
        lockPieces();
    }
    result_.notices = plan_.notices();
    result_.notices.insert(result_.notices.end(), guard_->recovered().begin(),
                           guard_->recovered().end());
    // A split of the set that ran between the plan's reading and the lock
    // gave its names to other files.
    if (!plan_.piecesUnchanged()) {
        throw Refusal(_(join_texts::kSetChanged));
    }
    // What changed on disk since the plan settled the output is judged
    // again; a plan never settled replaces nothing.
    existing_ = plan_.checkOutput();
    if (existing_.exists && !plan_.mayReplace()) {
        throw Refusal(join_texts::outputExists(output_));
    }
}

// 2. Every piece read against the recovery data, when some are lacking
//    (the plan saw it by their sizes) or one proved damaged.
void JoinRun::prepareRepair() {
    if (!plan_.recovery() || (!plan_.needsRepair() && !repairing_)) {
        return;
    }
    report(_(join_texts::kRebuilding), 0);
    // A list beside the set is the better witness of a whole piece: what
    // it vouches for is not rebuilt.
    const auto verdict = listVerdict(set_, plan_.sums(), *plan_.recovery(), plan_.openMode());
    repair_ = std::make_unique<PieceRepair>(
        plan_.set(), plan_.recovery(), [&] { report(_(join_texts::kRebuilding), 0); }, verdict);
    result_.notices.insert(result_.notices.end(), repair_->notes().begin(), repair_->notes().end());
    repair_->requireRebuildable();
    for (std::size_t i = 0; i < set_.pieces.size(); ++i) {
        if (repair_->rebuilds(i)) {
            PieceState& piece = set_.pieces[i];
            piece.present = true;
            piece.size = plan_.recovery()->lengthOf(i);
        }
    }
}

// 3. A hidden file beside the output, that takes its name at the end.
void JoinRun::openTemporary() {
    const std::optional<SetChecksums>& sums = plan_.sums();
    if (sums && !sums->wholeHex.empty()) {
        whole_.emplace(sums->kind);
    }
    total_ = set_.dataSize();
    if (set_.kind == SetKind::Own) {
        report(_(join_texts::kOpening), 0);
    }
    temporary_ = guard_->createTemporary(output_);
    cleanup_.emplace(temporary_.path());
    if (existing_.regular) {
        temporary_.setPermissions(existing_.permissions);
    }
    if (sums && sums->piecesListed() > 0) {
        checker_.emplace(temporary_, set_, *sums);
    }
}

// A piece written rebuilt where its data goes, and hashed as if copied.
void JoinRun::writeRebuilt(std::size_t i) {
    const PieceState& piece = set_.pieces[i];
    report(join_texts::rebuildingPiece(piece.number), piece.number);
    const std::int64_t at = temporary_.position();
    const std::int64_t length = piece.size - piece.dataOffset;
    repair_->write(i, temporary_, at,
                   [&] { report(join_texts::rebuildingPiece(piece.number), piece.number); });
    temporary_.seek(at + length);
    if (whole_) {
        digestRange(temporary_, at, length, *whole_);
    }
    done_ += length;
    if (checker_) {
        checker_->written(i, at);
        if (const auto bad = checker_->damagedSoFar()) {
            failDamaged(*bad);
        }
    }
    temporary_.startWriteback();
}

// 4. Each piece in turn, checked on what was written while the next goes.
void JoinRun::copy() {
    RangeCopier copier;
    for (std::size_t i = 0; i < set_.pieces.size(); ++i) {
        if (repair_ && repair_->rebuilds(i)) {
            writeRebuilt(i);
            continue;
        }
        const PieceState& expected = set_.pieces[i];
        report(join_texts::reading(expected.number), expected.number);
        File piece = File::openExisting(expected.path, plan_.openMode());
        // A piece that changed since the check would give a wrong file.
        if (piece.size() != expected.size) {
            throw Refusal(join_texts::wrongSize(expected.number, expected.path),
                          _(join_texts::kRestore));
        }
        // Bytes before the data (a Hacha header) are hashed as read here.
        std::string prefix(static_cast<std::size_t>(expected.dataOffset), '\0');
        if (checker_ && expected.dataOffset > 0) {
            piece.readExactAt(prefix.data(), expected.dataOffset, 0);
        }
        report(join_texts::writing(expected.number), expected.number);
        auto onStep = [&](std::int64_t moved) {
            done_ += moved;
            report(join_texts::writing(expected.number), expected.number);
        };
        const std::int64_t at = temporary_.position();
        const std::int64_t length = expected.size - expected.dataOffset;
        if (whole_) {
            copyDigesting(piece, expected.dataOffset, length, temporary_, *whole_, onStep);
        } else {
            copier.copy(piece, expected.dataOffset, length, temporary_, onStep);
        }
        piece.close();
        if (checker_) {
            checker_->written(i, at, std::move(prefix));
            if (const auto bad = checker_->damagedSoFar()) {
                failDamaged(*bad);
            }
        }
        // The disk writes this piece while the next ones are read (and
        // hashed): the flush at the end then has little left to wait for.
        temporary_.startWriteback();
    }
}

// The data goes to the disk while the last pieces are still being hashed:
// the disk and the processor work at once. A damaged piece found meanwhile
// stops the join at the next step.
void JoinRun::flushData() {
    const std::int64_t size = temporary_.position();
    const auto count = static_cast<std::int64_t>(set_.pieces.size());
    report(_(join_texts::kFlushing), count);
    for (std::int64_t at = 0; at < size; at += kFlushStep) {
        temporary_.flushRange(at, kFlushStep);
        report(_(join_texts::kFlushing), count);
        if (checker_) {
            if (const auto bad = checker_->damagedSoFar()) {
                failDamaged(*bad);
            }
        }
    }
}

// 5. Nothing is called joined unless every check passed.
void JoinRun::verify() {
    if (checker_) {
        const auto last = static_cast<std::int64_t>(set_.pieces.size());
        const auto bad = checker_->firstDamaged([&] { report(join_texts::checking(last), last); });
        if (bad) {
            failDamaged(*bad);
        }
    }
    if (whole_ && whole_->finishHex() != plan_.sums()->wholeHex) {
        throw Refusal(join_texts::joinedMismatch(plan_.sums()->path), _(join_texts::kRestore));
    }
}

// 6. On disk first, then the name; a cancel counts until the rename.
void JoinRun::commit() {
    const auto count = static_cast<std::int64_t>(set_.pieces.size());
    temporary_.sync();
    // The last flush can take long on a slow disk: a cancel asked for
    // meanwhile still keeps the output from taking its name.
    report(_(join_texts::kFlushing), count);
    temporary_.close();
    if (plan_.mayReplace()) {
        renameFile(temporary_.path(), output_);
    } else if (!renameIfFree(temporary_.path(), output_)) {
        // Created by someone else since the output was guarded.
        throw Refusal(join_texts::outputExists(output_));
    }
    cleanup_->keep();
    syncDirectory(folder_);
    result_.output = output_;
    result_.pieces = count;
    result_.verification = plan_.verification();
    if (repair_) {
        result_.rebuilt = repair_->rebuilt();
        if (!plan_.sums() || plan_.sums()->path == plan_.recovery()->index) {
            result_.verification.followsRecovery = static_cast<std::int64_t>(std::count_if(
                result_.rebuilt.begin(), result_.rebuilt.end(),
                [](const RebuiltPiece& p) { return p.was == RebuiltPiece::Was::Differs; }));
        }
    }
}

// 7. Only once the output is on disk under its name. A rebuilt piece was
//    gone or damaged: the user asked to delete a set thought whole, and
//    what is left of it (and its recovery files) stays as it was.
void JoinRun::deletePieces() {
    if (!plan_.deletePieces()) {
        return;
    }
    if (!result_.rebuilt.empty()) {
        result_.keptAfterRebuild = true;
        return;
    }
    try {
        report(_(join_texts::kDeleting), static_cast<std::int64_t>(set_.pieces.size()));
    } catch (const Cancelled&) {
        result_.deletionCancelled = true;
        return;
    }
    const std::optional<FileIdentity> outputId = fileIdentity(output_);
    auto remove = [&](const std::string& path) {
        if (outputId && fileIdentity(path) == outputId) {
            return;
        }
        if (!removeFile(path)) {
            result_.undeleted.push_back({path, errno});
        }
    };
    for (const auto& piece : set_.pieces) {
        remove(piece.path);
    }
    if (set_.crcFile) {
        remove(*set_.crcFile);
    }
}

}  // namespace

namespace {

JoinResult runOnce(const JoinPlan& plan, const ProgressCallback& progress, bool repairing) {
    JoinRun run(plan, progress, repairing);
    run.guardOutput();
    run.prepareRepair();
    run.openTemporary();
    run.copy();
    run.flushData();
    run.verify();
    run.commit();
    run.deletePieces();
    return run.result();
}

}  // namespace

JoinResult JoinEngine::run(const JoinPlan& plan, const ProgressCallback& progress) {
    try {
        return runOnce(plan, progress, false);
    } catch (const RepairNeeded&) {
        // The first pass left nothing: its temporary is gone.
        return runOnce(plan, progress, true);
    }
}

}  // namespace zelko
