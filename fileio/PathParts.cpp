#include "fileio/PathParts.h"

namespace zelko {
namespace {

std::string_view::size_type lastSeparator(std::string_view path) {
    return path.find_last_of(kPathSeparators);
}

}  // namespace

std::string directoryPart(std::string_view path) {
    auto pos = lastSeparator(path);
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

std::string namePart(std::string_view path) {
    auto pos = lastSeparator(path);
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string extensionPart(std::string_view path) {
    std::string name = namePart(path);
    auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string withTrailingSeparator(std::string_view directory) {
    std::string result(directory);
    if (!result.empty() && kPathSeparators.find(result.back()) == std::string_view::npos) {
        result += kPathSeparator;
    }
    return result;
}

}  // namespace zelko
