#include "format/HachaSetReader.h"

#include <algorithm>
#include <string>

#include "fileio/File.h"
#include "fileio/FileSystem.h"
#include "fileio/PathParts.h"
#include "format/HachaHeader.h"
#include "format/PieceSizes.h"
#include "format/SetTexts.h"
#include "state/Refusal.h"

namespace zelko {

HachaHeader HachaSetReader::readHeader(const std::string& path, OpenMode mode) {
    File file = File::openExisting(path, mode);
    const std::int64_t size = file.size();
    std::string bytes(static_cast<size_t>(std::min(size, HachaHeader::kMaxLength)), '\0');
    file.readExact(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    file.close();
    auto header = HachaHeader::parse(bytes, size);
    if (!header) {
        throw Refusal(set_texts::kNotHacha);
    }
    return *header;
}

SetDescription HachaSetReader::describeSet(const std::string& firstPiece,
                                           const HachaHeader& header) {
    SetDescription set;
    set.kind = SetKind::Hacha;
    set.folder = directoryPart(firstPiece);
    set.outputName = header.name;
    set.pieceCount = header.pieceCount();
    set.totalSize = header.totalSize;
    std::string ownName = namePart(firstPiece);
    ownName.resize(ownName.size() - std::min<size_t>(ownName.size(), 2));  // without ".0"
    const std::string stem = set.folder + ownName;
    bool missing = false;
    for (std::int64_t i = 1; i <= set.pieceCount; ++i) {
        if (missing && set.pieceCount - i + 1 > kListedTail) {
            set.unlisted = set.pieceCount - i + 1;
            break;
        }
        const std::string suffix = "." + std::to_string(i - 1);
        PieceState piece;
        piece.number = i;
        piece.path = stem + suffix;
        auto size = fileSize(piece.path);
        if (!size && header.name != ownName) {
            const std::string byHeader = set.folder + header.name + suffix;
            if (auto other = fileSize(byHeader)) {
                piece.path = byHeader;
                size = other;
            }
        }
        piece.present = size.has_value();
        piece.size = size.value_or(0);
        piece.dataOffset = i == 1 ? header.dataOffset : 0;
        missing = missing || !piece.present;
        set.pieces.push_back(std::move(piece));
    }
    settlePieceSizes(set, header.pieceSize);
    return set;
}

bool HachaSetReader::recognises(const std::string& chosenPath) const {
    return extensionPart(chosenPath) == ".0";
}

SetDescription HachaSetReader::describe(const std::string& chosenPath) const {
    return describeSet(chosenPath, readHeader(chosenPath, OpenMode::ReadOnly));
}

}  // namespace zelko
