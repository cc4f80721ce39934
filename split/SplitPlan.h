#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "format/Par2Encoder.h"
#include "split/SplitEngine.h"
#include "state/Refusal.h"

namespace zelko {

// A part larger than the file: the window puts the cursor back in the part
// size it refuses.
class PartTooLarge : public Refusal {
public:
    PartTooLarge();
};

// More pieces than the naming can number. The text says the smallest part
// that fits; the follow-up, for own names, that numbered ones take more
// (the window names its box instead).
class TooManyPieces : public Refusal {
public:
    TooManyPieces(std::int64_t pieces, PieceNaming naming, std::int64_t smallestKilobytes);
    PieceNaming naming() const { return naming_; }
    // The smallest part, in whole kilobytes, that gives no more pieces
    // than the naming's maximum.
    std::int64_t smallestKilobytes() const { return smallestKilobytes_; }

private:
    PieceNaming naming_;
    std::int64_t smallestKilobytes_;
};

// What a split will do, checked before any data moves, as the window and
// the terminal both make it: every rule a request can break without
// touching a file is checked here and nowhere else. The engine makes the
// same plan again from the request it is given, and then checks on disk,
// under the set's lock, what may have changed since (the source's size,
// the names in the way).
class SplitPlan {
public:
    // Pieces a file of `size` bytes gives at `pieceSize` bytes each.
    static std::int64_t piecesFor(std::int64_t size, std::int64_t pieceSize);

    // The piece size that cuts `size` bytes into exactly `count` pieces, all
    // of it but the last, which is smaller or the same: the smallest size
    // whose count is `count`, ceil(size / count). Some counts no size gives
    // (9 bytes: 3 bytes give 3 pieces and 2 bytes give 5, none gives 4);
    // those, a count above the naming's maximum and a file smaller than
    // `count` bytes are refused, saying why and what can be done (`source`
    // names the file in the messages).
    static std::int64_t pieceSizeForCount(const std::string& source, std::int64_t size,
                                          std::int64_t count, PieceNaming naming);

    // Checks a request, in the order a user meets the rules: the file is
    // not empty, a part size is given and is no larger than the file
    // (PartTooLarge), the pieces it gives fit the naming's maximum
    // (TooManyPieces) and the
    // count the request states (0: the count the size gives), the
    // longest piece name and the checksum list's name fit a file name, and
    // the recovery data asked for can protect these pieces.
    // Throws Refusal with the rule's text.
    static SplitPlan make(SplitRequest request);
    // The same for a split into `count` pieces (zelko-cli dividir
    // --partes N): the piece size is the one that gives exactly that many.
    static SplitPlan forCount(SplitRequest request, std::int64_t count);

    const SplitRequest& request() const { return request_; }
    // Where the pieces go, once the user has chosen: a folder with its
    // separator (empty: the source's) and the pieces' stem (empty: the
    // source's name). The names are checked again.
    void setOutput(std::string folder, std::string stem);

    // The PAR 2.0 set that protects the pieces (their names and sizes, the
    // recovery files' names), when the request asks for one. Throws
    // Refusal when it cannot: a count out of 1 .. pieces, more pieces than
    // PAR 2.0 takes, a recovery file's name too long.
    std::optional<par2::EncodePlan> recoveryPlan() const;

private:
    explicit SplitPlan(SplitRequest request) : request_(std::move(request)) {}
    void checkNames() const;

    SplitRequest request_;
};

}  // namespace zelko
