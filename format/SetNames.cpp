#include "format/SetNames.h"

#include "fileio/FileSystem.h"
#include "fileio/PathParts.h"
#include "format/OwnSetReader.h"

namespace zelko {
namespace {

// ".001", ".1000": a dot and three digits or more.
bool isNumberedSuffix(const std::string& suffix) {
    return suffix.size() >= 4 && suffix[0] == '.' &&
           suffix.find_first_not_of("0123456789", 1) == std::string::npos;
}

}  // namespace

bool isNameOfSet(const std::string& stem, const std::string& name) {
    if (stem.empty() || name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0) {
        return false;
    }
    const std::string suffix = name.substr(stem.size());
    if (suffix == ".sha256" || suffix == ".crc" || isNumberedSuffix(suffix)) {
        return true;
    }
    const auto parts = OwnSetReader::parseName(name);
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
            if (const auto parts = OwnSetReader::parseName(first)) {
                return parts->stem;
            }
        }
        if (set.kind == SetKind::Numbered) {
            const std::size_t dot = first.rfind('.');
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
