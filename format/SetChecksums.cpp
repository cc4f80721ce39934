#include "format/SetChecksums.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "fileio/Catalog.h"
#include "fileio/File.h"
#include "fileio/FileSystem.h"
#include "fileio/Folder.h"
#include "fileio/IoError.h"
#include "fileio/PathParts.h"
#include "fileio/ShownPaths.h"
#include "format/ChecksumFile.h"
#include "format/LetterCase.h"
#include "format/PieceSizes.h"
#include "format/SetTexts.h"

namespace zelko {
namespace {

// Whether the set's reader reads its pieces' names in any letter case, as
// a disk that ignores case compares them: the numbered and own readers do
// (FAT and exFAT media leave VIDEO.MP4.001 beside video.mp4.002); Hacha's
// takes the names its header gives and split-style sets refuse a name in
// another case, so their lists' names are compared as they are spelt.
bool readsAnyCase(const SetDescription& set) {
    return set.kind == SetKind::Numbered || set.kind == SetKind::Own;
}

// The names of a set's files as a list's lines are compared with them: in
// composed form, and a path into the set's folder as the name in it
// (`of`); for a set read in any letter case, also folded (`loose`).
class SetNamesKeys {
public:
    explicit SetNamesKeys(const SetDescription& set)
        : anyCase_(readsAnyCase(set)),
          folder_(composedName(set.folder)),
          output_(composedName(set.outputName)),
          looseOutput_(loose(output_)) {
        for (const PieceState& piece : set.pieces) {
            pieces_.push_back(composedName(namePart(piece.path)));
            loosePieces_.push_back(loose(pieces_.back()));
        }
    }

    std::string of(std::string_view listed) const {
        std::string key = composedName(listed);
        if (!folder_.empty() && key.size() > folder_.size() &&
            key.compare(0, folder_.size(), folder_) == 0 &&
            key.find('/', folder_.size()) == std::string::npos) {
            key.erase(0, folder_.size());
        }
        return key;
    }
    // A key as the set's reader compares names: folded for a set read in
    // any letter case, else as it is.
    std::string loose(const std::string& key) const { return anyCase_ ? foldCase(key) : key; }
    const std::vector<std::string>& pieces() const { return pieces_; }
    const std::vector<std::string>& loosePieces() const { return loosePieces_; }
    const std::string& output() const { return output_; }
    const std::string& looseOutput() const { return looseOutput_; }
    // Whether a loose key names one of the set's files.
    bool isSetFile(const std::string& looseKey) const {
        return (!looseOutput_.empty() && looseKey == looseOutput_) ||
               std::find(loosePieces_.begin(), loosePieces_.end(), looseKey) != loosePieces_.end();
    }

private:
    bool anyCase_;
    std::string folder_;
    std::string output_;
    std::string looseOutput_;
    std::vector<std::string> pieces_;
    std::vector<std::string> loosePieces_;
};

// A list's names as SetNamesKeys compares them, one of each per line.
struct ListKeys {
    std::vector<std::string> keys;
    std::vector<std::string> loose;

    ListKeys(const ChecksumList& list, const SetNamesKeys& names) {
        for (const ChecksumEntry& entry : list.entries) {
            keys.push_back(names.of(entry.name));
            loose.push_back(names.loose(keys.back()));
        }
    }
};

BadChecksumFile twoSums(const ChecksumList& list, std::string_view name, const ChecksumEntry& one,
                        const ChecksumEntry& other) {
    return BadChecksumFile(
        formatText(_("El fichero de comprobación {1} da dos sumas distintas del fichero {2}: en "
                     "la línea {3} como {4} y en la línea {5} como {6}"),
                   {list.path, name, std::to_string(one.line), quoted(one.name),
                    std::to_string(other.line), quoted(other.name)}),
        list.path);
}

// The line of a list for one file: the one whose name is the file's own
// bytes, else the one that names it in another normal form, else, for a
// set read in any letter case, the one that names it in another case. Two
// that name it in other forms with different hashes say nothing sure of
// it, and neither does a line in another case whose hash is not the one
// taken: on a disk that ignores case both name this file.
const ChecksumEntry* entryFor(const ChecksumList& list, const ListKeys& keys,
                              const std::string& key, const std::string& looseKey,
                              std::string_view name) {
    const ChecksumEntry* found = nullptr;
    for (std::size_t i = 0; i < keys.keys.size() && found == nullptr; ++i) {
        if (keys.keys[i] == key && list.entries[i].name == name) {
            found = &list.entries[i];
        }
    }
    // Another normal form may be another file on this disk: the file's own
    // spelling settles it.
    const bool exact = found != nullptr;
    for (std::size_t i = 0; i < keys.keys.size() && !exact; ++i) {
        const ChecksumEntry& entry = list.entries[i];
        if (keys.keys[i] != key) {
            continue;
        }
        if (found != nullptr && found->hex != entry.hex) {
            throw BadChecksumFile(
                formatText(
                    _("El fichero de comprobación {1} da dos sumas distintas del fichero {2} "
                      "(líneas {3} y {4})"),
                    {list.path, name, std::to_string(found->line), std::to_string(entry.line)}),
                list.path);
        }
        found = found != nullptr ? found : &entry;
    }
    for (std::size_t i = 0; i < keys.keys.size(); ++i) {
        const ChecksumEntry& entry = list.entries[i];
        if (keys.loose[i] != looseKey || keys.keys[i] == key) {
            continue;
        }
        if (found != nullptr && found->hex != entry.hex) {
            throw twoSums(list, name, *found, entry);
        }
        found = found != nullptr ? found : &entry;
    }
    return found;
}

// The lines of a list that are about this set, matched by file name. In a
// list named after the set, "-" (what sha256sum writes for what it read
// from its input) is the original.
SetChecksums match(const SetDescription& set, const ChecksumList& list, bool namedAfterTheSet) {
    const SetNamesKeys names(set);
    const ListKeys keys(list, names);
    SetChecksums sums;
    sums.path = list.path;
    sums.kind = list.kind;
    sums.namedAfterTheSet = namedAfterTheSet;
    for (std::size_t i = 0; i < set.pieces.size(); ++i) {
        const ChecksumEntry* entry = entryFor(list, keys, names.pieces()[i], names.loosePieces()[i],
                                              namePart(set.pieces[i].path));
        sums.pieceHex.push_back(entry ? entry->hex : std::string());
    }
    const ChecksumEntry* whole =
        names.output().empty()
            ? nullptr
            : entryFor(list, keys, names.output(), names.looseOutput(), set.outputName);
    if (whole == nullptr && namedAfterTheSet) {
        whole = entryFor(list, keys, "-", "-", "-");
    }
    if (whole != nullptr) {
        sums.wholeHex = whole->hex;
    }
    for (std::size_t i = 0; i < keys.keys.size(); ++i) {
        if (!names.isSetFile(keys.loose[i]) && !(namedAfterTheSet && keys.keys[i] == "-")) {
            sums.otherNames.push_back(list.entries[i].name);
        }
    }
    return sums;
}

bool coversAnything(const SetChecksums& sums) {
    return !sums.wholeHex.empty() || sums.piecesListed() > 0;
}

// Whether a list that cannot be used is about the set: one of its lines
// names one of the set's pieces or the original. Only then is it the set's
// problem; otherwise it is a list of other files.
bool mentions(std::string_view text, const SetDescription& set, ChecksumSyntax syntax) {
    const SetNamesKeys names(set);
    const std::vector<std::string> listed = checksumLineNames(text, syntax);
    return std::any_of(listed.begin(), listed.end(), [&](const std::string& name) {
        return names.isSetFile(names.loose(names.of(name)));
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

// The set's folder and its names, listed once.
struct Listing {
    Folder where;
    const std::vector<std::string>& names;
    CaseFamily family;

    Listing(const SetDescription& set, const std::vector<std::string>& folder)
        : where(set.folder), names(folder), family(folder) {}
};

// The files named `stem` + `suffix`, the suffix in any letter case (and
// the stem too for a set read in any case): the spelling given and its
// capitals first (found even in a folder that cannot be listed), then any
// other spelling in the folder, in name order.
void addSpellings(std::vector<std::string>& paths, const Listing& listing, const std::string& stem,
                  std::string_view suffix, bool anyCaseStem) {
    const Folder& where = listing.where;
    auto add = [&](const std::string& name) {
        if (!fileExists(where / name)) {
            return;
        }
        // A disk that ignores case finds the name under the spelling it
        // holds: the list is named as the folder spells it.
        const std::vector<std::string>& spellings = listing.family.spellings(name);
        const bool spelt = spellings.empty() ||
                           std::find(spellings.begin(), spellings.end(), name) != spellings.end();
        const std::string path = where / (spelt ? name : spellings.front());
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
            paths.push_back(path);
        }
    };
    add(stem + std::string(suffix));
    add(stem + upper(suffix));
    const std::string looseName = foldCase(composedName(stem + std::string(suffix)));
    for (const std::string& name : listing.names) {
        const bool spelt =
            anyCaseStem ? foldCase(composedName(name)) == looseName
                        : name.size() == stem.size() + suffix.size() &&
                              name.compare(0, stem.size(), stem) == 0 &&
                              equalNoCase(std::string_view(name).substr(stem.size()), suffix);
        if (spelt) {
            add(name);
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
    const Listing listing(set, folder);
    const bool anyCase = readsAnyCase(set);
    for (const ChecksumFileName& extension : checksumExtensions()) {
        addSpellings(paths, listing, set.outputName, extension.text, anyCase);
    }
    const std::string extension = extensionPart(set.outputName);
    if (!extension.empty() && extension.size() < set.outputName.size()) {
        addSpellings(paths, listing,
                     set.outputName.substr(0, set.outputName.size() - extension.size()), ".sfv",
                     anyCase);
    }
    return paths;
}

// The shared lists in the folder, in order, each name in any letter case.
std::vector<std::string> sharedLists(const SetDescription& set,
                                     const std::vector<std::string>& folder) {
    std::vector<std::string> paths;
    const Listing listing(set, folder);
    for (const ChecksumFileName& list : sharedChecksumLists()) {
        addSpellings(paths, listing, "", list.text, false);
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
    const bool whole = !wholeHex.empty();
    const std::string pieces = std::to_string(count);
    if (listed == 0) {
        // TRANSLATORS: what a checksum file holds sums of, after "(SHA-256 para".
        return whole ? _("el fichero juntado") : std::string();
    }
    if (listed == count && count == 1) {
        return whole ? _("la parte y el fichero juntado") : _("la parte");
    }
    if (listed == count) {
        return formatText(whole ? _("las {1} partes y el fichero juntado") : _("las {1} partes"),
                          {pieces});
    }
    return formatText(
        whole ? _("{1} de las {2} partes y el fichero juntado") : _("{1} de las {2} partes"),
        {std::to_string(listed), pieces});
}

// Whether a path is one of the set's own pieces: a hex set's "w.b2" is a
// piece, not a BLAKE2 list of "w".
bool isPieceOf(const SetDescription& set, const std::string& path) {
    return std::any_of(set.pieces.begin(), set.pieces.end(),
                       [&](const PieceState& piece) { return piece.path == path; });
}

namespace {

// A file beside the set read as a checksum list, and what it is to the set.
struct ListReading {
    enum class Is {
        // It names one of the set's pieces or the original: `sums`.
        TheSets,
        // It names one of them, and cannot be used: `bad`.
        Unusable,
        // It names none of them.
        OtherFiles,
    };
    Is is = Is::OtherFiles;
    std::string path;
    std::optional<SetChecksums> sums;
    std::optional<BadChecksumFile> bad;
    // The strength of its hash (0 the strongest), or kUncheckable.
    std::size_t rank = 0;
};

constexpr std::size_t kUncheckable = ~std::size_t{0};

// The place of a hash in the order of the extensions, strongest first.
std::size_t rankOf(DigestKind kind) {
    const auto extensions = checksumExtensions();
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        if (extensions[i].format.kind == kind) {
            return i;
        }
    }
    return kUncheckable;
}

// Reads a list's text as the format says, and judges it against the set.
ListReading readingOf(const SetDescription& set, const std::string& path, const std::string& text,
                      const SniffedList& format) {
    ListReading reading;
    reading.path = path;
    const bool checkable = format.doubt == SniffedList::Doubt::None;
    reading.rank = checkable ? rankOf(format.format.kind) : kUncheckable;
    try {
        if (!checkable) {
            throw uncheckableList(path, format);
        }
        SetChecksums sums = match(set, parseChecksumText(text, format.format, path), false);
        if (coversAnything(sums)) {
            reading.is = ListReading::Is::TheSets;
            reading.sums = std::move(sums);
        }
    } catch (const BadChecksumFile& bad) {
        if (mentions(text, set, format.format.syntax)) {
            reading.is = ListReading::Is::Unusable;
            reading.bad = bad;
        }
    }
    return reading;
}

// The text of a file that may be a checksum list, read once: none when it
// is bigger than a list, no text or no list by its first lines, or cannot
// be read.
std::optional<std::string> listText(const std::string& path) {
    const std::optional<std::int64_t> size = fileSize(path);
    if (!size || *size > kMaxChecksumFileBytes) {
        return std::nullopt;
    }
    try {
        File file = File::openExisting(path, OpenMode::ReadOnly);
        const std::int64_t length = file.size();
        if (length > kMaxChecksumFileBytes) {
            return std::nullopt;
        }
        // Most files show in their first bytes that they are no list.
        constexpr std::int64_t kFirstBytes = 4096;
        std::string text(static_cast<std::size_t>(length), '\0');
        const std::int64_t first = std::min(length, kFirstBytes);
        file.readExact(text.data(), first);
        if (!mayBeChecksumList(std::string_view(text).substr(0, static_cast<std::size_t>(first)))) {
            return std::nullopt;
        }
        file.readExact(text.data() + first, length - first);
        return text;
    } catch (const IoError&) {
        return std::nullopt;
    }
}

// At most one byte more than a list may have, so that a bigger one is told.
std::string sharedListText(const std::string& path) {
    File file = File::openExisting(path, OpenMode::ReadOnly);
    std::string text(static_cast<std::size_t>(std::min(file.size(), kMaxChecksumFileBytes + 1)),
                     '\0');
    file.readExact(text.data(), static_cast<std::int64_t>(text.size()));
    return text;
}

// Files beside a set that are never read as its lists: its pieces (a hex
// set's "w.b2" is a piece, not a BLAKE2 list of "w"), its .crc and info
// files, and Zelko's own hidden files.
bool neverAList(const SetDescription& set, const std::string& name) {
    const std::string path = Folder(set.folder) / name;
    return isPieceOf(set, path) || path == set.crcFile || path == set.foreignCrcFile ||
           path == set.infoFile || name.compare(0, 7, ".zelko-") == 0;
}

// Step 3: the shared lists and the files whose lines are checksum lines,
// each read once. A list of a hash that cannot be checked goes among the
// last.
std::vector<ListReading> readLists(const SetDescription& set,
                                   const std::vector<std::string>& folder,
                                   const CompanionOwners& owners) {
    std::vector<ListReading> readings;
    const std::vector<std::string> shared = sharedLists(set, folder);
    for (const std::string& path : shared) {
        if (!neverAList(set, namePart(path)) && owners.trusted(path)) {
            readings.push_back(
                readingOf(set, path, sharedListText(path), {*checksumFormatOf(path), {}, {}}));
        }
    }
    const Folder where(set.folder);
    for (const std::string& name : folder) {
        const std::string path = where / name;
        if (neverAList(set, name) || uncomputableChecksumAlgorithm(name) != nullptr ||
            std::find(shared.begin(), shared.end(), path) != shared.end()) {
            continue;
        }
        const std::optional<std::string> text = listText(path);
        const std::optional<SniffedList> sniffed =
            text ? sniffChecksumList(*text, name) : std::nullopt;
        if (sniffed) {
            readings.push_back(readingOf(set, path, *text, *sniffed));
        }
    }
    std::stable_sort(readings.begin(), readings.end(),
                     [](const ListReading& a, const ListReading& b) { return a.rank < b.rank; });
    return readings;
}

// Step 1: the first list named after the set, if any.
std::optional<SetChecksums> namedList(const SetDescription& set,
                                      const std::vector<std::string>& folder,
                                      const CompanionOwners& owners) {
    for (const std::string& path : namedLists(set, folder)) {
        if (isPieceOf(set, path) || !owners.trusted(path)) {
            continue;
        }
        SetChecksums sums = match(set, readChecksumFile(path, *checksumFormatOf(path)), true);
        if (!coversAnything(sums)) {
            throw BadChecksumFile(formatText(_("El fichero de comprobación {1} no nombra ninguna "
                                               "parte de este juego ni el fichero {2}"),
                                             {path, set.outputName}),
                                  path);
        }
        return sums;
    }
    return std::nullopt;
}

// Step 4: a list, by its name, of a hash this program cannot compute, is
// not passed over as if there were none; a shared one only when it names
// the set, else it is among the lists of other files.
void refuseUncomputable(const SetDescription& set, const std::vector<std::string>& folder,
                        std::vector<std::string>& otherLists) {
    const Folder where(set.folder);
    for (const std::string& name : folder) {
        const char* algorithm = uncomputableChecksumAlgorithm(name);
        if (algorithm == nullptr || neverAList(set, name)) {
            continue;
        }
        const std::string path = where / name;
        const bool shared = name.find('.') == std::string::npos;
        // NAME.EXT, NAME spelt as the set's reader reads names.
        const std::size_t dot = name.rfind('.');
        const std::string stem = dot == std::string::npos ? std::string() : name.substr(0, dot);
        const bool named = !set.outputName.empty() && !stem.empty() &&
                           (stem == set.outputName ||
                            (readsAnyCase(set) && foldCase(composedName(stem)) ==
                                                      foldCase(composedName(set.outputName))));
        if (named) {
            throw uncomputableChecksumFile(path, algorithm);
        }
        if (shared) {
            std::string text;
            try {
                text = sharedListText(path);
            } catch (const std::exception&) {
                // One that cannot be read may be about anything.
                throw uncomputableChecksumFile(path, algorithm);
            }
            if (mentions(text, set, ChecksumSyntax::Coreutils)) {
                throw uncomputableChecksumFile(path, algorithm);
            }
            otherLists.push_back(path);
        }
    }
}

}  // namespace

ChecksumSearch searchSetChecksums(const SetDescription& set) {
    ChecksumSearch search;
    // Only what the pieces' owner (or whoever alone may write here) put
    // beside them is evidence of them; the other users' files are not read.
    const auto chosen = std::find_if(set.pieces.begin(), set.pieces.end(),
                                     [](const PieceState& piece) { return piece.present; });
    const CompanionOwners owners(Folder(set.folder),
                                 chosen == set.pieces.end() ? std::string() : chosen->path);
    std::vector<std::string> folder;
    for (const std::string& name : namesIn(set.folder)) {
        const std::string path = Folder(set.folder) / name;
        if (owners.trusted(path) || isPieceOf(set, path)) {
            folder.push_back(name);
        } else if (!neverAList(set, name) &&
                   (checksumFormatOf(path) || uncomputableChecksumAlgorithm(name) != nullptr ||
                    (name.size() > 4 && foldCase(name.substr(name.size() - 4)) == ".crc"))) {
            search.notes.push_back(set_texts::companionNotOwned(path));
        }
    }
    search.sums = namedList(set, folder, owners);
    if (search.sums) {
        return search;
    }
    // The set's reader has read its .crc file already.
    if (set.crcFile && set.crc32 && owners.trusted(*set.crcFile)) {
        SetChecksums sums;
        sums.path = *set.crcFile;
        sums.kind = DigestKind::Crc32;
        sums.pieceHex.resize(set.pieces.size());
        sums.wholeHex = hex8(*set.crc32);
        search.sums = std::move(sums);
        return search;
    }
    std::vector<ListReading> readings = readLists(set, folder, owners);
    for (ListReading& reading : readings) {
        if (reading.rank == kUncheckable) {
            break;
        }
        if (reading.is == ListReading::Is::TheSets) {
            search.sums = std::move(reading.sums);
            return search;
        }
        if (reading.is == ListReading::Is::Unusable) {
            throw *reading.bad;
        }
    }
    refuseUncomputable(set, folder, search.otherLists);
    for (const ListReading& reading : readings) {
        if (reading.is == ListReading::Is::Unusable) {
            throw *reading.bad;
        }
        search.otherLists.push_back(reading.path);
    }
    if (set.foreignCrcFile) {
        search.otherLists.push_back(*set.foreignCrcFile);
    }
    std::sort(search.otherLists.begin(), search.otherLists.end());
    return search;
}

std::optional<SetChecksums> findSetChecksums(const SetDescription& set) {
    return searchSetChecksums(set).sums;
}

std::optional<std::string> listedButAbsent(const SetDescription& set,
                                           const std::optional<SetChecksums>& sums) {
    if (!sums || !sums->namedAfterTheSet) {
        return std::nullopt;
    }
    const SetNamesKeys names(set);
    std::optional<std::vector<std::string>> folder;
    for (const std::string& other : sums->otherNames) {
        const std::string path = other.front() == '/' ? other : Folder(set.folder) / other;
        if (fileExists(path)) {
            continue;
        }
        // There under another normal form of its name, or in another case
        // for a set read in any case.
        const std::string key = names.of(other);
        if (key.find('/') == std::string::npos) {
            if (!folder) {
                folder = namesIn(set.folder);
            }
            const std::string looseKey = names.loose(key);
            if (std::any_of(folder->begin(), folder->end(), [&](const std::string& name) {
                    return names.loose(composedName(name)) == looseKey;
                })) {
                continue;
            }
        }
        return path;
    }
    return std::nullopt;
}

std::vector<std::string> endAtTheListsEnd(SetDescription& set, SetChecksums& sums) {
    if (set.kind != SetKind::Numbered && set.kind != SetKind::Letters) {
        return {};
    }
    const std::vector<std::string>& hex = sums.pieceHex;
    const auto listed = static_cast<std::size_t>(
        std::find_if(hex.begin(), hex.end(), [](const std::string& h) { return h.empty(); }) -
        hex.begin());
    if (listed == 0 || listed >= set.pieces.size() ||
        std::any_of(hex.begin() + static_cast<std::ptrdiff_t>(listed), hex.end(),
                    [](const std::string& h) { return !h.empty(); })) {
        return {};
    }
    std::vector<std::string> notes;
    for (const std::string& stray : endSetAt(set, static_cast<std::int64_t>(listed))) {
        notes.push_back(
            set_texts::strayLeftOut(stray, sums.path, static_cast<std::int64_t>(listed)));
    }
    sums.pieceHex.resize(listed);
    return notes;
}

bool listSettlesTheSet(const SetDescription& set, const std::optional<SetChecksums>& sums) {
    return sums && sums->namedAfterTheSet && sums->listsEveryPiece() && !listedButAbsent(set, sums);
}

}  // namespace zelko
