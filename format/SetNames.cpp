/*
 * Ties file names to the set they belong to: it tells which names a split under a given stem could
 * own, works back from a set to that stem, and looks for a download's partial file beside a path.
 */
#include "format/SetNames.h"

#include "fileio/FileSystem.h"
#include "fileio/PathParts.h"
#include "format/Par2Names.h"
#include "format/PieceNames.h"

namespace zelko {
bool isNameOfSet(const std::string& stem, const std::string& name) {
    if (stem.empty() || name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0) {
        return false;
    }
    const std::string suffix = name.substr(stem.size());
    if (suffix == kListExtension || suffix == ".crc" || isNumberedSuffix(suffix) ||
        par2::isPar2NameOf(name, stem)) {
        return true;
    }
    // The stem read back must match whole: with the stem "foto", "foto001-3" passes, while
    // "fotos001-3" has the stem "fotos" and is refused.
    const auto parts = readOwnPieceName(name);
    return parts && parts->stem == stem;
}

std::optional<std::string> partialDownloadOf(const std::string& path) {
    for (const char* suffix : {".crdownload", ".part", ".partial", ".!ut", ".!qB"}) {
        if (fileExists(path + suffix)) {
            return path + suffix;
        }
    }
    return std::nullopt;
}

std::string splitStemOf(const SetDescription& set) {
    if (!set.pieces.empty()) {
        std::string first = namePart(set.pieces.front().path);
        if (set.kind == SetKind::Own) {
            if (const auto parts = readOwnPieceName(first)) {
                return parts->stem;
            }
        }
        if (set.kind == SetKind::Numbered) {
            const std::size_t dot = first.rfind('.');
            // "v.001" gives "v". A dot at position 0 would leave an empty stem, so such a name
            // goes on to the fallbacks below.
            if (dot != std::string::npos && dot > 0 && isNumberedSuffix(first.substr(dot))) {
                return first.substr(0, dot);
            }
        }
        if (set.outputName.empty()) {
            return first;
        }
    }
    return set.outputName;
}

}  // namespace zelko
