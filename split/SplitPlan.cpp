/*
 * Turns a split request into a plan by arithmetic on sizes, counts and names, and refuses what
 * breaks a rule by throwing a Refusal. A request that states a number of pieces first gets a piece
 * size through pieceSizeForCount(), then takes the same path through make() as one that states a
 * size. make() settles the piece count before it builds the plan, because the name checks and the
 * recovery data both read it from the stored request. Changing the output later runs only the name
 * and recovery checks again, since sizes and count stay as they were.
 */
#include "split/SplitPlan.h"

#include "fileio/FileSystem.h"
#include "fileio/PathParts.h"
#include "format/ChecksumFile.h"
#include "format/Par2Field.h"
#include "format/Par2Texts.h"
#include "split/SplitTexts.h"

namespace zelko {
namespace {

// Nothing to cut: every route that asks for a split meets this first.
void refuseEmpty(const std::string& source, std::int64_t size) {
    // A request whose expectedSize was left at its default of 0 is refused here too. The
    // arithmetic after it relies on a size of at least 1.
    if (size <= 0) {
        throw Refusal(split_texts::emptySource(source));
    }
}

}  // namespace

PartTooLarge::PartTooLarge() : Refusal(_(split_texts::kPartTooLarge)) {}

// The follow-up stays empty for numbered names, as there is no other naming to offer.
TooManyPieces::TooManyPieces(std::int64_t pieces, PieceNaming naming,
                             std::int64_t smallestKilobytes)
    : Refusal(
          naming == PieceNaming::Own
              ? split_texts::tooManyPieces(pieces, kMaxOwnPieces, smallestKilobytes)
              : split_texts::tooManyNumberedPieces(pieces, kMaxNumberedPieces, smallestKilobytes),
          naming == PieceNaming::Own ? split_texts::orNumbered(kMaxNumberedPieces) : std::string()),
      naming_(naming),
      smallestKilobytes_(smallestKilobytes) {}

std::int64_t SplitPlan::piecesFor(std::int64_t size, std::int64_t pieceSize) {
    // Keeps the division below from a zero divisor.
    if (pieceSize <= 0) {
        return 0;
    }
    // Rounds up by the remainder instead of adding pieceSize - 1 first, which could overflow near
    // the type's limit. 10 bytes at 4 give 2 + 1 = 3 pieces; 8 bytes at 4 give 2.
    return size / pieceSize + (size % pieceSize != 0 ? 1 : 0);
}

std::int64_t SplitPlan::pieceSizeForCount(const std::string& source, std::int64_t size,
                                          std::int64_t count, PieceNaming naming) {
    if (count < 1) {
        throw Refusal(_(split_texts::kNoPieces));
    }
    refuseEmpty(source, size);
    if (const std::int64_t most = maxPiecesOf(naming); count > most) {
        throw Refusal(split_texts::tooManyPiecesAsked(count, most),
                      naming == PieceNaming::Own
                          ? split_texts::numberedTakeMore(most, kMaxNumberedPieces)
                          : std::string());
    }
    const std::int64_t pieceSize = size / count + (size % count != 0 ? 1 : 0);
    // The smallest size that is enough for `count` pieces; any larger one
    // gives no more. Too large already when the first count - 1 pieces hold
    // the whole file: (count - 1) * pieceSize >= size, asked without the
    // product, which a huge file would overflow.
    if (size >= count && (count == 1 || pieceSize <= (size - 1) / (count - 1))) {
        return pieceSize;
    }
    // Tested before the refusal below, which needs a pieceSize of 2 or more so that pieceSize - 1
    // is still a size.
    if (size < count) {
        throw Refusal(split_texts::tooSmallForCount(source, size, count));
    }
    // For 9 bytes in 4 pieces, pieceSize is 3 and (9 - 1) / (4 - 1) is 2, so 3 fails the test
    // above; fewer is then 3 and more is 5. For 10 bytes in 4, 3 <= 9 / 3 holds and the pieces are
    // 3, 3, 3 and 1.
    const std::int64_t fewer = piecesFor(size, pieceSize);
    const std::int64_t more = piecesFor(size, pieceSize - 1);
    throw Refusal(split_texts::noSizeForCount(size, count, pieceSize, fewer, more),
                  split_texts::otherCounts(fewer, more <= maxPiecesOf(naming) ? more : 0));
}

SplitPlan SplitPlan::make(SplitRequest request) {
    refuseEmpty(request.sourcePath, request.expectedSize);
    if (request.pieceSize <= 0) {
        throw Refusal(_(split_texts::kNoPartSize));
    }
    // A part as large as the file is allowed (one piece); only a larger
    // one is not.
    if (request.pieceSize > request.expectedSize) {
        throw PartTooLarge();
    }
    const std::int64_t needed = piecesFor(request.expectedSize, request.pieceSize);
    if (const std::int64_t most = maxPiecesOf(request.naming); needed > most) {
        // The smallest whole kilobytes k with ceil(size / (k * 1024)) <= most.
        const std::int64_t perKilobyte = most * 1024;
        // Were the maximum 100, perKilobyte would be 102400 and a file of 250000 bytes would give
        // 2 + 1 = 3 KB.
        throw TooManyPieces(
            needed, request.naming,
            request.expectedSize / perKilobyte + (request.expectedSize % perKilobyte != 0 ? 1 : 0));
    }
    // A count of 0 means none was stated, so there is nothing to compare.
    if (request.pieceCount != 0 && request.pieceCount != needed) {
        throw Refusal(split_texts::countMismatch(request.pieceCount, needed));
    }
    request.pieceCount = needed;
    SplitPlan plan(std::move(request));
    plan.checkNames();
    return plan;
}

SplitPlan SplitPlan::forCount(SplitRequest request, std::int64_t count) {
    request.pieceSize =
        pieceSizeForCount(request.sourcePath, request.expectedSize, count, request.naming);
    // Clears any count already in the request, which make() would otherwise compare with the new
    // one.
    request.pieceCount = 0;
    return make(std::move(request));
}

void SplitPlan::setOutput(std::string folder, std::string stem) {
    request_.outputDir = std::move(folder);
    request_.baseName = std::move(stem);
    // Must follow both assignments, since the check reads the stem from request_.
    checkNames();
}

void SplitPlan::checkNames() const {
    // The last piece has the longest name; refuse before anything is written
    // rather than fail on the first piece.
    const std::string stem =
        request_.baseName.empty() ? namePart(request_.sourcePath) : request_.baseName;
    const std::string longest =
        pieceName(request_.naming, stem, request_.pieceCount, request_.pieceCount);
    // size() counts bytes, not letters, so an accented letter in UTF-8 takes two.
    if (longest.size() > kMaxNameLength) {
        throw Refusal(split_texts::nameTooLong(longest, longest.size(), kMaxNameLength));
    }
    const std::string list = stem + kListExtension;
    if (request_.writeChecksumFile && list.size() > kMaxNameLength) {
        throw Refusal(split_texts::listNameTooLong(list, list.size(), kMaxNameLength));
    }
    // Called only for its refusals; the plan it returns is dropped.
    recoveryPlan();
}

std::optional<par2::EncodePlan> SplitPlan::recoveryPlan() const {
    const std::int64_t rebuild = request_.recoveryPieces;
    if (rebuild == 0) {
        return std::nullopt;
    }
    const std::int64_t count = request_.pieceCount;
    const std::int64_t most = static_cast<std::int64_t>(par2::kMaxSlices);
    if (count > most) {
        // Each piece needs a slice of its own: refused by the count alone.
        const std::int64_t perKilobyte = most * 1024;
        throw Refusal(par2_texts::cannotProtect(rebuild, par2_texts::tooManySlices(count, most)),
                      split_texts::fewerPiecesForRecovery(
                          most, request_.expectedSize / perKilobyte +
                                    (request_.expectedSize % perKilobyte != 0 ? 1 : 0)));
    }
    // Only prepared here: an out-of-range count, negative ones included, still goes to
    // planEncoding(), and this advice is added if that refuses.
    const std::string followUp =
        rebuild < 1 || rebuild > count ? split_texts::recoveryRange(count) : std::string();
    const std::string stem =
        request_.baseName.empty() ? namePart(request_.sourcePath) : request_.baseName;
    std::vector<par2::InputFile> files;
    files.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 1; i <= count; ++i) {
        // The last piece takes the rest: 10 bytes at 4 give 4, 4 and 10 - 2 * 4 = 2. The product
        // stays below expectedSize because the count was rounded up from it.
        files.push_back({pieceName(request_.naming, stem, i, count),
                         i < count ? request_.pieceSize
                                   : request_.expectedSize - (count - 1) * request_.pieceSize});
    }
    try {
        par2::EncodePlan plan = par2::planEncoding(stem, std::move(files), rebuild);
        for (const par2::VolumeName& volume : plan.volumes) {
            if (volume.name.size() > kMaxNameLength) {
                throw Refusal(split_texts::recoveryNameTooLong(volume.name, volume.name.size(),
                                                               kMaxNameLength));
            }
        }
        return plan;
    } catch (const Refusal& refusal) {
        // Advice a refusal already carries wins over the range. The plain rethrow keeps the
        // exception's own type, while the new Refusal carries just the text and the advice.
        if (!followUp.empty() && refusal.followUp().empty()) {
            throw Refusal(refusal.what(), followUp);
        }
        throw;
    }
}

}  // namespace zelko
