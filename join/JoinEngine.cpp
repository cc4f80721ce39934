#include "join/JoinEngine.h"

#include <cerrno>

#include "fileio/File.h"
#include "fileio/FileDigest.h"
#include "fileio/FileSystem.h"
#include "fileio/IoError.h"
#include "fileio/PathParts.h"
#include "fileio/RangeCopier.h"
#include "fileio/StagedFiles.h"
#include "format/HachaHeader.h"
#include "format/HachaSetReader.h"
#include "format/OwnSetReader.h"
#include "format/SetChecksums.h"
#include "join/JoinTexts.h"
#include "join/SetVerifier.h"
#include "state/Refusal.h"

namespace zelko {
namespace {

Refusal wrongSize(const PieceState& piece) {
    return Refusal(join_texts::wrongSize(piece.number, piece.path), join_texts::kRestore);
}

// A first piece that no longer describes the chosen set (unreadable, or a
// header of another set): no size fits it, and nothing else can be judged by
// it.
void judgeWrong(PieceState& piece) {
    piece.expectationKnown = true;
    piece.expectedMin = 1;
    piece.expectedMax = 0;
}

// A request with no pieces comes from a selection that was refused.
void refuseEmpty(const JoinRequest& request) {
    if (request.pieceCount < 1 &&
        (request.kind == SetKind::Own || request.kind == SetKind::Hacha)) {
        throw Refusal(request.kind == SetKind::Hacha ? join_texts::kNotHacha : join_texts::kNotOwn);
    }
}

SetDescription describeHacha(const JoinRequest& request) {
    const std::string first = request.chosenPiece.empty()
                                  ? request.piecesDir + request.originalName + ".0"
                                  : request.chosenPiece;
    if (!fileExists(first)) {
        SetDescription set;
        set.kind = SetKind::Hacha;
        set.folder = request.piecesDir;
        set.outputName = request.originalName;
        set.pieceCount = request.pieceCount;
        set.pieces.push_back(PieceState{1, first});
        return set;
    }
    const HachaHeader header = HachaSetReader::readHeader(first, request.openMode);
    SetDescription set = HachaSetReader::describeSet(first, header);
    if (header.pieceCount() != request.pieceCount || header.dataOffset != request.dataOffset) {
        // The first piece was replaced since it was chosen.
        set.pieces.resize(1);
        set.unlisted = 0;
        set.pieceCount = request.pieceCount;
        judgeWrong(set.pieces[0]);
    }
    return set;
}

// Removes the temporary output unless the join got to the end.
class TemporaryOutput {
public:
    explicit TemporaryOutput(std::string path) : path_(std::move(path)) {}
    ~TemporaryOutput() {
        if (!path_.empty()) {
            removeFile(path_);
        }
    }
    void keep() { path_.clear(); }

private:
    std::string path_;
};

}  // namespace

std::string JoinEngine::outputPath(const JoinRequest& request) {
    const std::string folder = request.outputDir.empty() ? request.piecesDir : request.outputDir;
    return folder + request.originalName;
}

SetDescription JoinEngine::describe(const JoinRequest& request) {
    switch (request.kind) {
        case SetKind::Own:
            return OwnSetReader::describeSet(request.piecesDir, request.originalName,
                                             request.pieceCount);
        case SetKind::Hacha:
            return describeHacha(request);
        case SetKind::Numbered:
        case SetKind::Letters:
            break;
    }
    SetDescription set = formatOf(request.kind).describe(request.chosenPiece);
    if (!request.originalName.empty()) {
        set.outputName = request.originalName;
    }
    return set;
}

bool JoinEngine::Survey::complete() const {
    if (unlisted != 0 || pieces.empty()) {
        return false;
    }
    for (const auto& piece : pieces) {
        if (!piece.sizeOk()) {
            return false;
        }
    }
    return true;
}

JoinEngine::Survey JoinEngine::survey(const JoinRequest& request) {
    SetDescription set;
    try {
        set = describe(request);
    } catch (const std::exception&) {
        // A first piece that is unreadable or no longer a header: reported
        // as a piece of the wrong size.
        set.pieces.push_back(PieceState{1, request.piecesDir + request.originalName + ".0"});
        set.pieces[0].present = true;
        judgeWrong(set.pieces[0]);
    }
    return Survey{std::move(set.pieces), set.unlisted};
}

void JoinEngine::check(const SetDescription& set, bool acceptUncertainEnd) {
    if (set.pieces.empty()) {
        throw Refusal(set.kind == SetKind::Hacha ? join_texts::kNotHacha : join_texts::kNotOwn);
    }
    if (const PieceState* piece = set.firstProblem()) {
        if (!piece->present) {
            throw Refusal(join_texts::missingPiece(piece->number, piece->path),
                          join_texts::kRestore);
        }
        throw wrongSize(*piece);
    }
    if (!set.complete()) {
        // Only a long tail past a missing piece goes unlisted, and that
        // piece was named above; a count the listing does not reach is the
        // same case.
        const auto next = static_cast<std::int64_t>(set.pieces.size()) + 1;
        throw Refusal(join_texts::missingPiece(next, set.folder), join_texts::kRestore);
    }
    if (!set.strays.empty()) {
        throw Refusal(
            join_texts::extraPiece(set.strays.front(), set.crcFile.value_or(""), set.pieceCount),
            join_texts::kRestore);
    }
    if (set.endUncertain() && !acceptUncertainEnd) {
        throw Refusal(join_texts::uncertainEnd(set.pieces.back().number, set.pieces.back().path),
                      join_texts::kUncertainEndFollowUp);
    }
}

std::vector<PieceState> JoinEngine::check(const JoinRequest& request) {
    refuseEmpty(request);
    SetDescription set = describe(request);
    check(set, request.acceptUncertainEnd);
    return std::move(set.pieces);
}

JoinResult JoinEngine::run(const JoinRequest& request, bool deletePieces,
                           const ProgressCallback& progress) {
    refuseEmpty(request);
    JoinOptions options;
    options.outputDir = request.outputDir;
    options.outputName = request.originalName;
    options.deletePieces = deletePieces;
    options.acceptUncertainEnd = request.acceptUncertainEnd;
    options.openMode = request.openMode;
    options.skipChecksums = request.skipChecksums;
    return run(describe(request), options, progress);
}

JoinResult JoinEngine::run(const SetDescription& set, const JoinOptions& options,
                           const ProgressCallback& progress) {
    const std::string name = options.outputName.empty() ? set.outputName : options.outputName;
    if (name.empty() && !set.pieces.empty()) {
        throw Refusal(join_texts::kNoOutputName);
    }
    check(set, options.acceptUncertainEnd);
    const std::vector<PieceState>& pieces = set.pieces;

    std::string output = (options.outputDir.empty() ? set.folder : options.outputDir) + name;
    const std::string folder = directoryPart(output);
    if (const auto outputId = fileIdentity(output)) {
        for (const auto& piece : pieces) {
            if (fileIdentity(piece.path) == outputId) {
                throw Refusal(join_texts::wouldOverwritePiece(output, piece.path));
            }
        }
    }
    // Kept as cp and a shell redirection would keep them: a write-protected
    // file, a device, a FIFO.
    const ExistingName existing = inspectExistingName(output);
    if (existing.obstacle != 0) {
        throw Refusal(join_texts::outputKept(output, existing.obstacle == EACCES
                                                         ? join_texts::kWriteProtected
                                                         : IoError::reason(existing.obstacle)));
    }
    StagedFiles::checkFolder(folder);
    const std::optional<SetChecksums> sums =
        options.skipChecksums ? std::nullopt : findSetChecksums(set);
    // Listed pieces are hashed on the other cores while the ones already
    // found good are copied: hashing is bound by the processor and the
    // durable write by the disk. A piece is copied only once it is checked;
    // a damaged one stops the join and the temporary output goes.
    std::optional<SetVerifier> verifier;
    if (sums && sums->piecesListed() > 0) {
        verifier.emplace(set, *sums, options.openMode, true);
    }
    const std::int64_t total = set.dataSize() + (verifier ? verifier->listedBytes() : 0);
    std::int64_t done = 0;
    const auto count = static_cast<std::int64_t>(pieces.size());
    auto report = [&](const std::string& caption, std::int64_t piece) {
        if (progress) {
            const std::int64_t hashed = verifier ? verifier->hashedBytes() : 0;
            progress(ProgressStep{caption, done + hashed, total, piece, count});
        }
    };
    // The original's hash needs the bytes in this process: they are read
    // into a buffer, hashed and written from it, in one pass.
    std::optional<Digest> whole;
    if (sums && !sums->wholeHex.empty()) {
        whole.emplace(sums->kind);
    }
    if (set.kind == SetKind::Own) {
        report(join_texts::kOpening, 0);
    }
    File temporary = File::createTemporaryIn(folder, output);
    if (existing.regular) {
        temporary.setPermissions(existing.permissions);
    }
    TemporaryOutput cleanup(temporary.path());
    RangeCopier copier;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const PieceState& expected = pieces[i];
        if (verifier) {
            const auto verdict = verifier->verdict(
                i, [&] { report(join_texts::checking(expected.number), expected.number); });
            if (verdict == SetVerifier::Verdict::Damaged) {
                throw Refusal(join_texts::damagedPiece(expected.number, expected.path),
                              join_texts::kRestore);
            }
        }
        report(join_texts::reading(expected.number), expected.number);
        File piece = File::openExisting(expected.path, options.openMode);
        // A piece that changed since the check would give a wrong file.
        if (piece.size() != expected.size) {
            throw wrongSize(expected);
        }
        report(join_texts::writing(expected.number), expected.number);
        auto onStep = [&](std::int64_t moved) {
            done += moved;
            report(join_texts::writing(expected.number), expected.number);
        };
        const std::int64_t length = expected.size - expected.dataOffset;
        if (whole) {
            copyDigesting(piece, expected.dataOffset, length, temporary, *whole, onStep);
        } else {
            copier.copy(piece, expected.dataOffset, length, temporary, onStep);
        }
        piece.close();
        // The disk writes this piece while the next ones are read (and
        // hashed): the sync at the end then has little left to wait for.
        temporary.startWriteback();
    }
    if (whole && whole->finishHex() != sums->wholeHex) {
        throw Refusal(join_texts::joinedMismatch(sums->path), join_texts::kRestore);
    }
    temporary.sync();
    temporary.close();
    renameFile(temporary.path(), output);
    cleanup.keep();
    syncDirectory(folder);

    JoinResult result{output, {}};
    auto remove = [&](const std::string& path) {
        if (!removeFile(path)) {
            result.undeleted.push_back({path, errno});
        }
    };
    if (options.deletePieces) {
        for (const auto& piece : pieces) {
            remove(piece.path);
        }
        if (set.crcFile) {
            remove(*set.crcFile);
        }
    }
    return result;
}

}  // namespace zelko
