#include "format/ChecksumFile.h"

#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "fileio/Catalog.h"
#include "fileio/File.h"
#include "fileio/PathParts.h"
#include "fileio/ShownPaths.h"

namespace zelko {
namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string lowercase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return out;
}

std::size_t hexRun(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && isHexDigit(text[n])) {
        ++n;
    }
    return n;
}

// Builds the messages of one file, so that each one names it the same way.
class Complaints {
public:
    Complaints(const std::string& path, DigestKind kind) : path_(path), kind_(kind) {}

    [[noreturn]] void notText() const {
        fail(formatText(_("El fichero de comprobación {1} no es un fichero de texto: no se puede "
                          "usar para comprobar las partes"),
                        {path_}));
    }
    [[noreturn]] void unreadable(std::int64_t line, std::string_view text) const {
        constexpr std::size_t kShown = 60;
        std::size_t cut = std::min(kShown, text.size());
        // Never cut a UTF-8 character in two.
        while (cut < text.size() && cut > 0 &&
               (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        std::string shown(text.substr(0, cut));
        if (cut < text.size()) {
            shown += "...";
        }
        fail(formatText(_("La línea {1} del fichero de comprobación {2} no tiene la forma de una "
                          "suma de comprobación: {3}"),
                        {std::to_string(line), path_, quoted(shown)}));
    }
    [[noreturn]] void wrongLength(std::int64_t line, std::size_t digits) const {
        fail(formatText(_("La línea {1} del fichero de comprobación {2} tiene una suma de {3} "
                          "cifras, y una suma {4} tiene {5}"),
                        {std::to_string(line), path_, std::to_string(digits),
                         Digest::displayName(kind_), std::to_string(Digest::hexLength(kind_))}));
    }
    [[noreturn]] void wrongAlgorithm(std::int64_t line, std::string_view tag) const {
        fail(formatText(_("La línea {1} del fichero de comprobación {2} es una suma {3}, y el "
                          "fichero es de sumas {4}"),
                        {std::to_string(line), path_, tag, Digest::displayName(kind_)}));
    }
    [[noreturn]] void twice(const std::string& name, std::int64_t first,
                            std::int64_t second) const {
        fail(formatText(_("El fichero de comprobación {1} da dos sumas distintas del fichero {2} "
                          "(líneas {3} y {4})"),
                        {path_, name, std::to_string(first), std::to_string(second)}));
    }
    [[noreturn]] void empty() const {
        fail(formatText(
            _("El fichero de comprobación {1} no contiene ninguna suma de comprobación"), {path_}));
    }
    [[noreturn]] void noColumn() const {
        fail(formatText(_("La cabecera del fichero de comprobación {1} no tiene una columna de "
                          "sumas {2}"),
                        {path_, Digest::displayName(kind_)}));
    }
    [[noreturn]] void tooBig() const {
        fail(formatText(_("El fichero de comprobación {1} ocupa más de 1 MiB: Zelko lee como mucho "
                          "1 MiB de un fichero de comprobación, y este no puede ser una lista de "
                          "partes"),
                        {path_}));
    }

private:
    [[noreturn]] void fail(const std::string& text) const { throw BadChecksumFile(text, path_); }

    const std::string& path_;
    DigestKind kind_;
};

// Text here means no control bytes but tab, line feed, carriage return
// (and form feed, which some editors leave); any byte of 0x80 and up is
// allowed, as names may be in any 8-bit code page.
bool looksLikeText(std::string_view bytes) {
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || u == 0x7F;
    });
}

// The coreutils escaped name: a line that starts with "\" has "\\", "\n"
// and "\r" in its name for a backslash, a line feed and a carriage return.
std::optional<std::string> unescape(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            out += name[i];
            continue;
        }
        if (++i == name.size()) {
            return std::nullopt;
        }
        switch (name[i]) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

// A name a list gives a hash by (a tag, a hashdeep column) and the hash.
struct Tag {
    std::string_view text;
    DigestKind kind;
};
// As the coreutils tools (and b2sum) write them with --tag, and BSD md5 and
// sha* without -r.
constexpr Tag kTags[] = {
    {"MD5", DigestKind::Md5},
    {"SHA1", DigestKind::Sha1},
    {"SHA224", DigestKind::Sha224},
    {"SHA256", DigestKind::Sha256},
    {"SHA384", DigestKind::Sha384},
    {"SHA512", DigestKind::Sha512},
    {"BLAKE2b", DigestKind::Blake2b512},
    {"BLAKE2b-512", DigestKind::Blake2b512},
};

// Tags of hashes this program does not compute that a list of one of its
// kinds may still meet: b2sum -l N writes "BLAKE2b-N", rhash "SHA3-N".
bool otherAlgorithmTag(std::string_view tag) {
    for (std::string_view family : {"BLAKE2b-", "SHA3-"}) {
        if (tag.size() > family.size() && tag.substr(0, family.size()) == family &&
            std::all_of(tag.begin() + static_cast<std::ptrdiff_t>(family.size()), tag.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            return true;
        }
    }
    return false;
}

bool isTagCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// The parts of a tagged line, "ALGO (name) = HEX" (any blanks around the
// parenthesis and the "=", as the tools that write and read them allow).
struct Tagged {
    std::string_view tag;
    std::string_view name;
    std::string_view hex;
};

std::optional<Tagged> splitTagged(std::string_view line) {
    std::size_t tagEnd = 0;
    while (tagEnd < line.size() && isTagCharacter(line[tagEnd])) {
        ++tagEnd;
    }
    std::size_t open = tagEnd;
    while (open < line.size() && line[open] == ' ') {
        ++open;
    }
    if (tagEnd == 0 || open == line.size() || line[open] != '(') {
        return std::nullopt;
    }
    std::size_t hexStart = line.size();
    while (hexStart > 0 && isHexDigit(line[hexStart - 1])) {
        --hexStart;
    }
    std::size_t at = hexStart;
    while (at > 0 && line[at - 1] == ' ') {
        --at;
    }
    if (at == 0 || line[at - 1] != '=') {
        return std::nullopt;
    }
    --at;
    while (at > 0 && line[at - 1] == ' ') {
        --at;
    }
    if (at == 0 || line[at - 1] != ')' || at - 1 <= open) {
        return std::nullopt;
    }
    return Tagged{line.substr(0, tagEnd), line.substr(open + 1, at - 2 - open),
                  line.substr(hexStart)};
}

// The parts of a coreutils line as it is written, before they are judged:
// the tag of a tagged line (empty for "HEX  name"), the name (in its
// escaped form when `escaped`) and the hash. Untagged lines are read as
// md5sum -c reads them: the hash, one blank, an optional mode character
// (" " text, "*" binary), the name; so "HEX  name", "HEX *name" and the
// one-space "HEX name" of md5 -r all give "name". None for a line of
// neither shape.
struct CoreutilsParts {
    std::string_view tag;
    std::string_view name;
    std::string_view hex;
    bool escaped = false;
};

std::optional<CoreutilsParts> splitCoreutilsLine(std::string_view line) {
    while (!line.empty() && isBlank(line.front())) {
        line.remove_prefix(1);
    }
    CoreutilsParts parts;
    parts.escaped = !line.empty() && line.front() == '\\';
    if (parts.escaped) {
        line.remove_prefix(1);
    }
    const std::size_t digits = hexRun(line);
    if (digits > 0 && digits + 1 < line.size() && isBlank(line[digits])) {
        parts.hex = line.substr(0, digits);
        std::size_t start = digits + 1;
        if (line[start] == ' ' || line[start] == '*') {
            ++start;
        }
        parts.name = line.substr(start);
        return parts;
    }
    if (const auto tagged = splitTagged(line)) {
        parts.tag = tagged->tag;
        parts.name = tagged->name;
        parts.hex = tagged->hex;
        return parts;
    }
    return std::nullopt;
}

// Parses one coreutils line into name and hash, or says what is wrong.
ChecksumEntry parseCoreutilsLine(std::string_view line, std::int64_t number, DigestKind kind,
                                 const Complaints& complain) {
    const auto parts = splitCoreutilsLine(line);
    if (!parts) {
        complain.unreadable(number, line);
    }
    if (!parts->tag.empty()) {
        const auto known = std::find_if(std::begin(kTags), std::end(kTags),
                                        [&](const Tag& t) { return t.text == parts->tag; });
        if (known == std::end(kTags)) {
            if (!otherAlgorithmTag(parts->tag)) {
                complain.unreadable(number, line);
            }
            complain.wrongAlgorithm(number, parts->tag);
        }
        if (known->kind != kind) {
            complain.wrongAlgorithm(number, Digest::displayName(known->kind));
        }
    }
    if (parts->name.empty() || parts->hex.empty()) {
        complain.unreadable(number, line);
    }
    if (parts->hex.size() != Digest::hexLength(kind)) {
        complain.wrongLength(number, parts->hex.size());
    }
    ChecksumEntry entry;
    if (parts->escaped) {
        auto plain = unescape(parts->name);
        if (!plain) {
            complain.unreadable(number, line);
        }
        entry.name = std::move(*plain);
    } else {
        entry.name = std::string(parts->name);
    }
    entry.hex = lowercase(parts->hex);
    entry.line = number;
    return entry;
}

// The parts of an SFV line as it is written: the name (all before the last
// field, without the blanks around it) and the last field. None for a line
// of one field.
struct SfvParts {
    std::string_view name;
    std::string_view hex;
};

std::optional<SfvParts> splitSfvLine(std::string_view line) {
    std::size_t end = line.size();
    while (end > 0 && isBlank(line[end - 1])) {
        --end;
    }
    line = line.substr(0, end);
    std::size_t split = line.size();
    while (split > 0 && !isBlank(line[split - 1])) {
        --split;
    }
    std::size_t nameEnd = split;
    while (nameEnd > 0 && isBlank(line[nameEnd - 1])) {
        --nameEnd;
    }
    std::size_t nameStart = 0;
    while (nameStart < nameEnd && isBlank(line[nameStart])) {
        ++nameStart;
    }
    if (nameStart == nameEnd || split == line.size()) {
        return std::nullopt;
    }
    return SfvParts{line.substr(nameStart, nameEnd - nameStart), line.substr(split)};
}

// Parses one SFV line: the CRC is the last field, the name all before it.
ChecksumEntry parseSfvLine(std::string_view line, std::int64_t number, const Complaints& complain) {
    const auto parts = splitSfvLine(line);
    if (!parts || hexRun(parts->hex) != parts->hex.size()) {
        complain.unreadable(number, line);
    }
    if (parts->hex.size() != Digest::hexLength(DigestKind::Crc32)) {
        complain.wrongLength(number, parts->hex.size());
    }
    return ChecksumEntry{std::string(parts->name), lowercase(parts->hex), number};
}

// The lines of a checksum file's text that hold a sum, or should: not
// blank, not a comment (";" in SFV; "#" in the coreutils lists, as those
// published beside downloads often carry), each with its number and
// without its line end.
template <typename Take>
void forEachSumLine(std::string_view text, ChecksumSyntax syntax, const Take& take) {
    std::int64_t number = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (std::all_of(line.begin(), line.end(), [](char c) { return isBlank(c) || c == '\f'; })) {
            continue;
        }
        const char first = line.front();
        if ((syntax == ChecksumSyntax::Sfv && first == ';') ||
            (syntax != ChecksumSyntax::Sfv && first == '#')) {
            continue;
        }
        take(line, number);
    }
}

// "./name" is the same file as "name" to the tools that check it.
void dropDotSlash(std::string& name) {
    if (name.size() > 2 && name.compare(0, 2, "./") == 0) {
        name.erase(0, 2);
    }
}

// The text of a list as UTF-8: without the byte order mark Windows editors
// start UTF-8 with, or decoded from UTF-16 after its byte order mark (as
// Windows tools write lists). None for UTF-16 that cannot be decoded (a
// lone surrogate, an odd byte at the end). With `whole` false the bytes are
// a file's beginning: a character they cut at the end is left out.
std::optional<std::string> utf8Text(std::string_view bytes, bool whole) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        return std::string(bytes.substr(3));
    }
    const std::string_view mark = bytes.substr(0, 2);
    const char* encoding = mark == "\xFF\xFE"   ? "UTF-16LE"
                           : mark == "\xFE\xFF" ? "UTF-16BE"
                                                : nullptr;
    if (encoding == nullptr) {
        return std::string(bytes);
    }
    bytes.remove_prefix(2);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, void (*)(UConverter*)> converter(ucnv_open(encoding, &status),
                                                                       ucnv_close);
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    std::u16string units(bytes.size() / 2 + 1, u'\0');
    UChar* target = units.data();
    const char* source = bytes.data();
    ucnv_toUnicode(converter.get(), &target, units.data() + units.size(), &source,
                   bytes.data() + bytes.size(), nullptr, static_cast<UBool>(whole), &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    std::string text;
    icu::UnicodeString(units.data(), static_cast<std::int32_t>(target - units.data()))
        .toUTF8String(text);
    return text;
}

// The hashes hashdeep lists in columns of their own, strongest first, as a
// list's columns are chosen.
constexpr Tag kHashdeepColumns[] = {
    {"sha256", DigestKind::Sha256},
    {"sha1", DigestKind::Sha1},
    {"md5", DigestKind::Md5},
};
// The hashes hashdeep writes that this program does not compute.
constexpr std::string_view kOtherHashdeepColumns[][2] = {{"tiger", "Tiger"},
                                                         {"whirlpool", "Whirlpool"}};

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// hashdeep's header: "%%%% HASHDEEP-1.0", then its columns.
constexpr std::string_view kHashdeepVersion = "%%%% HASHDEEP-";
constexpr std::string_view kHashdeepHeader = "%%%% ";

// The columns of hashdeep's columns line ("%%%% size,md5,filename"); empty
// for any other line, and when the name is not the last column.
std::vector<std::string_view> hashdeepColumns(std::string_view line) {
    std::vector<std::string_view> columns;
    if (!startsWith(line, kHashdeepHeader) || startsWith(line, kHashdeepVersion)) {
        return columns;
    }
    line.remove_prefix(kHashdeepHeader.size());
    while (true) {
        const std::size_t comma = line.find(',');
        columns.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        line.remove_prefix(comma + 1);
    }
    if (columns.size() < 2 || columns.back() != "filename") {
        columns.clear();
    }
    return columns;
}

// A hashdeep line split into its columns, the name (the last) holding any
// commas left; none for a line of fewer.
std::optional<std::vector<std::string_view>> hashdeepFields(std::string_view line,
                                                            std::size_t columns) {
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < columns) {
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos) {
            return std::nullopt;
        }
        fields.push_back(line.substr(0, comma));
        line.remove_prefix(comma + 1);
    }
    fields.push_back(line);
    return fields;
}

// Walks a hashdeep list's lines: `take(fields, columns, column, line,
// number)` for each line of a file, with the columns of the header before
// it (none: no fields), `column` the index of `kind`'s hashes among them
// (npos when the header has no such column). A header may come again, as
// in lists written one after the other into a file.
template <typename Take>
void forEachHashdeepLine(std::string_view text, DigestKind kind, const Take& take) {
    std::vector<std::string_view> columns;
    std::size_t column = std::string_view::npos;
    bool version = false;
    forEachSumLine(text, ChecksumSyntax::Hashdeep, [&](std::string_view line, std::int64_t number) {
        if (startsWith(line, kHashdeepVersion)) {
            version = true;
            return;
        }
        if (version) {
            std::vector<std::string_view> named = hashdeepColumns(line);
            if (!named.empty()) {
                columns = std::move(named);
                column = std::string_view::npos;
                for (std::size_t i = 0; i < columns.size(); ++i) {
                    const auto known =
                        std::find_if(std::begin(kHashdeepColumns), std::end(kHashdeepColumns),
                                     [&](const Tag& c) { return c.text == columns[i]; });
                    if (known != std::end(kHashdeepColumns) && known->kind == kind) {
                        column = i;
                    }
                }
                return;
            }
        }
        std::optional<std::vector<std::string_view>> fields;
        if (!columns.empty()) {
            fields = hashdeepFields(line, columns.size());
        }
        take(fields, columns, column, line, number);
    });
}

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Parses a hashdeep list's lines into `list`.
void parseHashdeep(std::string_view text, DigestKind kind, const Complaints& complain,
                   ChecksumList& list) {
    forEachHashdeepLine(
        text, kind,
        [&](const std::optional<std::vector<std::string_view>>& fields,
            const std::vector<std::string_view>& columns, std::size_t column, std::string_view line,
            std::int64_t number) {
            if (!fields || fields->back().empty()) {
                complain.unreadable(number, line);
            }
            if (column == std::string_view::npos) {
                complain.noColumn();
            }
            for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
                const std::string_view field = (*fields)[i];
                if (columns[i] == "size" ? !allDigits(field) : hexRun(field) != field.size()) {
                    complain.unreadable(number, line);
                }
            }
            const std::string_view hex = (*fields)[column];
            if (hex.size() != Digest::hexLength(kind)) {
                complain.wrongLength(number, hex.size());
            }
            list.entries.push_back(
                ChecksumEntry{std::string(fields->back()), lowercase(hex), number});
        });
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           lowercase(text.substr(text.size() - suffix.size())) == suffix;
}

}  // namespace

const ChecksumEntry* ChecksumList::find(std::string_view name) const {
    for (const ChecksumEntry& entry : entries) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

namespace {

constexpr ChecksumFormat coreutils(DigestKind kind) {
    return {ChecksumSyntax::Coreutils, kind};
}

constexpr ChecksumFileName kExtensions[] = {
    {".sha512", coreutils(DigestKind::Sha512)},
    {".sha512sum", coreutils(DigestKind::Sha512)},
    {".b2", coreutils(DigestKind::Blake2b512)},
    {".b2sum", coreutils(DigestKind::Blake2b512)},
    {".sha384", coreutils(DigestKind::Sha384)},
    {".sha384sum", coreutils(DigestKind::Sha384)},
    {".sha256", coreutils(DigestKind::Sha256)},
    {".sha256sum", coreutils(DigestKind::Sha256)},
    {".sha224", coreutils(DigestKind::Sha224)},
    {".sha224sum", coreutils(DigestKind::Sha224)},
    {".sha1", coreutils(DigestKind::Sha1)},
    {".sha1sum", coreutils(DigestKind::Sha1)},
    {".md5", coreutils(DigestKind::Md5)},
    {".md5sum", coreutils(DigestKind::Md5)},
    {".sfv", {ChecksumSyntax::Sfv, DigestKind::Crc32}},
};

constexpr ChecksumFileName kSharedLists[] = {
    {"SHA512SUMS", coreutils(DigestKind::Sha512)}, {"B2SUMS", coreutils(DigestKind::Blake2b512)},
    {"SHA384SUMS", coreutils(DigestKind::Sha384)}, {"SHA256SUMS", coreutils(DigestKind::Sha256)},
    {"SHA224SUMS", coreutils(DigestKind::Sha224)}, {"SHA1SUMS", coreutils(DigestKind::Sha1)},
    {"MD5SUMS", coreutils(DigestKind::Md5)},
};

struct Uncomputable {
    std::string_view text;
    const char* algorithm;
};

constexpr Uncomputable kUncomputableExtensions[] = {
    {".sha3", "SHA-3"},   {".sha3sum", "SHA-3"}, {".b3", "BLAKE3"},
    {".b3sum", "BLAKE3"}, {".xxh", "xxHash"},    {".xxh32", "xxHash"},
    {".xxh64", "xxHash"}, {".xxh128", "xxHash"}, {".xxh3", "xxHash"},
};

constexpr Uncomputable kUncomputableLists[] = {{"SHA3SUMS", "SHA-3"}, {"B3SUMS", "BLAKE3"}};

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && lowercase(a) == lowercase(b);
}

}  // namespace

std::span<const ChecksumFileName> checksumExtensions() {
    return kExtensions;
}

std::span<const ChecksumFileName> sharedChecksumLists() {
    return kSharedLists;
}

std::optional<ChecksumFormat> checksumFormatOf(std::string_view fileName) {
    const std::string name = namePart(fileName);
    for (const ChecksumFileName& known : kSharedLists) {
        if (equalNoCase(name, known.text)) {
            return known.format;
        }
    }
    for (const ChecksumFileName& known : kExtensions) {
        if (name.size() > known.text.size() && endsWithNoCase(name, known.text)) {
            return known.format;
        }
    }
    return std::nullopt;
}

const char* uncomputableChecksumAlgorithm(std::string_view fileName) {
    const std::string name = namePart(fileName);
    for (const Uncomputable& known : kUncomputableLists) {
        if (equalNoCase(name, known.text)) {
            return known.algorithm;
        }
    }
    for (const Uncomputable& known : kUncomputableExtensions) {
        if (name.size() > known.text.size() && endsWithNoCase(name, known.text)) {
            return known.algorithm;
        }
    }
    return nullptr;
}

BadChecksumFile uncomputableChecksumFile(const std::string& path, const char* algorithm) {
    return BadChecksumFile(formatText(_("El fichero de comprobación {1} es de sumas {2}, que Zelko "
                                        "no sabe calcular: no se puede usar para comprobar las "
                                        "partes"),
                                      {path, algorithm}),
                           path);
}

ChecksumList parseChecksumText(std::string_view text, ChecksumFormat format,
                               const std::string& path) {
    const Complaints complain(path, format.kind);
    if (static_cast<std::int64_t>(text.size()) > kMaxChecksumFileBytes) {
        complain.tooBig();
    }
    const std::optional<std::string> decoded = utf8Text(text, true);
    if (!decoded || !looksLikeText(*decoded)) {
        complain.notText();
    }
    ChecksumList list;
    list.path = path;
    list.kind = format.kind;
    if (format.syntax == ChecksumSyntax::Hashdeep) {
        parseHashdeep(*decoded, format.kind, complain, list);
    } else {
        forEachSumLine(*decoded, format.syntax, [&](std::string_view line, std::int64_t number) {
            list.entries.push_back(format.syntax == ChecksumSyntax::Sfv
                                       ? parseSfvLine(line, number, complain)
                                       : parseCoreutilsLine(line, number, format.kind, complain));
        });
    }
    // A name given again with its sum (lists appended one to the other)
    // says nothing new, and is read once; with another sum it says nothing
    // sure of that file.
    std::map<std::string, ChecksumEntry, std::less<>> first;
    std::vector<ChecksumEntry> entries;
    for (ChecksumEntry& entry : list.entries) {
        dropDotSlash(entry.name);
        const auto [at, isNew] = first.emplace(entry.name, entry);
        if (isNew) {
            entries.push_back(std::move(entry));
        } else if (at->second.hex != entry.hex) {
            complain.twice(entry.name, at->second.line, entry.line);
        }
    }
    list.entries = std::move(entries);
    if (list.entries.empty()) {
        complain.empty();
    }
    return list;
}

std::vector<std::string> checksumLineNames(std::string_view text, ChecksumSyntax syntax) {
    auto nameOf = [syntax](std::string_view line) -> std::optional<std::string> {
        if (syntax == ChecksumSyntax::Sfv) {
            const auto parts = splitSfvLine(line);
            return parts ? std::optional<std::string>(parts->name) : std::nullopt;
        }
        const auto parts = splitCoreutilsLine(line);
        if (!parts || parts->name.empty()) {
            return std::nullopt;
        }
        return parts->escaped ? unescape(parts->name) : std::optional<std::string>(parts->name);
    };
    std::vector<std::string> names;
    const std::string decoded = utf8Text(text, true).value_or(std::string());
    auto add = [&](std::optional<std::string> name) {
        if (name && !name->empty()) {
            dropDotSlash(*name);
            names.push_back(std::move(*name));
        }
    };
    if (syntax == ChecksumSyntax::Hashdeep) {
        forEachHashdeepLine(
            decoded, DigestKind::Sha256,
            [&](const std::optional<std::vector<std::string_view>>& fields,
                const std::vector<std::string_view>& /*columns*/, std::size_t /*column*/,
                std::string_view /*line*/, std::int64_t /*number*/) {
                if (fields) {
                    add(std::string(fields->back()));
                }
            });
        return names;
    }
    forEachSumLine(decoded, syntax,
                   [&](std::string_view line, std::int64_t /*number*/) { add(nameOf(line)); });
    return names;
}

namespace {

// The format a name gives a list, also under a ".txt" added to it
// ("SHA256SUMS.txt", "video.mkv.sha256.txt").
std::optional<ChecksumFormat> formatByName(std::string_view fileName) {
    if (const auto format = checksumFormatOf(fileName)) {
        return format;
    }
    const std::string name = namePart(fileName);
    if (name.size() > 4 && endsWithNoCase(name, ".txt")) {
        return checksumFormatOf(std::string_view(name).substr(0, name.size() - 4));
    }
    return std::nullopt;
}

// The hash of untagged lines of `digits` digits: the one the name gives,
// else the one of that length; for 128 digits, SHA-512 or BLAKE2b-512 only
// as the name says. None for a length of no hash.
std::optional<SniffedList> untaggedHash(std::size_t digits, std::string_view fileName) {
    SniffedList sniffed;
    const auto named = formatByName(fileName);
    if (named && named->syntax == ChecksumSyntax::Coreutils) {
        sniffed.format = *named;
        return sniffed;
    }
    if (digits == Digest::hexLength(DigestKind::Sha512)) {
        const std::string name = lowercase(namePart(fileName));
        if (name.find("sha512") != std::string::npos) {
            sniffed.format.kind = DigestKind::Sha512;
        } else if (name.find("blake2") != std::string::npos ||
                   name.find("b2sum") != std::string::npos) {
            sniffed.format.kind = DigestKind::Blake2b512;
        } else {
            sniffed.doubt = SniffedList::Doubt::SameLength;
        }
        return sniffed;
    }
    for (const DigestKind kind : {DigestKind::Crc32, DigestKind::Md5, DigestKind::Sha1,
                                  DigestKind::Sha224, DigestKind::Sha256, DigestKind::Sha384}) {
        if (Digest::hexLength(kind) == digits) {
            sniffed.format.kind = kind;
            return sniffed;
        }
    }
    return std::nullopt;
}

// What one line that holds a sum, or should, makes of the file: a
// coreutils line (tagged, or of a hash's length), else an SFV line. None
// for a line of neither shape.
std::optional<SniffedList> sniffLine(std::string_view line, std::string_view fileName,
                                     bool sfvComments) {
    const auto parts = sfvComments ? std::nullopt : splitCoreutilsLine(line);
    if (parts && !parts->name.empty() && !parts->hex.empty()) {
        if (parts->tag.empty()) {
            if (auto sniffed = untaggedHash(parts->hex.size(), fileName)) {
                return sniffed;
            }
        } else if (const auto known =
                       std::find_if(std::begin(kTags), std::end(kTags),
                                    [&](const Tag& t) { return t.text == parts->tag; });
                   known != std::end(kTags)) {
            return SniffedList{{ChecksumSyntax::Coreutils, known->kind}, {}, {}};
        } else if (otherAlgorithmTag(parts->tag)) {
            return SniffedList{{}, SniffedList::Doubt::Uncomputable, std::string(parts->tag)};
        }
    }
    const auto sfv = splitSfvLine(line);
    if (sfv && sfv->hex.size() == Digest::hexLength(DigestKind::Crc32) &&
        hexRun(sfv->hex) == sfv->hex.size()) {
        return SniffedList{{ChecksumSyntax::Sfv, DigestKind::Crc32}, {}, {}};
    }
    return std::nullopt;
}

// A hashdeep list by its header's columns: the strongest hash this program
// computes, else the first it does not. None for columns of no hash.
std::optional<SniffedList> sniffHashdeep(std::string_view columnsLine) {
    const std::vector<std::string_view> columns = hashdeepColumns(columnsLine);
    for (const Tag& known : kHashdeepColumns) {
        if (std::find(columns.begin(), columns.end(), known.text) != columns.end()) {
            return SniffedList{{ChecksumSyntax::Hashdeep, known.kind}, {}, {}};
        }
    }
    for (const std::string_view column : columns) {
        for (const auto& other : kOtherHashdeepColumns) {
            if (column == other[0]) {
                return SniffedList{{ChecksumSyntax::Hashdeep, DigestKind::Sha256},
                                   SniffedList::Doubt::Uncomputable,
                                   std::string(other[1])};
            }
        }
    }
    return std::nullopt;
}

// What the first line of a text that is neither blank nor a comment makes
// of it; `decided` false when the text ends first (or, when it is only a
// file's beginning, within that line).
struct FirstLine {
    bool decided = false;
    std::optional<SniffedList> sniffed;
};

FirstLine sniffFirstLine(std::string_view text, std::string_view fileName, bool whole) {
    bool sfvComments = false;
    bool hashdeep = false;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        if (newline == std::string_view::npos && !whole) {
            return {};
        }
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (std::all_of(line.begin(), line.end(), [](char c) { return isBlank(c) || c == '\f'; })) {
            continue;
        }
        if (hashdeep) {
            // The columns follow the version line.
            return {true, sniffHashdeep(line)};
        }
        hashdeep = startsWith(line, kHashdeepVersion);
        sfvComments = sfvComments || line.front() == ';';
        if (hashdeep || line.front() == ';' || line.front() == '#') {
            continue;
        }
        return {true, sniffLine(line, fileName, sfvComments)};
    }
    return {whole, std::nullopt};
}

}  // namespace

bool mayBeChecksumList(std::string_view firstBytes) {
    const std::optional<std::string> text = utf8Text(firstBytes, false);
    if (!text || !looksLikeText(*text)) {
        return false;
    }
    const FirstLine first = sniffFirstLine(*text, {}, false);
    return !first.decided || first.sniffed.has_value();
}

std::optional<SniffedList> sniffChecksumList(std::string_view text, std::string_view fileName) {
    const std::optional<std::string> decoded = utf8Text(text, true);
    if (!decoded || !looksLikeText(*decoded)) {
        return std::nullopt;
    }
    return sniffFirstLine(*decoded, fileName, true).sniffed;
}

BadChecksumFile uncheckableList(const std::string& path, const SniffedList& sniffed) {
    if (sniffed.doubt == SniffedList::Doubt::Uncomputable) {
        return uncomputableChecksumFile(path, sniffed.algorithm.c_str());
    }
    return BadChecksumFile(formatText(_("El fichero de comprobación {1} tiene sumas de 128 cifras "
                                        "sin nombre de algoritmo, que pueden ser SHA-512 o "
                                        "BLAKE2b-512: no se sabe con cuál comprobar las partes"),
                                      {path}),
                           path);
}

std::string composedName(std::string_view name) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    const auto length = static_cast<std::int32_t>(name.size());
    for (std::int32_t at = 0; at < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) {
            return std::string(name);
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) {
        // Names left as they are would say a list names none of the pieces.
        throw std::runtime_error(
            _("No se pueden comparar los nombres de una lista con los de los ficheros: falta la "
              "tabla de normalización de Unicode (ICU)"));
    }
    const icu::StringPiece piece(name.data(), length);
    if (nfc->isNormalizedUTF8(piece, status)) {
        return std::string(name);
    }
    std::string composed;
    icu::StringByteSink<std::string> sink(&composed);
    nfc->normalizeUTF8(0, piece, sink, nullptr, status);
    return U_SUCCESS(status) ? composed : std::string(name);
}

ChecksumList readChecksumFile(const std::string& path, ChecksumFormat format) {
    File file = File::openExisting(path, OpenMode::ReadOnly);
    // One byte more than allowed tells a file at the limit from a bigger one,
    // even one that grows while it is read.
    const std::int64_t size = std::min(file.size(), kMaxChecksumFileBytes + 1);
    std::string text(static_cast<std::size_t>(size), '\0');
    file.readExact(text.data(), size);
    if (size > kMaxChecksumFileBytes) {
        Complaints(path, format.kind).tooBig();
    }
    return parseChecksumText(text, format, path);
}

std::string sha256sumLine(std::string_view hex, std::string_view name) {
    std::string escaped;
    bool needsEscape = false;
    for (char c : name) {
        if (c == '\\') {
            escaped += "\\\\";
            needsEscape = true;
        } else if (c == '\n') {
            escaped += "\\n";
            needsEscape = true;
        } else if (c == '\r') {
            escaped += "\\r";
            needsEscape = true;
        } else {
            escaped += c;
        }
    }
    return (needsEscape ? "\\" : "") + std::string(hex) + "  " + escaped + "\n";
}

}  // namespace zelko
