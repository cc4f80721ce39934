#include "format/HachaSetReader.h"

#include <algorithm>
#include <string>

#include "fileio/File.h"
#include "fileio/FileSystem.h"
#include "fileio/Folder.h"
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
        throw Refusal(_(set_texts::kNotHacha));
    }
    return *header;
}

SetDescription HachaSetReader::describeSet(const std::string& firstPiece,
                                           const HachaHeader& header) {
    SetDescription set;
    set.kind = SetKind::Hacha;
    const Folder folder = Folder::of(firstPiece);
    set.folder = folder.path();
    set.outputName = header.name;
    set.totalSize = header.totalSize;
    std::string ownName = namePart(firstPiece);
    ownName.resize(ownName.size() - std::min<size_t>(ownName.size(), 2));  // without ".0"
    listPieces(set, header.pieceCount(), [&](std::int64_t number) {
        const std::string suffix = "." + std::to_string(number - 1);
        std::string path = folder / (ownName + suffix);
        if (header.name != ownName && !fileExists(path)) {
            if (std::string byHeader = folder / (header.name + suffix); fileExists(byHeader)) {
                return byHeader;
            }
        }
        return path;
    });
    set.pieces[0].dataOffset = header.dataOffset;
    settlePieceSizes(set, header.pieceSize);
    if (auto empty = emptyTrailingPiece(set, header, ownName)) {
        set.notes.push_back(set_texts::emptyTrailingPiece(*empty));
    }
    return set;
}

std::optional<std::string> HachaSetReader::emptyTrailingPiece(const SetDescription& set,
                                                              const HachaHeader& header,
                                                              const std::string& ownName) {
    // HOZ cuts an exact multiple of the piece size into one piece more,
    // empty: "big.bin" of 3 MiB in 1 MiB pieces gives .0, .1, .2 and an
    // empty .3.
    if (header.totalSize == 0 || header.totalSize % header.pieceSize != 0) {
        return std::nullopt;
    }
    const std::string path =
        Folder(set.folder) / (ownName + "." + std::to_string(header.pieceCount()));
    if (fileSize(path) == std::optional<std::int64_t>(0)) {
        return path;
    }
    return std::nullopt;
}

namespace {

// The number of a later piece's name (".1", ".2", ... ".10"; no leading
// zero), with the name before it.
std::optional<std::pair<std::string, std::int64_t>> laterPiece(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name.size() - dot - 1 > 9 ||
        name.size() == dot + 1 || name[dot + 1] == '0') {
        return std::nullopt;
    }
    std::int64_t number = 0;
    for (size_t i = dot + 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return std::nullopt;
        }
        number = number * 10 + (name[i] - '0');
    }
    return std::make_pair(name.substr(0, dot), number);
}

}  // namespace

bool HachaSetReader::hasHeaderMark(const std::string& path) {
    try {
        File file = File::openExisting(path, OpenMode::ReadOnly);
        std::string mark(5, '\0');
        if (file.size() < static_cast<std::int64_t>(mark.size())) {
            return false;
        }
        file.readExact(mark.data(), static_cast<std::int64_t>(mark.size()));
        file.close();
        return mark == "?????";
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<std::string> HachaSetReader::findFirstPiece(const std::string& chosenPath) {
    const std::string name = namePart(chosenPath);
    if (extensionPart(name) == ".0") {
        return chosenPath;
    }
    const auto later = laterPiece(name);
    if (!later) {
        return std::nullopt;
    }
    const Folder folder = Folder::of(chosenPath);
    if (const std::string own = folder / (later->first + ".0"); hasHeaderMark(own)) {
        return own;
    }
    // Spelt as a header names the set, beside a first piece spelt otherwise.
    for (const std::string& other : namesIn(folder.path())) {
        const std::string first = folder / other;
        if (extensionPart(other) != ".0" || !hasHeaderMark(first)) {
            continue;
        }
        try {
            if (readHeader(first, OpenMode::ReadOnly).name == later->first) {
                return first;
            }
        } catch (const std::exception&) {
            // Not this set's first piece.
        }
    }
    return std::nullopt;
}

std::string HachaSetReader::firstPieceFor(const std::string& chosenPath) {
    if (auto first = findFirstPiece(chosenPath)) {
        return *first;
    }
    const std::string name = namePart(chosenPath);
    const auto later = laterPiece(name);
    return later ? Folder::of(chosenPath) / (later->first + ".0") : chosenPath;
}

bool HachaSetReader::recognises(const std::string& chosenPath) const {
    return findFirstPiece(chosenPath).has_value();
}

SetDescription HachaSetReader::describe(const std::string& chosenPath) const {
    File::openExisting(chosenPath, OpenMode::ReadOnly).close();
    const std::string first = firstPieceFor(chosenPath);
    SetDescription set = describeSet(first, readHeader(first, OpenMode::ReadOnly));
    if (first != chosenPath) {
        const bool listed = std::any_of(set.pieces.begin(), set.pieces.end(),
                                        [&](const PieceState& p) { return p.path == chosenPath; });
        const std::string ownName = namePart(first).substr(0, namePart(first).size() - 2);
        const HachaHeader header = readHeader(first, OpenMode::ReadOnly);
        if (!listed && set.unlisted == 0 &&
            emptyTrailingPiece(set, header, ownName) != chosenPath) {
            throw Refusal(set_texts::extraPiece(chosenPath, first, set.pieceCount),
                          _(set_texts::kMoveExtraPiece));
        }
    }
    return set;
}

}  // namespace zelko
