#include "format/SetChecksums.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "fileio/File.h"
#include "fileio/FileSystem.h"
#include "fileio/PathParts.h"
#include "format/ChecksumFile.h"

namespace zelko {
namespace {

// The lines of a list that are about this set, matched by file name.
SetChecksums match(const SetDescription& set, const ChecksumList& list) {
    SetChecksums sums;
    sums.path = list.path;
    sums.kind = list.kind;
    for (const PieceState& piece : set.pieces) {
        const ChecksumEntry* entry = list.find(namePart(piece.path));
        sums.pieceHex.push_back(entry ? entry->hex : std::string());
    }
    if (!set.outputName.empty()) {
        if (const ChecksumEntry* entry = list.find(set.outputName)) {
            sums.wholeHex = entry->hex;
        }
    }
    for (const ChecksumEntry& entry : list.entries) {
        const bool isPiece = std::any_of(
            set.pieces.begin(), set.pieces.end(),
            [&](const PieceState& piece) { return namePart(piece.path) == entry.name; });
        if (!isPiece && entry.name != set.outputName) {
            sums.otherNames.push_back(entry.name);
        }
    }
    return sums;
}

bool coversAnything(const SetChecksums& sums) {
    return !sums.wholeHex.empty() || sums.piecesListed() > 0;
}

// Whether a shared list that cannot be used is about the set: one of its
// lines names one of the set's pieces or the original exactly. Only then
// is it the set's problem; otherwise it is a list of other files. One that
// cannot even be read may be about anything.
bool mentions(const std::string& path, const SetDescription& set, ChecksumSyntax syntax) {
    std::string text;
    try {
        File file = File::openExisting(path, OpenMode::ReadOnly);
        text.resize(static_cast<std::size_t>(std::min(file.size(), kMaxChecksumFileBytes)));
        file.readExact(text.data(), static_cast<std::int64_t>(text.size()));
    } catch (const std::exception&) {
        return true;
    }
    const std::vector<std::string> names = checksumLineNames(text, syntax);
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return (!set.outputName.empty() && name == set.outputName) ||
               std::any_of(set.pieces.begin(), set.pieces.end(),
                           [&](const PieceState& piece) { return namePart(piece.path) == name; });
    });
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// The files named `stem` + `suffix`, the suffix in any letter case: the
// spelling given and its capitals first (found even in a folder that cannot
// be listed), then any other spelling in the folder, in name order.
void addSpellings(std::vector<std::string>& paths, const std::string& folderPath,
                  const std::vector<std::string>& folder, const std::string& stem,
                  std::string_view suffix) {
    auto add = [&](const std::string& path) {
        if (std::find(paths.begin(), paths.end(), path) == paths.end() && fileExists(path)) {
            paths.push_back(path);
        }
    };
    add(folderPath + stem + std::string(suffix));
    add(folderPath + stem + upper(suffix));
    for (const std::string& name : folder) {
        if (name.size() == stem.size() + suffix.size() && name.compare(0, stem.size(), stem) == 0 &&
            equalNoCase(std::string_view(name).substr(stem.size()), suffix)) {
            add(folderPath + name);
        }
    }
}

// The lists named after the set's original, NAME.EXT for each extension in
// order, then BASE.sfv (NAME without its last extension), as cksfv and Total
// Commander name it.
std::vector<std::string> namedLists(const SetDescription& set,
                                    const std::vector<std::string>& folder) {
    std::vector<std::string> paths;
    if (set.outputName.empty()) {
        return paths;
    }
    for (const ChecksumFileName& extension : checksumExtensions()) {
        addSpellings(paths, set.folder, folder, set.outputName, extension.text);
    }
    const std::string extension = extensionPart(set.outputName);
    if (!extension.empty() && extension.size() < set.outputName.size()) {
        addSpellings(paths, set.folder, folder,
                     set.outputName.substr(0, set.outputName.size() - extension.size()), ".sfv");
    }
    return paths;
}

// The shared lists in the folder, in order, each name in any letter case.
std::vector<std::string> sharedLists(const SetDescription& set,
                                     const std::vector<std::string>& folder) {
    std::vector<std::string> paths;
    for (const ChecksumFileName& list : sharedChecksumLists()) {
        addSpellings(paths, set.folder, folder, "", list.text);
    }
    return paths;
}

std::string hex8(std::uint32_t value) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(value));
    return digits;
}

}  // namespace

std::int64_t SetChecksums::piecesListed() const {
    std::int64_t listed = 0;
    for (const auto& hex : pieceHex) {
        listed += hex.empty() ? 0 : 1;
    }
    return listed;
}

std::string SetChecksums::coverage() const {
    const std::int64_t listed = piecesListed();
    const auto count = static_cast<std::int64_t>(pieceHex.size());
    std::string text;
    if (listed > 0) {
        text = listed == count
                   ? (count == 1 ? "la parte" : "las " + std::to_string(count) + " partes")
                   : std::to_string(listed) + " de las " + std::to_string(count) + " partes";
    }
    if (!wholeHex.empty()) {
        text += (text.empty() ? "" : " y ") + std::string("el fichero juntado");
    }
    return text;
}

// Whether a path is one of the set's own pieces: a hex set's "w.b2" is a
// piece, not a BLAKE2 list of "w".
bool isPieceOf(const SetDescription& set, const std::string& path) {
    return std::any_of(set.pieces.begin(), set.pieces.end(),
                       [&](const PieceState& piece) { return piece.path == path; });
}

std::optional<SetChecksums> findSetChecksums(const SetDescription& set) {
    const std::vector<std::string> folder = namesIn(set.folder);
    for (const std::string& path : namedLists(set, folder)) {
        if (isPieceOf(set, path)) {
            continue;
        }
        const ChecksumList list = readChecksumFile(path, *checksumFormatOf(path));
        SetChecksums sums = match(set, list);
        sums.namedAfterTheSet = true;
        if (!coversAnything(sums)) {
            throw BadChecksumFile("El fichero de comprobación " + path +
                                      " no nombra ninguna parte de este juego ni el fichero " +
                                      set.outputName,
                                  path);
        }
        return sums;
    }
    // The set's reader has read its .crc file already.
    if (set.crcFile && set.crc32) {
        SetChecksums sums;
        sums.path = *set.crcFile;
        sums.kind = DigestKind::Crc32;
        sums.pieceHex.resize(set.pieces.size());
        sums.wholeHex = hex8(*set.crc32);
        return sums;
    }
    for (const std::string& path : sharedLists(set, folder)) {
        if (isPieceOf(set, path)) {
            continue;
        }
        const ChecksumFormat format = *checksumFormatOf(path);
        try {
            SetChecksums sums = match(set, readChecksumFile(path, format));
            if (coversAnything(sums)) {
                return sums;
            }
        } catch (const BadChecksumFile&) {
            if (mentions(path, set, format.syntax)) {
                throw;
            }
        }
    }
    // A list of a hash this program cannot compute is not passed over as if
    // there were none.
    for (const std::string& name : folder) {
        const char* algorithm = uncomputableChecksumAlgorithm(name);
        if (algorithm == nullptr) {
            continue;
        }
        const std::string path = set.folder + name;
        if (isPieceOf(set, path)) {
            continue;
        }
        const bool shared = name.find('.') == std::string::npos;
        const bool named = !set.outputName.empty() && name.size() > set.outputName.size() &&
                           name.compare(0, set.outputName.size(), set.outputName) == 0 &&
                           name[set.outputName.size()] == '.' &&
                           name.find('.', set.outputName.size() + 1) == std::string::npos;
        if (named || (shared && mentions(path, set, ChecksumSyntax::Coreutils))) {
            throw uncomputableChecksumFile(path, algorithm);
        }
    }
    return std::nullopt;
}

std::optional<std::string> listedButAbsent(const SetDescription& set,
                                           const std::optional<SetChecksums>& sums) {
    if (!sums || !sums->namedAfterTheSet) {
        return std::nullopt;
    }
    for (const std::string& other : sums->otherNames) {
        if (!fileExists(set.folder + other)) {
            return set.folder + other;
        }
    }
    return std::nullopt;
}

bool listSettlesTheSet(const SetDescription& set, const std::optional<SetChecksums>& sums) {
    return sums && sums->namedAfterTheSet && sums->listsEveryPiece() && !listedButAbsent(set, sums);
}

}  // namespace zelko
