#include "join/JoinEngine.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "fileio/File.h"
#include "fileio/FileSystem.h"
#include "fileio/IoError.h"
#include "fileio/PathParts.h"
#include "fileio/RangeCopier.h"
#include "join/HachaHeader.h"
#include "join/HachaSetReader.h"
#include "join/JoinTexts.h"
#include "split/OwnPieceName.h"
#include "state/Refusal.h"

namespace zelko {
namespace {

constexpr std::int64_t kAnySize = std::numeric_limits<std::int64_t>::max();

std::string piecePath(const JoinRequest& request, std::int64_t number) {
    const std::string base = request.piecesDir + request.originalName;
    if (request.kind == SetKind::Own) {
        return base + ownPieceName("", number, request.pieceCount);
    }
    return base + "." + std::to_string(number - 1);
}

// The sizes the pieces of a set must have. Own sets take them from the
// first piece; Hacha sets from the header of theirs.
class Expectations {
public:
    Expectations(const JoinRequest& request, std::optional<std::int64_t> firstSize,
                 std::optional<HachaHeader> header)
        : request_(request), firstSize_(firstSize), header_(std::move(header)) {}

    void apply(PieceState& piece) const {
        const std::int64_t n = request_.pieceCount;
        const std::int64_t i = piece.number;
        if (request_.kind == SetKind::Own) {
            if (i == 1) {
                expect(piece, 1, kAnySize);
            } else if (firstSize_ && *firstSize_ > 0) {
                expect(piece, i < n ? *firstSize_ : 1, *firstSize_);
            }
            return;
        }
        if (!header_) {
            // No usable header: the first piece is wrong and nothing else
            // can be judged.
            if (i == 1) {
                expect(piece, 1, 0);
            }
            return;
        }
        const std::int64_t p = header_->pieceSize;
        const std::int64_t total = header_->totalSize;
        if (i == 1) {
            piece.dataOffset = header_->dataOffset;
            const std::int64_t size = header_->dataOffset + std::min(p, total);
            expect(piece, size, size);
        } else if (i < n) {
            expect(piece, p, p);
        } else {
            const std::int64_t rest = total - (n - 1) * p;
            expect(piece, rest, rest);
        }
    }

private:
    static void expect(PieceState& piece, std::int64_t min, std::int64_t max) {
        piece.expectationKnown = true;
        piece.expectedMin = min;
        piece.expectedMax = max;
    }

    const JoinRequest& request_;
    std::optional<std::int64_t> firstSize_;
    std::optional<HachaHeader> header_;
};

// The header of a Hacha set's first piece, if it still describes the set
// that was chosen.
std::optional<HachaHeader> matchingHeader(const JoinRequest& request, const std::string& first) {
    HachaHeader header = HachaSetReader::readHeader(first, request.openMode);
    if (header.pieceCount() != request.pieceCount || header.dataOffset != request.dataOffset) {
        return std::nullopt;
    }
    return header;
}

Refusal wrongSize(const PieceState& piece) {
    return Refusal(join_texts::wrongSize(piece.number, piece.path), join_texts::kRestore);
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

bool JoinEngine::Survey::complete() const {
    return unlisted == 0 && !pieces.empty() &&
           std::all_of(pieces.begin(), pieces.end(),
                       [](const PieceState& piece) { return piece.sizeOk(); });
}

JoinEngine::Survey JoinEngine::survey(const JoinRequest& request) {
    Survey result;
    std::vector<PieceState>& pieces = result.pieces;
    bool missing = false;
    for (std::int64_t i = 1; i <= request.pieceCount; ++i) {
        if (missing && request.pieceCount - i + 1 > kSurveyTail) {
            result.unlisted = request.pieceCount - i + 1;
            break;
        }
        PieceState piece;
        piece.number = i;
        piece.path = piecePath(request, i);
        if (auto size = fileSize(piece.path)) {
            piece.present = true;
            piece.size = *size;
        }
        missing = missing || !piece.present;
        pieces.push_back(std::move(piece));
    }
    std::optional<std::int64_t> firstSize;
    std::optional<HachaHeader> header;
    if (!pieces.empty() && pieces[0].present) {
        firstSize = pieces[0].size;
        if (request.kind == SetKind::Hacha) {
            try {
                header = matchingHeader(request, pieces[0].path);
            } catch (const std::exception&) {
                // Unreadable or no longer a header: reported as a wrong size.
            }
        }
    }
    const Expectations expectations(request, firstSize, header);
    for (auto& piece : pieces) {
        expectations.apply(piece);
    }
    return result;
}

std::vector<PieceState> JoinEngine::check(const JoinRequest& request) {
    if (request.pieceCount < 1) {
        throw Refusal(request.kind == SetKind::Own ? join_texts::kNotOwn : join_texts::kNotHacha);
    }
    if (request.kind == SetKind::Own) {
        for (std::int64_t i = 1; i <= request.pieceCount; ++i) {
            const std::string path = piecePath(request, i);
            if (!fileExists(path)) {
                throw Refusal(join_texts::missingPiece(i, path), join_texts::kRestore);
            }
        }
    }
    // Pieces are opened one at a time, in order: the first that cannot be
    // opened is the one reported. A set that claims more pieces than exist
    // stops at the first missing one, whatever its header says.
    std::vector<PieceState> pieces;
    std::optional<Expectations> expectations;
    for (std::int64_t i = 1; i <= request.pieceCount; ++i) {
        PieceState piece;
        piece.number = i;
        piece.path = piecePath(request, i);
        piece.size = File::openExisting(piece.path, request.openMode).size();
        piece.present = true;
        if (i == 1) {
            std::optional<HachaHeader> header;
            if (request.kind == SetKind::Hacha) {
                header = matchingHeader(request, piece.path);
            }
            expectations.emplace(request, piece.size, header);
        }
        expectations->apply(piece);
        if (!piece.sizeOk()) {
            throw wrongSize(piece);
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::string JoinEngine::run(const JoinRequest& request, bool deletePieces,
                            const ProgressCallback& progress) {
    const std::vector<PieceState> pieces = check(request);
    std::int64_t total = 0;
    for (const auto& piece : pieces) {
        total += piece.size - piece.dataOffset;
    }
    std::int64_t done = 0;
    const auto count = static_cast<std::int64_t>(pieces.size());
    auto report = [&](const std::string& caption, std::int64_t piece) {
        if (progress) {
            progress(ProgressStep{caption, done, total, piece, count});
        }
    };

    const std::string output = outputPath(request);
    const std::string folder = directoryPart(output);
    if (const auto outputId = fileIdentity(output)) {
        for (const auto& piece : pieces) {
            if (fileIdentity(piece.path) == outputId) {
                throw Refusal(join_texts::wouldOverwritePiece(output, piece.path));
            }
        }
    }
    if (request.kind == SetKind::Own) {
        report(join_texts::kOpening, 0);
    }
    File temporary = File::createTemporaryIn(folder);
    TemporaryOutput cleanup(temporary.path());
    RangeCopier copier;
    for (const auto& expected : pieces) {
        report(join_texts::reading(expected.number), expected.number);
        File piece = File::openExisting(expected.path, request.openMode);
        // A piece that changed since the check would give a wrong file.
        if (piece.size() != expected.size) {
            throw wrongSize(expected);
        }
        report(join_texts::writing(expected.number), expected.number);
        copier.copy(piece, expected.dataOffset, expected.size - expected.dataOffset, temporary,
                    [&](std::int64_t moved) {
                        done += moved;
                        report(join_texts::writing(expected.number), expected.number);
                    });
        piece.close();
    }
    temporary.sync();
    temporary.close();
    renameFile(temporary.path(), output);
    cleanup.keep();
    syncDirectory(folder);

    if (deletePieces) {
        for (const auto& piece : pieces) {
            removeFile(piece.path);
        }
    }
    return output;
}

}  // namespace zelko
