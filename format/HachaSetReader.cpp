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
    set.totalSize = header.totalSize;
    std::string ownName = namePart(firstPiece);
    ownName.resize(ownName.size() - std::min<size_t>(ownName.size(), 2));  // without ".0"
    listPieces(set, header.pieceCount(), [&](std::int64_t number) {
        const std::string suffix = "." + std::to_string(number - 1);
        std::string path = set.folder + ownName + suffix;
        if (header.name != ownName && !fileExists(path)) {
            if (std::string byHeader = set.folder + header.name + suffix; fileExists(byHeader)) {
                return byHeader;
            }
        }
        return path;
    });
    set.pieces[0].dataOffset = header.dataOffset;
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
