#include "format/SetChecksums.h"

#include <cstdio>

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
    return sums;
}

bool coversAnything(const SetChecksums& sums) {
    return !sums.wholeHex.empty() || sums.piecesListed() > 0;
}

// Whether a shared list that cannot be read mentions the set at all: only
// then is it the set's problem.
bool mentions(const std::string& path, const SetDescription& set) {
    std::string text;
    try {
        File file = File::openExisting(path, OpenMode::ReadOnly);
        text.resize(static_cast<std::size_t>(std::min(file.size(), kMaxChecksumFileBytes)));
        file.readExact(text.data(), static_cast<std::int64_t>(text.size()));
    } catch (const std::exception&) {
        return true;
    }
    if (!set.outputName.empty() && text.find(set.outputName) != std::string::npos) {
        return true;
    }
    return !set.pieces.empty() && text.find(namePart(set.pieces.front().path)) != std::string::npos;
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
        text += (text.empty() ? "" : " y ") + std::string("el fichero unido");
    }
    return text;
}

std::optional<SetChecksums> findSetChecksums(const SetDescription& set) {
    std::vector<std::string> named;
    if (!set.outputName.empty()) {
        const std::string name = set.folder + set.outputName;
        named = {name + ".sha256", name + ".sha1", name + ".md5", name + ".sfv", name + ".SFV"};
        const std::string extension = extensionPart(set.outputName);
        if (!extension.empty() && extension.size() < set.outputName.size()) {
            const std::string base = name.substr(0, name.size() - extension.size());
            named.push_back(base + ".sfv");
            named.push_back(base + ".SFV");
        }
    }
    for (const std::string& path : named) {
        if (!fileExists(path)) {
            continue;
        }
        const ChecksumList list = readChecksumFile(path, *checksumFormatOf(path));
        SetChecksums sums = match(set, list);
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
    for (const char* shared : {"SHA256SUMS", "SHA1SUMS", "MD5SUMS"}) {
        const std::string path = set.folder + shared;
        if (!fileExists(path)) {
            continue;
        }
        try {
            SetChecksums sums = match(set, readChecksumFile(path, *checksumFormatOf(path)));
            if (coversAnything(sums)) {
                return sums;
            }
        } catch (const BadChecksumFile&) {
            if (mentions(path, set)) {
                throw;
            }
        }
    }
    return std::nullopt;
}

}  // namespace zelko
