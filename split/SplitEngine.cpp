#include "split/SplitEngine.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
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
// A piece's pages are queued for the disk every this many bytes written.
constexpr std::int64_t kWritebackEvery = 32 * kFeedBlock;
// A piece is flushed in steps of this size, each counted and followed by a
// look at a cancel: on a slow disk (a USB stick) one step is a few seconds.
constexpr std::int64_t kFlushStep = std::int64_t{64} << 20;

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

// What the progress tells of the pieces' writing: the bytes of the whole
// split (the recovery files' too, written after the pieces) and, while
// several pieces are written at once, the lowest whose bytes are still
// being written.
struct PiecesProgress {
    const ProgressCallback& callback;
    std::int64_t total = 0;
};

// The piece the caption names while piece `awaited` (from 1) is waited for:
// the lowest from it on whose bytes are still being written, past those
// being flushed; `awaited` itself once it is done or when none is.
std::int64_t pieceBeingWritten(const std::vector<std::atomic<std::uint8_t>>& stages,
                               std::int64_t awaited) {
    const auto first = static_cast<std::size_t>(awaited - 1);
    for (std::size_t k = first; k < stages.size(); ++k) {
        const std::uint8_t stage = stages[k].load();
        if (stage == 1) {
            return static_cast<std::int64_t>(k) + 1;
        }
        if (stage == 0 || (stage == 3 && k == first)) {
            break;
        }
    }
    return awaited;
}

// A piece written, flushed to the disk: what is still queued goes out at
// once, then the ranges are waited for in steps, each given to `onStep`
// (which may stop the flush between steps), and the sync makes the data
// and the size durable (the steps alone leave the size behind).
void flushPiece(File& piece, std::int64_t length, const std::function<void(std::int64_t)>& onStep) {
    piece.startWriteback();
    for (std::int64_t at = 0; at < length; at += kFlushStep) {
        const std::int64_t step = std::min(kFlushStep, length - at);
        piece.flushRange(at, step);
        onStep(step);
    }
    piece.sync();
}

std::vector<std::string> writePieces(File& source, const SplitRequest& request,
                                     const Destination& to, StagedFiles& staged,
                                     par2::Encoder* encoder, const PiecesProgress& progress) {
    const Folder& folder = to.folder;
    const std::string& stem = to.stem;
    const std::int64_t count = request.pieceCount;
    const bool hashing = request.writeChecksumFile;
    std::vector<std::string> hashes(hashing ? static_cast<std::size_t>(count) : 0);
    std::atomic<std::int64_t> done{0};
    // The pieces' bytes the disk has written (flushPiece's steps).
    std::atomic<std::int64_t> flushed{0};
    // Each piece's stage: 0 not started, 1 its bytes being written, 2 they
    // are and it is being flushed, 3 it is done.
    std::vector<std::atomic<std::uint8_t>> stages(static_cast<std::size_t>(count));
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
        stages[k] = 1;
        // The pages go to the disk as they are written, while the next
        // blocks are copied (and hashed): the flush below, and the split's
        // last step, then find little left to wait for.
        std::int64_t unqueued = 0;
        auto onStep = [&](std::int64_t moved) {
            done += moved;
            unqueued += moved;
            if (unqueued >= kWritebackEvery) {
                piece.startWriteback();
                unqueued = 0;
            }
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
        stages[k] = 2;
        // Every piece is on disk before any has its name: the split says
        // "correctamente" once the names are given, and a user may then
        // delete the source or pull the stick out. A piece that a power cut
        // left empty, short or (where a file system writes the size before
        // the data) full of zeros under its name would lose the data, and
        // zeros of the right size pass for a piece. Over older files, a new
        // name whose bytes are not on disk leaves neither set once the
        // older one is gone; a checksum list and recovery data would vouch
        // for pieces that were never whole. The other threads copy
        // meanwhile, so the disk is kept busy.
        flushPiece(piece, length, [&](std::int64_t step) {
            flushed += step;
            if (stopping) {
                throw Workers::Abandoned{};
            }
        });
        piece.close();
        stages[k] = 3;
    };
    auto report = [&](const std::string& caption, std::int64_t piece) {
        if (progress.callback) {
            progress.callback(ProgressStep{caption, done, progress.total, piece, count});
        }
    };
    const std::size_t threads = request.threads > 0 ? request.threads
                                : encoder           ? recoveryThreads()
                                                    : Workers::defaultThreads();
    Workers workers(static_cast<std::size_t>(count), write, threads);
    std::int64_t named = 0;
    for (std::int64_t i = 1; i <= count; ++i) {
        // Said once, before the first piece: afterwards the caption names
        // the piece being written, the source being read all along.
        if (i == 1) {
            report(_(split_texts::kReading), i);
        }
        workers.await(static_cast<std::size_t>(i - 1), [&] {
            // Every byte written, the last piece named: what is left is
            // the disk's, and the caption says how much of it there is.
            if (named == count && done == request.expectedSize) {
                report(split_texts::saving(request.expectedSize - flushed), count);
                return;
            }
            // Never back to a piece named before: one being flushed is not
            // written any more.
            named = std::max(named, pieceBeingWritten(stages, i));
            report(split_texts::writing(named), named);
        });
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

// What a split does with the STEM.sha256 at `listPath`: a new list takes
// its name, refused when it lists other files; one of this set goes with
// it; one of other files stays, named in `notices`.
Companion settleList(const SplitRequest& request, const std::string& listPath,
                     const std::string& stem, std::vector<std::string>& notices) {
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
    return companion;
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

// The older pieces that go with the older set: none may be the source, and
// each name must be one that can be taken.
void checkOlderPieces(const std::vector<std::string>& olderPieces,
                      const std::optional<FileIdentity>& sourceId, const SplitRequest& request) {
    for (const std::string& path : olderPieces) {
        if (sourceId && fileIdentity(path) == sourceId) {
            throw Refusal(split_texts::sourceNamedAsPiece(request.sourcePath));
        }
        StagedFiles::checkName(path);
    }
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
                                            File& source, const SplitRequest& request,
                                            std::vector<std::string>& hiddenPaths) {
    std::unique_ptr<par2::Encoder> encoder;
    if (recovery.plan) {
        std::vector<File> outputs;
        outputs.reserve(recovery.paths.size());
        for (const std::string& path : recovery.paths) {
            outputs.push_back(staged.create(path));
            hiddenPaths.push_back(outputs.back().path());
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

// The recovery files' bytes go to the disk in steps, each told to the
// progress: the recovery slices are whole once every piece is fed, and
// their writing is most of what is left (the encoder's finish then reads
// them back from the page cache, writes the packets and flushes those).
constexpr std::int64_t kRecoveryFlushStep = 16 * 1024 * 1024;

void flushRecoveryFiles(const std::vector<std::string>& hiddenPaths,
                        const std::vector<std::int64_t>& sizes, std::int64_t& flushed,
                        const std::function<void()>& onStep) {
    std::vector<File> files;
    files.reserve(hiddenPaths.size());
    for (const std::string& path : hiddenPaths) {
        files.push_back(File::openExisting(path, OpenMode::ReadOnly));
        // All of it queued for the disk at once, so that the disk never
        // waits between the steps below.
        files.back().startWriteback();
    }
    for (std::size_t v = 0; v < files.size(); ++v) {
        for (std::int64_t at = 0; at < sizes[v]; at += kRecoveryFlushStep) {
            const std::int64_t step = std::min(kRecoveryFlushStep, sizes[v] - at);
            files[v].flushRange(at, step);
            flushed += step;
            onStep();
        }
        files[v].close();
    }
}

// The bytes of the recovery files a plan writes (none without one).
std::int64_t recoveryBytes(const std::optional<par2::EncodePlan>& plan) {
    std::int64_t bytes = 0;
    if (plan) {
        for (const std::int64_t volume : plan->volumeBytes) {
            bytes += volume;
        }
    }
    return bytes;
}

// The recovery step, once every piece is written: the recovery files to
// the disk, then the encoder's packets; `onStep` takes the recovery bytes
// on disk so far.
void finishRecovery(par2::Encoder& encoder, const std::vector<std::string>& hiddenPaths,
                    const par2::EncodePlan& plan, const std::function<void(std::int64_t)>& onStep) {
    std::int64_t flushed = 0;
    const auto report = [&] { onStep(flushed); };
    report();
    flushRecoveryFiles(hiddenPaths, plan.volumeBytes, flushed, report);
    encoder.finish(report);
    onStep(recoveryBytes(plan));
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

// Whether something has one of the names the pieces will take; with
// `files`, only a regular file (an older piece, not a folder in the way).
bool replacesPieces(const SplitRequest& request, const Folder& folder, const std::string& stem,
                    bool files = false) {
    for (std::int64_t i = 1; i <= request.pieceCount; ++i) {
        const ExistingName existing =
            inspectExistingName(folder / pieceName(request.naming, stem, i, request.pieceCount));
        if (files ? existing.regular : existing.exists) {
            return true;
        }
    }
    return false;
}

// The folder and the stem of the pieces.
Folder piecesFolder(const SplitRequest& request, const std::string& sourcePath) {
    return request.outputDir.empty() ? Folder::of(sourcePath) : Folder(request.outputDir);
}
std::string piecesStem(const SplitRequest& request, const std::string& sourcePath) {
    return request.baseName.empty() ? namePart(sourcePath) : request.baseName;
}

}  // namespace

bool SplitEngine::replacesOlderSet(const SplitPlan& plan) {
    const SplitRequest& request = plan.request();
    const std::string sourcePath = absolutePath(request.sourcePath);
    return replacesPieces(request, piecesFolder(request, sourcePath),
                          piecesStem(request, sourcePath), true);
}

std::vector<std::string> SplitEngine::run(const SplitRequest& request,
                                          const ProgressCallback& progress) {
    return run(SplitPlan::make(request), progress);
}

std::vector<std::string> SplitEngine::run(const SplitPlan& plan, const ProgressCallback& progress) {
    const SplitRequest& request = plan.request();
    const std::int64_t count = request.pieceCount;
    const std::int64_t total = request.expectedSize;
    // The progress counts the source's bytes as the pieces are written,
    // then the recovery files' as they go to the disk.
    const std::int64_t progressTotal = total + recoveryBytes(plan.recoveryPlan());

    auto report = [&](const std::string& caption, std::int64_t done, std::int64_t piece) {
        if (progress) {
            progress(ProgressStep{caption, done, progressTotal, piece, count});
        }
    };

    const std::string sourcePath = absolutePath(request.sourcePath);
    File source = File::openExisting(sourcePath, request.openMode);
    if (std::int64_t now = source.size(); now != total) {
        throw Refusal(split_texts::sizeChanged(request.sourcePath, total, now));
    }

    const Folder folder = piecesFolder(request, sourcePath);
    const std::string stem = piecesStem(request, sourcePath);

    // Names that can never be taken stop the command before any long copy;
    // a folder that takes no removals would not even let the lock go.
    StagedFiles::checkFolder(folder.path());

    // One run at a time writes this set's names here; a run that was killed
    // doing so is finished or undone first.
    notices_.clear();
    recoveryFiles_.clear();
    replacedSetNotice_.clear();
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
        checkOlderPieces(olderPieces, sourceId, request);
        olderCrc = olderCrcFiles(folder, stem, sourceId, notices);
    }
    // The set's checksum list goes with it: replaced by the new one, or
    // removed with the older pieces. A list of other files stays.
    const std::string listPath = folder / (stem + kListExtension);
    const Companion companion = settleList(request, listPath, stem, notices);

    const RecoveryFiles recovery = settleRecovery(plan, folder, stem, sourceId);
    const std::vector<std::string>& recoveryPaths = recovery.paths;

    // Every piece is written under a hidden name and takes its own only
    // once all are complete: a failed or cancelled split leaves an older set
    // as it was, and one that is killed leaves no piece under a set's name.
    StagedFiles staged(folder.path(), guard);
    staged.expect(count + (request.writeChecksumFile ? 1 : 0) +
                  static_cast<std::int64_t>(recoveryPaths.size()));
    // Said once the new set has the names.
    std::string replacedSet = replacesPieces(request, folder, stem, true)
                                  ? split_texts::olderSetReplaced(stem, folder.shown())
                                  : std::string();
    const Destination to{folder, stem};
    std::vector<std::string> hiddenRecovery;
    std::unique_ptr<par2::Encoder> encoder =
        startEncoder(recovery, staged, source, request, hiddenRecovery);
    const std::vector<std::string> hashes = writePieces(source, request, to, staged, encoder.get(),
                                                        PiecesProgress{progress, progressTotal});
    source.close();
    if (encoder) {
        // Flushed to disk, as the pieces are, before any name changes.
        finishRecovery(*encoder, hiddenRecovery, *recovery.plan, [&](std::int64_t flushed) {
            report(_(split_texts::kWritingRecovery), total + flushed, count);
        });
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
    // A cancel asked for during the last flushes still keeps every name as
    // it was; once the names are given, nothing is cancelled.
    report(recovery.plan ? _(split_texts::kWritingRecovery) : split_texts::saving(0), progressTotal,
           count);
    staged.commit();
    if (!replacedSet.empty()) {
        notices.push_back(replacedSet);
    }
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
    replacedSetNotice_ = std::move(replacedSet);
    recoveryFiles_ = recoveryPaths;
    return pieces;
}

}  // namespace zelko
