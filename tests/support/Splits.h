#pragma once

// Splits as the tests ask for them: the source, the size it was chosen
// with and the piece size, and whatever else a test sets. Every test makes
// its request here, so that a change in what the engine takes is made in
// this file alone.
//
//     SplitEngine().run(test::SplitSetup(dir.file("f"), 3000, 1000).numbered().withChecksums());

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "format/PieceNames.h"
#include "split/SplitEngine.h"
#include "split/SplitPlan.h"

namespace zelko::test {

class SplitSetup {
public:
    // `size` is the source's size when it was chosen: a test that gives
    // another one sees the split refuse the file.
    SplitSetup(std::string source, std::int64_t size, std::int64_t pieceSize)
        : source_(std::move(source)), size_(size), pieceSize_(pieceSize) {}

    // This many pieces, whatever the sizes give (0: as many as they give).
    SplitSetup& pieces(std::int64_t count) {
        count_ = count;
        return *this;
    }
    // Folder of the pieces, with its separator; otherwise the source's.
    SplitSetup& into(std::string folder) {
        outputDir_ = std::move(folder);
        return *this;
    }
    // Stem of the pieces' names; otherwise the source's name.
    SplitSetup& stem(std::string name) {
        stem_ = std::move(name);
        return *this;
    }
    SplitSetup& naming(PieceNaming naming) {
        naming_ = naming;
        return *this;
    }
    // STEM.001, STEM.002, ... instead of STEM001-N.
    SplitSetup& numbered() { return naming(PieceNaming::Numbered); }
    // STEM.sha256 beside the pieces.
    SplitSetup& withChecksums(bool write = true) {
        checksums_ = write;
        return *this;
    }
    // PAR 2.0 recovery data beside the pieces that rebuilds `pieces` of them.
    SplitSetup& withRecovery(std::int64_t pieces) {
        recovery_ = pieces;
        return *this;
    }
    // One thread writes the pieces, so that every run makes the same file
    // operations in the same order: for tests that count them, or that
    // step in at one of them.
    SplitSetup& oneThread() {
        threads_ = 1;
        return *this;
    }

    std::int64_t pieceCount() const {
        return count_ != 0 ? count_ : SplitPlan::piecesFor(size_, pieceSize_);
    }

    SplitRequest request() const {
        SplitRequest request;
        request.sourcePath = source_;
        request.expectedSize = size_;
        request.pieceSize = pieceSize_;
        request.pieceCount = pieceCount();
        request.outputDir = outputDir_;
        request.baseName = stem_;
        request.naming = naming_;
        request.writeChecksumFile = checksums_;
        request.recoveryPieces = recovery_;
        request.threads = threads_;
        return request;
    }
    // Passes wherever the engine takes a request, so that no test spells
    // out the request's fields.
    operator SplitRequest() const { return request(); }

private:
    std::string source_;
    std::int64_t size_;
    std::int64_t pieceSize_;
    std::int64_t count_ = 0;
    std::string outputDir_;
    std::string stem_;
    PieceNaming naming_ = PieceNaming::Own;
    bool checksums_ = false;
    std::int64_t recovery_ = 0;
    std::size_t threads_ = 0;
};

}  // namespace zelko::test
