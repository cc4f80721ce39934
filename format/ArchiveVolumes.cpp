#include "format/ArchiveVolumes.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "fileio/File.h"
#include "fileio/FileSystem.h"
#include "fileio/PathParts.h"
#include "format/SetTexts.h"
#include "state/Refusal.h"

namespace zelko {
namespace {

std::string lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool startsWith(const std::string& path, std::string_view bytes) {
    try {
        File file = File::openExisting(path, OpenMode::ReadOnly);
        if (file.size() < static_cast<std::int64_t>(bytes.size())) {
            return false;
        }
        std::string head(bytes.size(), '\0');
        file.readExact(head.data(), static_cast<std::int64_t>(head.size()));
        file.close();
        return head == bytes;
    } catch (const std::exception&) {
        return false;
    }
}

constexpr std::string_view kRarMark{"Rar!\x1A\x07", 6};
constexpr std::string_view kZipSpanMark{"PK\x07\x08", 4};

enum class Archive { None, Rar, Zip };

// What a name is, given the folder's names in lower case.
Archive archiveOf(const std::string& path, const std::vector<std::string>& names) {
    const std::string name = lower(namePart(path));
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return Archive::None;
    }
    const std::string stem = name.substr(0, dot);
    const std::string_view extension = std::string_view(name).substr(dot + 1);
    auto has = [&](const std::string& other) {
        return std::find(names.begin(), names.end(), other) != names.end();
    };
    auto hasAny = [&](const auto& fits) { return std::any_of(names.begin(), names.end(), fits); };
    if (extension == "rar") {
        // NAME.partN.rar beside another NAME.partM.rar.
        if (const size_t part = stem.rfind(".part");
            part != std::string::npos && allDigits(std::string_view(stem).substr(part + 5))) {
            const std::string start = stem.substr(0, part + 5);
            const bool sibling = hasAny([&](const std::string& other) {
                return other != name && other.size() > start.size() + 4 &&
                       other.compare(0, start.size(), start) == 0 &&
                       other.compare(other.size() - 4, 4, ".rar") == 0 &&
                       allDigits(std::string_view(other).substr(start.size(),
                                                                other.size() - start.size() - 4));
            });
            if (sibling || startsWith(path, kRarMark)) {
                return Archive::Rar;
            }
        }
        // NAME.rar beside NAME.r00.
        return hasAny([&](const std::string& other) {
            return other.size() > stem.size() + 2 &&
                   other.compare(0, stem.size() + 2, stem + ".r") == 0 &&
                   allDigits(std::string_view(other).substr(stem.size() + 2));
        })
                   ? Archive::Rar
                   : Archive::None;
    }
    if (extension == "zip") {
        return has(stem + ".z01") ? Archive::Zip : Archive::None;
    }
    if (extension.size() >= 3 && allDigits(extension.substr(1))) {
        if ((extension[0] == 'r' || extension[0] == 's') &&
            (has(stem + ".rar") || startsWith(path, kRarMark))) {
            return Archive::Rar;
        }
        if (extension[0] == 'z' && (has(stem + ".zip") || startsWith(path, kZipSpanMark))) {
            return Archive::Zip;
        }
    }
    return Archive::None;
}

}  // namespace

std::optional<std::string> ArchiveVolumeReader::refusalFor(const std::string& chosenPath) {
    const std::string name = lower(namePart(chosenPath));
    const std::string_view extension = std::string_view(name).substr(std::min(
        name.size(), name.rfind('.') == std::string::npos ? name.size() : name.rfind('.') + 1));
    // Only names that can be a volume's list the folder.
    const bool candidate = extension == "rar" || extension == "zip" ||
                           (extension.size() >= 3 &&
                            std::string_view("rsz").find(extension[0]) != std::string_view::npos &&
                            allDigits(extension.substr(1)));
    if (!candidate) {
        return std::nullopt;
    }
    std::vector<std::string> names = namesIn(directoryPart(chosenPath));
    std::transform(names.begin(), names.end(), names.begin(),
                   [](const std::string& other) { return lower(other); });
    switch (archiveOf(chosenPath, names)) {
        case Archive::Rar:
            return set_texts::rarVolume(chosenPath);
        case Archive::Zip:
            return set_texts::splitZipPart(chosenPath);
        case Archive::None:
            break;
    }
    return std::nullopt;
}

bool ArchiveVolumeReader::recognises(const std::string& chosenPath) const {
    return refusalFor(chosenPath).has_value();
}

SetDescription ArchiveVolumeReader::describe(const std::string& chosenPath) const {
    File::openExisting(chosenPath, OpenMode::ReadOnly).close();
    if (auto refusal = refusalFor(chosenPath)) {
        throw Refusal(*refusal);
    }
    throw Refusal(_(set_texts::kNotASet));
}

}  // namespace zelko
