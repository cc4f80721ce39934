#include "split/SplitEngine.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>

#include "fileio/File.h"
#include "fileio/FileDigest.h"
#include "fileio/FileSystem.h"
#include "fileio/Folder.h"
#include "fileio/IoError.h"
#include "fileio/PathParts.h"
#include "fileio/RangeCopier.h"
#include "fileio/SetGuard.h"
#include "fileio/StagedFiles.h"
#include "fileio/Workers.h"
#include "format/ChecksumFile.h"
#include "format/CrcFile.h"
#include "format/SetNames.h"
#include "split/SplitPlan.h"
#include "split/SplitTexts.h"
#include "state/Refusal.h"

namespace zelko {

namespace {

// Where the pieces go.
struct Destination {
    const Folder& folder;
    const std::string& stem;
    // The split gives names that hold files now, or moves files away:
    // every piece is then flushed before it is closed (see below).
    bool replacing;
};

// Writes the pieces. They are independent, so they are written on the
// machine's cores: the kernel's copy between page caches and the hash are
// both bound by the processor. They are created in their order, which is the
// order in which they take their names. With `hashing`, each block is read
// into this process once, hashed and written from the same buffer, and the
// pieces' SHA-256 come back in order.

std::vector<std::string> writePieces(File& source, const SplitRequest& request,
                                     const Destination& to, StagedFiles& staged,
                                     const ProgressCallback& progress) {
    const Folder& folder = to.folder;
    const std::string& stem = to.stem;
    const std::int64_t count = request.pieceCount;
    const bool hashing = request.writeChecksumFile;
    std::vector<std::string> hashes(hashing ? static_cast<std::size_t>(count) : 0);
    std::atomic<std::int64_t> done{0};
    std::mutex creating;
    std::int64_t created = 0;
    std::map<std::int64_t, File> opened;
    auto open = [&](std::int64_t i) {
        std::lock_guard<std::mutex> lock(creating);
        while (created < i) {
            ++created;
            opened.emplace(created,
                           staged.create(folder / pieceName(request.naming, stem, created, count)));
        }
        File piece = std::move(opened.at(i));
        opened.erase(i);
        return piece;
    };
    auto write = [&](std::size_t k, const std::atomic<bool>& stopping) {
        const auto i = static_cast<std::int64_t>(k) + 1;
        const std::int64_t offset = (i - 1) * request.pieceSize;
        const std::int64_t length = i < count ? request.pieceSize : request.expectedSize - offset;
        File piece = open(i);
        auto onStep = [&](std::int64_t moved) {
            done += moved;
            if (stopping) {
                throw Workers::Abandoned{};
            }
        };
        if (hashing) {
            Digest digest(DigestKind::Sha256);
            copyDigesting(source, offset, length, piece, digest, onStep);
            hashes[k] = digest.finishHex();
        } else {
            RangeCopier().copy(source, offset, length, piece, onStep);
        }
        // A reader checks every piece's size against the first but cannot
        // check the last one's: it must be on disk before it has its name.
        // Over older files every piece must: once the older set goes aside,
        // a power cut that keeps the new names but not a piece's bytes
        // leaves neither set, and the next run can neither complete the
        // swap (the piece is not the one recorded) nor undo it (the name is
        // taken). With a checksum list the set is taken for whole by it
        // (zelko-cli info, a numbered set's end): a piece cut short must not
        // be there under its name either. Onto names that hold nothing, a
        // piece cut short is refused by its size, and the source is there.
        if (i == count || to.replacing || hashing) {
            piece.sync();
        }
        piece.close();
    };
    auto report = [&](const std::string& caption, std::int64_t piece) {
        if (progress) {
            progress(ProgressStep{caption, done, request.expectedSize, piece, count});
        }
    };
    Workers workers(static_cast<std::size_t>(count), write,
                    request.threads > 0 ? request.threads : Workers::defaultThreads());
    for (std::int64_t i = 1; i <= count; ++i) {
        report(split_texts::kReading, i);
        workers.await(static_cast<std::size_t>(i - 1), [&] { report(split_texts::writing(i), i); });
    }
    return hashes;
}

// What STEM.sha256 beside the pieces is.
enum class Companion { None, OfThisSet, Other };

Companion companionAt(const std::string& path, const std::string& stem, PieceNaming naming) {
    if (!inspectExistingName(path).exists) {
        return Companion::None;
    }
    try {
        File file = File::openExisting(path, OpenMode::ReadOnly);
        const std::int64_t size = file.size();
        if (size == 0 || size > kMaxChecksumFileBytes) {
            return Companion::Other;
        }
        std::string text(static_cast<std::size_t>(size), '\0');
        file.readExact(text.data(), size);
        file.close();
        const ChecksumList list = parseChecksumText(
            text, ChecksumFormat{ChecksumSyntax::Coreutils, DigestKind::Sha256}, path);
        for (const auto& entry : list.entries) {
            if (!isPieceNameOf(entry.name, stem, naming)) {
                return Companion::Other;
            }
        }
        return list.entries.empty() ? Companion::Other : Companion::OfThisSet;
    } catch (const IoError&) {
        return Companion::Other;
    } catch (const Refusal&) {
        return Companion::Other;
    }
}

// The pieces of an older numbered set past the new count: STEM.<count+1>
// on, as long as the older run from STEM.001 goes on without a gap. Every
// other numbered name of STEM the join would read with the new pieces is
// refused, named: a number outside that run, a number spelt another way
// (STEM.0004), and a STEM.000 not smaller than the new first piece. What
// no numbered reader takes (STEM.01, a small STEM.000 info file) stays.
std::vector<std::string> olderNumberedPieces(const Folder& folder, const std::string& stem,
                                             std::int64_t count, std::int64_t firstPieceSize) {
    std::set<std::int64_t> present;
    std::vector<std::pair<std::int64_t, std::string>> numbered;
    for (const std::string& name : namesIn(folder.path())) {
        if (isZeroNameOf(name, stem)) {
            const auto size = fileSize(folder / name);
            if (!size || *size >= firstPieceSize) {
                throw Refusal(split_texts::zeroPieceInTheWay(folder / name));
            }
            continue;
        }
        const auto piece = readNumberedPieceName(name);
        if (!piece || piece->stem != stem) {
            continue;
        }
        const std::int64_t number = piece->number;
        if (numberedPieceName(stem, number) != name) {
            throw Refusal(split_texts::strayNumberedName(folder / name));
        }
        present.insert(number);
        numbered.emplace_back(number, name);
    }
    std::int64_t run = 0;
    while (present.count(run + 1) != 0) {
        ++run;
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::string> older;
    for (const auto& [number, name] : numbered) {
        if (number <= count) {
            continue;
        }
        if (number > run) {
            throw Refusal(split_texts::strayNumberedName(folder / name));
        }
        older.push_back(folder / name);
    }
    return older;
}

// The Total Commander .crc files of STEM in the folder (STEM.crc or
// STEM.CRC), which the numbered reader takes for the set's whatever
// original they name, and whose size it takes for the set's: each goes
// with the older set, which `notices` says (kept only if the split
// succeeds). A file of that name that is no .crc file stays, named there.
std::vector<std::string> olderCrcFiles(const Folder& folder, const std::string& stem,
                                       const std::optional<FileIdentity>& sourceId,
                                       std::vector<std::string>& notices) {
    std::vector<std::string> older;
    for (const std::string& name : namesIn(folder.path())) {
        const std::string path = folder / name;
        if ((name != stem + ".crc" && name != stem + ".CRC") ||
            (sourceId && fileIdentity(path) == sourceId)) {
            continue;
        }
        if (CrcFile::read(path)) {
            StagedFiles::checkName(path);
            older.push_back(path);
            notices.push_back(split_texts::olderCrcRemoved(path));
        } else {
            notices.push_back(split_texts::otherCrcKept(path));
        }
    }
    return older;
}

// Whether a file has one of the names the pieces (and `listPath`, unless
// empty) will take.
bool replacesFiles(const SplitRequest& request, const Folder& folder, const std::string& stem,
                   const std::string& listPath) {
    if (!listPath.empty() && inspectExistingName(listPath).exists) {
        return true;
    }
    for (std::int64_t i = 1; i <= request.pieceCount; ++i) {
        if (inspectExistingName(folder / pieceName(request.naming, stem, i, request.pieceCount))
                .exists) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> SplitEngine::run(const SplitRequest& request,
                                          const ProgressCallback& progress) {
    return run(SplitPlan::make(request), progress);
}

std::vector<std::string> SplitEngine::run(const SplitPlan& plan, const ProgressCallback& progress) {
    const SplitRequest& request = plan.request();
    const std::int64_t count = request.pieceCount;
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

    const Folder folder =
        request.outputDir.empty() ? Folder::of(sourcePath) : Folder(request.outputDir);
    std::string stem = request.baseName.empty() ? namePart(sourcePath) : request.baseName;

    // Names that can never be taken stop the command before any long copy;
    // a folder that takes no removals would not even let the lock go.
    StagedFiles::checkFolder(folder.path());

    // One run at a time writes this set's names here; a run that was killed
    // doing so is finished or undone first.
    notices_.clear();
    SetGuard guard(folder.path(), stem, isNameOfSet,
                   [&] { report(guard_texts::waiting(folder.shown()), 0, 0); });
    std::vector<std::string> notices = guard.recovered();

    // A piece name may lead back to the source (a link made by hand, or an
    // output folder that is the source's own under another name).
    const auto sourceId = fileIdentity(sourcePath);
    for (std::int64_t i = 1; i <= count; ++i) {
        const std::string path = folder / pieceName(request.naming, stem, i, count);
        if (sourceId && fileIdentity(path) == sourceId) {
            throw Refusal(split_texts::wouldOverwriteSource(request.sourcePath, path));
        }
    }

    for (std::int64_t i = 1; i <= count; ++i) {
        report(split_texts::kCreating, 0, i);
        StagedFiles::checkName(folder / pieceName(request.naming, stem, i, count));
    }
    // Numbered names carry no count: an older set's pieces past the new
    // count, or a number spelt another way, would be read as this set's,
    // and an older set's .crc file would give them its size.
    std::vector<std::string> olderPieces;
    std::vector<std::string> olderCrc;
    if (request.naming == PieceNaming::Numbered) {
        olderPieces = olderNumberedPieces(folder, stem, count,
                                          std::min(request.pieceSize, request.expectedSize));
        for (const std::string& path : olderPieces) {
            if (sourceId && fileIdentity(path) == sourceId) {
                throw Refusal(split_texts::sourceNamedAsPiece(request.sourcePath));
            }
            StagedFiles::checkName(path);
        }
        olderCrc = olderCrcFiles(folder, stem, sourceId, notices);
    }
    // The set's checksum list goes with it: replaced by the new one, or
    // removed with the older pieces. A list of other files stays.
    const std::string listPath = folder / (stem + kListExtension);
    const Companion companion = companionAt(listPath, stem, request.naming);
    if (request.writeChecksumFile) {
        StagedFiles::checkName(listPath);
        if (companion == Companion::Other) {
            throw Refusal(split_texts::foreignListInTheWay(listPath, stem));
        }
    } else if (companion == Companion::OfThisSet) {
        StagedFiles::checkName(listPath);
    } else if (companion == Companion::Other && fileExists(listPath)) {
        notices.push_back(split_texts::foreignListKept(listPath));
    }

    // Every piece is written under a hidden name and takes its own only
    // once all are complete: a failed or cancelled split leaves an older set
    // as it was, and one that is killed leaves no piece under a set's name.
    StagedFiles staged(folder.path(), guard);
    staged.expect(count + (request.writeChecksumFile ? 1 : 0));
    const bool listTaken = request.writeChecksumFile || companion == Companion::OfThisSet;
    const Destination to{folder, stem,
                         replacesFiles(request, folder, stem, listTaken ? listPath : "") ||
                             !olderPieces.empty() || !olderCrc.empty()};
    const std::vector<std::string> hashes = writePieces(source, request, to, staged, progress);
    source.close();
    std::vector<std::string> pieces = staged.finalPaths();
    if (request.writeChecksumFile) {
        // Staged like the pieces and named after the last of them: a split
        // that fails leaves no checksum file.
        std::string checksums;
        for (std::int64_t i = 1; i <= count; ++i) {
            checksums += sha256sumLine(hashes[i - 1], pieceName(request.naming, stem, i, count));
        }
        File list = staged.create(listPath);
        list.writeExact(checksums.data(), static_cast<std::int64_t>(checksums.size()));
        list.sync();
        list.close();
    } else if (companion == Companion::OfThisSet) {
        staged.retire(listPath);
    }
    for (const auto* older : {&olderPieces, &olderCrc}) {
        for (const std::string& path : *older) {
            staged.retire(path);
        }
    }
    staged.commit();
    if (!olderPieces.empty()) {
        notices.push_back(
            split_texts::olderPiecesRemoved(static_cast<std::int64_t>(olderPieces.size()),
                                            olderPieces.front(), olderPieces.back()));
    }
    for (std::string& kept : guard.finish()) {
        notices.push_back(std::move(kept));
    }
    notices_ = std::move(notices);
    return pieces;
}

}  // namespace zelko
