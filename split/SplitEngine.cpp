#include "split/SplitEngine.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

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
#include "format/Par2Encoder.h"
#include "format/Par2Names.h"
#include "format/Par2Reader.h"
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
// pieces' SHA-256 come back in order. With `encoder`, the same bytes are
// fed to it as they are written (recovery data computed from what the
// split writes, with no second read of the source), on the same threads.

// Copies a piece through this process's memory, one block at a time, for
// the hash and the recovery data to take the bytes it is written from.
// A quarter of kDigestBlock, the encoder's window: a thread holds it and
// the encoder's two windows, so that memory stays small on every core.
constexpr std::int64_t kFeedBlock = 256 * 1024;
constexpr std::int64_t kWritebackEvery = 32 * kFeedBlock;

struct Feed {
    Digest* digest = nullptr;
    par2::Encoder* encoder = nullptr;
    std::size_t file = 0;
};

void copyThrough(File& source, std::int64_t offset, std::int64_t length, File& piece,
                 const Feed& feed, const DigestStep& onStep) {
    const auto buffer = std::make_unique<char[]>(static_cast<std::size_t>(kFeedBlock));
    for (std::int64_t at = 0; at < length;) {
        const std::int64_t step = std::min(length - at, kFeedBlock);
        source.readExactAt(buffer.get(), step, offset + at);
        if (feed.digest) {
            feed.digest->update(buffer.get(), static_cast<std::size_t>(step));
        }
        if (feed.encoder) {
            feed.encoder->feed(feed.file, at, buffer.get(), static_cast<std::size_t>(step));
        }
        piece.writeExact(buffer.get(), step);
        at += step;
        // The piece is synced before it is done: its pages go to the disk
        // while the next blocks are hashed, not all at the sync.
        if (at % kWritebackEvery == 0) {
            piece.startWriteback();
        }
        onStep(step);
    }
}

// The threads of a split that writes recovery data: each byte is hashed and
// multiplied into every recovery slice, work for the processor that the
// cores share, and each piece is synced when written, a wait on the disk
// that the other threads fill (1 GiB in 11 pieces here: 1.7 s on 4
// threads, 1.2 s on 8).
std::size_t recoveryThreads() {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
}

std::vector<std::string> writePieces(File& source, const SplitRequest& request,
                                     const Destination& to, StagedFiles& staged,
                                     par2::Encoder* encoder, const ProgressCallback& progress) {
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
        if (encoder) {
            std::optional<Digest> digest;
            if (hashing) {
                digest.emplace(DigestKind::Sha256);
            }
            copyThrough(source, offset, length, piece,
                        Feed{digest ? &*digest : nullptr, encoder, k}, onStep);
            if (digest) {
                hashes[k] = digest->finishHex();
            }
        } else if (hashing) {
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
        // be there under its name either; nor with recovery data, which
        // would rebuild a piece that was never whole on disk. Onto names
        // that hold nothing, a piece cut short is refused by its size, and
        // the source is there.
        if (i == count || to.replacing || hashing || encoder) {
            piece.sync();
        }
        piece.close();
    };
    auto report = [&](const std::string& caption, std::int64_t piece) {
        if (progress) {
            progress(ProgressStep{caption, done, request.expectedSize, piece, count});
        }
    };
    const std::size_t threads = request.threads > 0 ? request.threads
                                : encoder           ? recoveryThreads()
                                                    : Workers::defaultThreads();
    Workers workers(static_cast<std::size_t>(count), write, threads);
    for (std::int64_t i = 1; i <= count; ++i) {
        report(_(split_texts::kReading), i);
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

// The PAR 2.0 files of STEM in the folder (STEM.par2, STEM.volF+C.par2, in
// any letter case): those whose set protects pieces of STEM and nothing
// else go with the older set; any other (a par2 of the source itself, of
// other files, one that cannot be read) is not this set's to replace.
struct OlderRecovery {
    std::vector<std::string> ofThisSet;
    std::vector<std::string> other;
};

OlderRecovery olderRecoveryFiles(const Folder& folder, const std::string& stem, PieceNaming naming,
                                 const std::optional<FileIdentity>& sourceId) {
    OlderRecovery older;
    for (const std::string& name : namesIn(folder.path())) {
        if (!par2::isPar2NameOf(name, stem)) {
            continue;
        }
        const std::string path = folder / name;
        bool ours = false;
        if (!sourceId || fileIdentity(path) != sourceId) {
            try {
                const par2::RecoverySet set = par2::readSet(std::vector<std::string>{path});
                ours = set.otherSets.empty() && !set.files.empty() &&
                       std::all_of(set.files.begin(), set.files.end(), [&](const auto& file) {
                           return isPieceNameOf(file.name, stem, naming);
                       });
            } catch (const IoError&) {
            } catch (const Refusal&) {
            }
        }
        (ours ? older.ofThisSet : older.other).push_back(path);
    }
    return older;
}

// What a split does with recovery files: the new ones' plan and paths
// (none without recovery data), and the older set's that no new file
// replaces, retired with it.
struct RecoveryFiles {
    std::optional<par2::EncodePlan> plan;
    std::vector<std::string> paths;
    std::vector<std::string> olderGone;
    // An older set's recovery file is replaced or retired.
    bool replacesOlder = false;
};

// The recovery data goes with the set as the list does: replaced by the new
// files, or removed with the older pieces. Another set's stays, and new
// recovery files are not written beside it, where par2 would read both.
RecoveryFiles settleRecovery(const SplitPlan& plan, const Folder& folder, const std::string& stem,
                             const std::optional<FileIdentity>& sourceId) {
    const SplitRequest& request = plan.request();
    RecoveryFiles files;
    files.plan = plan.recoveryPlan();
    const OlderRecovery older = olderRecoveryFiles(folder, stem, request.naming, sourceId);
    if (files.plan) {
        if (!older.other.empty()) {
            throw Refusal(split_texts::foreignRecoveryInTheWay(older.other.front(), stem));
        }
        for (const par2::VolumeName& volume : files.plan->volumes) {
            const std::string path = folder / volume.name;
            if (sourceId && fileIdentity(path) == sourceId) {
                throw Refusal(split_texts::wouldOverwriteSource(request.sourcePath, path));
            }
            StagedFiles::checkName(path);
            files.paths.push_back(path);
        }
    }
    for (const std::string& path : older.ofThisSet) {
        if (std::find(files.paths.begin(), files.paths.end(), path) == files.paths.end()) {
            StagedFiles::checkName(path);
            files.olderGone.push_back(path);
        }
    }
    files.replacesOlder = !older.ofThisSet.empty();
    return files;
}

// The recovery files, staged like the pieces (created first, as the
// encoder adds into them from the first byte fed), and the encoder that
// writes them. File IDs hash each piece's first 16 KiB before any byte is
// fed: they are read here from the source, at each piece's offset, 16 KiB
// per piece.
std::unique_ptr<par2::Encoder> startEncoder(const RecoveryFiles& recovery, StagedFiles& staged,
                                            File& source, const SplitRequest& request) {
    std::unique_ptr<par2::Encoder> encoder;
    if (recovery.plan) {
        std::vector<File> outputs;
        outputs.reserve(recovery.paths.size());
        for (const std::string& path : recovery.paths) {
            outputs.push_back(staged.create(path));
        }
        encoder = std::make_unique<par2::Encoder>(
            *recovery.plan, std::move(outputs),
            [&](std::size_t file, char* into, std::size_t length) {
                source.readExactAt(into, static_cast<std::int64_t>(length),
                                   static_cast<std::int64_t>(file) * request.pieceSize);
            });
    }
    return encoder;
}

// The names the pieces will take: none may lead back to the source (a link
// made by hand, or an output folder that is the source's own under another
// name), and each must be one that can be taken.
void checkPieceNames(const SplitRequest& request, const Folder& folder, const std::string& stem,
                     const std::optional<FileIdentity>& sourceId,
                     const std::function<void(std::int64_t)>& onPiece) {
    const std::int64_t count = request.pieceCount;
    for (std::int64_t i = 1; i <= count; ++i) {
        const std::string path = folder / pieceName(request.naming, stem, i, count);
        if (sourceId && fileIdentity(path) == sourceId) {
            throw Refusal(split_texts::wouldOverwriteSource(request.sourcePath, path));
        }
    }
    for (std::int64_t i = 1; i <= count; ++i) {
        onPiece(i);
        StagedFiles::checkName(folder / pieceName(request.naming, stem, i, count));
    }
}

// STEM.sha256, staged like the pieces and named after the last of them: a
// split that fails leaves no checksum file.
void writeList(StagedFiles& staged, const std::string& listPath,
               const std::vector<std::string>& hashes, const SplitRequest& request,
               const std::string& stem) {
    const std::int64_t count = request.pieceCount;
    std::string checksums;
    for (std::int64_t i = 1; i <= count; ++i) {
        checksums += sha256sumLine(hashes[i - 1], pieceName(request.naming, stem, i, count));
    }
    File list = staged.create(listPath);
    list.writeExact(checksums.data(), static_cast<std::int64_t>(checksums.size()));
    list.sync();
    list.close();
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
    recoveryFiles_.clear();
    SetGuard guard(folder.path(), stem, isNameOfSet,
                   [&] { report(guard_texts::waiting(folder.shown()), 0, 0); });
    std::vector<std::string> notices = guard.recovered();

    const auto sourceId = fileIdentity(sourcePath);
    checkPieceNames(request, folder, stem, sourceId,
                    [&](std::int64_t i) { report(_(split_texts::kCreating), 0, i); });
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

    const RecoveryFiles recovery = settleRecovery(plan, folder, stem, sourceId);
    const std::vector<std::string>& recoveryPaths = recovery.paths;

    // Every piece is written under a hidden name and takes its own only
    // once all are complete: a failed or cancelled split leaves an older set
    // as it was, and one that is killed leaves no piece under a set's name.
    StagedFiles staged(folder.path(), guard);
    staged.expect(count + (request.writeChecksumFile ? 1 : 0) +
                  static_cast<std::int64_t>(recoveryPaths.size()));
    const bool listTaken = request.writeChecksumFile || companion == Companion::OfThisSet;
    const Destination to{folder, stem,
                         replacesFiles(request, folder, stem, listTaken ? listPath : "") ||
                             !olderPieces.empty() || !olderCrc.empty() || recovery.replacesOlder};
    std::unique_ptr<par2::Encoder> encoder = startEncoder(recovery, staged, source, request);
    const std::vector<std::string> hashes =
        writePieces(source, request, to, staged, encoder.get(), progress);
    source.close();
    if (encoder) {
        // Flushed to disk, as the pieces are, before any name changes.
        encoder->finish([&] { report(_(split_texts::kWritingRecovery), total, count); });
        encoder.reset();
    }
    std::vector<std::string> pieces = staged.finalPaths();
    pieces.erase(pieces.begin(),
                 pieces.begin() + static_cast<std::ptrdiff_t>(recoveryPaths.size()));
    if (request.writeChecksumFile) {
        writeList(staged, listPath, hashes, request, stem);
    } else if (companion == Companion::OfThisSet) {
        staged.retire(listPath);
    }
    for (const std::vector<std::string>* older :
         {&std::as_const(olderPieces), &std::as_const(olderCrc), &recovery.olderGone}) {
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
    if (!recovery.plan && !recovery.olderGone.empty()) {
        notices.push_back(split_texts::olderRecoveryRemoved(
            static_cast<std::int64_t>(recovery.olderGone.size()), recovery.olderGone.front()));
    }
    for (std::string& kept : guard.finish()) {
        notices.push_back(std::move(kept));
    }
    notices_ = std::move(notices);
    recoveryFiles_ = recoveryPaths;
    return pieces;
}

}  // namespace zelko
