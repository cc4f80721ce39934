#include "split/SplitEngine.h"

#include "fileio/File.h"
#include "fileio/FileDigest.h"
#include "fileio/FileSystem.h"
#include "fileio/PathParts.h"
#include "fileio/RangeCopier.h"
#include "fileio/StagedFiles.h"
#include "format/ChecksumFile.h"
#include "format/OwnPieceName.h"
#include "split/SplitTexts.h"
#include "state/Refusal.h"

namespace zelko {
std::int64_t SplitEngine::piecesFor(std::int64_t size, std::int64_t pieceSize) {
    if (pieceSize <= 0) {
        return 0;
    }
    return size / pieceSize + (size % pieceSize != 0 ? 1 : 0);
}

void SplitEngine::check(const SplitRequest& request) {
    if (request.pieceSize <= 0) {
        throw Refusal(split_texts::kNoPartSize);
    }
    if (request.expectedSize <= 0) {
        throw Refusal(split_texts::emptySource(request.sourcePath));
    }
    std::int64_t needed = piecesFor(request.expectedSize, request.pieceSize);
    if (needed > kMaxPieces) {
        throw Refusal(split_texts::tooManyPieces(needed, kMaxPieces));
    }
    if (request.pieceCount != needed) {
        throw Refusal(split_texts::countMismatch(request.pieceCount, needed));
    }
    // The last piece has the longest name; refuse before anything is written
    // rather than fail on the first piece.
    const std::string stem =
        request.baseName.empty() ? namePart(request.sourcePath) : request.baseName;
    const std::string longest = ownPieceName(stem, request.pieceCount, request.pieceCount);
    if (longest.size() > kMaxNameLength) {
        throw Refusal(split_texts::nameTooLong(longest, longest.size(), kMaxNameLength));
    }
}

std::vector<std::string> SplitEngine::run(const SplitRequest& request,
                                          const ProgressCallback& progress) {
    check(request);
    const std::int64_t count = request.pieceCount;
    const std::int64_t pieceSize = request.pieceSize;
    const std::int64_t total = request.expectedSize;

    auto report = [&](const std::string& caption, std::int64_t done, std::int64_t piece) {
        if (progress) {
            progress(ProgressStep{caption, done, total, piece, count});
        }
    };

    const std::string sourcePath = absolutePath(request.sourcePath);
    File source = File::openExisting(sourcePath, request.openMode);
    if (std::int64_t now = source.size(); now != total) {
        throw Refusal(split_texts::sizeChanged(request.sourcePath, total, now));
    }

    std::string folder = request.outputDir.empty() ? directoryPart(sourcePath) : request.outputDir;
    std::string stem = request.baseName.empty() ? namePart(sourcePath) : request.baseName;

    // A piece name may lead back to the source (a link made by hand, or an
    // output folder that is the source's own under another name).
    const auto sourceId = fileIdentity(sourcePath);
    for (std::int64_t i = 1; i <= count; ++i) {
        const std::string path = folder + ownPieceName(stem, i, count);
        if (sourceId && fileIdentity(path) == sourceId) {
            throw Refusal(split_texts::wouldOverwriteSource(request.sourcePath, path));
        }
    }

    // Names that can never be taken stop the command before any long copy.
    StagedFiles::checkFolder(folder);
    for (std::int64_t i = 1; i <= count; ++i) {
        report(split_texts::kCreating, 0, i);
        StagedFiles::checkName(folder + ownPieceName(stem, i, count));
    }

    // Every piece is written under a hidden name and takes its own only
    // once all are complete: a failed or cancelled split leaves an older set
    // as it was, and one that is killed leaves no piece under a set's name.
    StagedFiles staged(folder);
    RangeCopier copier;
    std::string checksums;
    std::int64_t done = 0;
    for (std::int64_t i = 1; i <= count; ++i) {
        const std::int64_t offset = (i - 1) * pieceSize;
        const std::int64_t length = i < count ? pieceSize : total - offset;
        report(split_texts::kReading, done, i);
        report(split_texts::writing(i), done, i);
        File piece = staged.create(folder + ownPieceName(stem, i, count));
        auto onStep = [&](std::int64_t moved) {
            done += moved;
            report(split_texts::writing(i), done, i);
        };
        if (request.writeChecksumFile) {
            // The hash needs the bytes here: one read feeds it and the piece.
            Digest digest(DigestKind::Sha256);
            copyDigesting(source, offset, length, piece, digest, onStep);
            checksums += sha256sumLine(digest.finishHex(), ownPieceName(stem, i, count));
        } else {
            copier.copy(source, offset, length, piece, onStep);
        }
        // A reader checks every piece's size against the first but cannot
        // check the last one's: it must be on disk before it has its name.
        if (i == count) {
            piece.sync();
        }
        piece.close();
    }
    source.close();
    std::vector<std::string> pieces = staged.finalPaths();
    if (request.writeChecksumFile) {
        // Staged like the pieces and named after the last of them: a split
        // that fails leaves no checksum file.
        File list = staged.create(folder + stem + ".sha256");
        list.writeExact(checksums.data(), static_cast<std::int64_t>(checksums.size()));
        list.sync();
        list.close();
    }
    staged.commit();
    return pieces;
}

}  // namespace zelko
