#include "fileio/RunRecord.h"

#include <sys/stat.h>

#include <charconv>
#include <random>
#include <sstream>

#include "fileio/Catalog.h"
#include "fileio/SetLock.h"

namespace zelko {
namespace {

constexpr std::size_t kRunIdLength = 12;
constexpr char kRunIdLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";

std::string toHex(const std::string& text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : text) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

// A file name: no "/" or NUL, not empty, "." or "..".
std::optional<std::string> fromHex(std::string_view hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        return -1;
    };
    if (hex.empty() || hex.size() % 2 != 0 || hex.size() > 2 * 255) {
        return std::nullopt;
    }
    std::string text;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        const char c = static_cast<char>(high * 16 + low);
        if (c == '\0' || c == '/') {
            return std::nullopt;
        }
        text += c;
    }
    if (text == "." || text == "..") {
        return std::nullopt;
    }
    return text;
}

template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
    if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0')) {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at <= line.size()) {
        const std::size_t space = line.find(' ', at);
        const std::size_t end = space == std::string_view::npos ? line.size() : space;
        fields.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

std::string stampText(const FileStamp& stamp) {
    return std::to_string(stamp.device) + " " + std::to_string(stamp.inode) + " " +
           std::to_string(stamp.owner) + " " + std::to_string(stamp.size) + " " +
           std::to_string(stamp.modifiedNs) + " " + std::to_string(stamp.changedNs);
}

constexpr std::size_t kStampFields = 6;

bool parseStamp(const std::vector<std::string_view>& fields, std::size_t from, FileStamp& stamp) {
    return fields.size() >= from + kStampFields && parseNumber(fields[from], stamp.device) &&
           parseNumber(fields[from + 1], stamp.inode) &&
           parseNumber(fields[from + 2], stamp.owner) &&
           parseNumber(fields[from + 3], stamp.size) &&
           parseNumber(fields[from + 4], stamp.modifiedNs) &&
           parseNumber(fields[from + 5], stamp.changedNs);
}

// One line into the record; false when it is not one the writer makes
// at this point of the record.
class LineReader {
public:
    explicit LineReader(RunRecord& record) : record_(record) {}

    bool header(const std::vector<std::string_view>& f) {
        if (f.size() != 7 || f[0] != "zelko-run" || f[1] != "2" || !RunRecord::isRunId(f[2]) ||
            !parseNumber(f[3], record_.owner) || !parseNumber(f[4], record_.folderDevice) ||
            !parseNumber(f[5], record_.folderInode)) {
            return false;
        }
        const auto name = fromHex(f[6]);
        record_.runId = std::string(f[2]);
        record_.setName = name.value_or("");
        return name.has_value();
    }

    bool line(const std::vector<std::string_view>& f) {
        if (record_.done) {
            return false;
        }
        const std::string_view tag = f[0];
        if (tag == "t" && f.size() == 2 && !record_.swapping) {
            RunRecord::Temporary temporary;
            return parseNumber(f[1], temporary.number) &&
                   (record_.temporaries.push_back(temporary), true);
        }
        if (tag == "c" && f.size() == 4 && !record_.swapping) {
            std::int64_t number = 0;
            std::uint64_t device = 0;
            std::uint64_t inode = 0;
            if (!parseNumber(f[1], number) || !parseNumber(f[2], device) ||
                !parseNumber(f[3], inode)) {
                return false;
            }
            // Pieces are created on several threads: the line of an
            // announced file, not always the last one.
            for (auto& temporary : record_.temporaries) {
                if (temporary.number == number && !temporary.created) {
                    temporary.created = FileIdentity{device, inode};
                    return true;
                }
            }
            return false;
        }
        if (tag == "n" && f.size() == 3 + kStampFields && !record_.swapping) {
            RunRecord::NewFile file;
            const auto final = fromHex(f[2]);
            if (!parseNumber(f[1], file.hidden) || !final || !parseStamp(f, 3, file.stamp)) {
                return false;
            }
            file.final = *final;
            record_.newFiles.push_back(std::move(file));
            return true;
        }
        if (tag == "a" && f.size() == 3 + 2 * kStampFields && !record_.swapping) {
            RunRecord::OlderFile file;
            const auto final = fromHex(f[1]);
            if (!final || !parseStamp(f, 2, file.stamp) ||
                !parseNumber(f[2 + kStampFields], file.aside) ||
                !parseStamp(f, 3 + kStampFields, file.placeholder)) {
                return false;
            }
            file.final = *final;
            record_.older.push_back(std::move(file));
            return true;
        }
        if (tag == "s" && f.size() == 1 && !record_.swapping) {
            record_.swapping = true;
            return true;
        }
        if (tag == "d" && f.size() == 1 && record_.swapping) {
            record_.done = true;
            return true;
        }
        return false;
    }

private:
    RunRecord& record_;
};

}  // namespace

std::optional<FileStamp> stampAt(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    FileStamp stamp;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.owner = st.st_uid;
    stamp.size = st.st_size;
    stamp.modifiedNs = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changedNs = std::int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

std::string RunRecord::hiddenName(std::int64_t number) const {
    return ".zelko-" + runId + "-" + std::to_string(number);
}

std::string RunRecord::text() const {
    std::string text = headerLine();
    for (const auto& temporary : temporaries) {
        text += temporaryLine(temporary.number);
        if (temporary.created) {
            text +=
                createdLine(temporary.number, temporary.created->device, temporary.created->inode);
        }
    }
    for (const auto& file : newFiles) {
        text += newFileLine(file);
    }
    for (const auto& file : older) {
        text += olderFileLine(file);
    }
    if (swapping) {
        text += kSwapLine;
    }
    if (done) {
        text += kDoneLine;
    }
    return text;
}

std::string RunRecord::headerLine() const {
    return "zelko-run 2 " + runId + " " + std::to_string(owner) + " " +
           std::to_string(folderDevice) + " " + std::to_string(folderInode) + " " + toHex(setName) +
           "\n";
}

std::string RunRecord::temporaryLine(std::int64_t number) {
    return "t " + std::to_string(number) + "\n";
}

std::string RunRecord::createdLine(std::int64_t number, std::uint64_t device, std::uint64_t inode) {
    return "c " + std::to_string(number) + " " + std::to_string(device) + " " +
           std::to_string(inode) + "\n";
}

std::string RunRecord::newFileLine(const NewFile& file) {
    return "n " + std::to_string(file.hidden) + " " + toHex(file.final) + " " +
           stampText(file.stamp) + "\n";
}

std::string RunRecord::olderFileLine(const OlderFile& file) {
    return "a " + toHex(file.final) + " " + stampText(file.stamp) + " " +
           std::to_string(file.aside) + " " + stampText(file.placeholder) + "\n";
}

std::string RunRecord::newRunId() {
    std::random_device random;
    std::string id;
    for (std::size_t i = 0; i < kRunIdLength; ++i) {
        id += kRunIdLetters[random() % (sizeof kRunIdLetters - 1)];
    }
    return id;
}

bool RunRecord::isRunId(std::string_view text) {
    return text.size() == kRunIdLength &&
           text.find_first_not_of(std::string_view(kRunIdLetters, sizeof kRunIdLetters - 1)) ==
               std::string_view::npos;
}

std::string RunRecord::fileName(const std::string& setName, const std::string& runId) {
    return std::string(kFilePrefix) + SetLock::hashOf(setName) + "-" + runId;
}

std::optional<RunRecord> parseRunRecord(std::string_view text, std::string& problem) {
    RunRecord record;
    LineReader reader(record);
    // A power cut can keep the first sectors of the last line written and
    // not the rest: that line never counted (the step it announces waits
    // for its flush), and the record is read without it.
    std::string_view torn;
    if (!text.empty() && text.back() != '\n') {
        const std::size_t end = text.rfind('\n');
        torn = end == std::string_view::npos ? text : text.substr(end + 1);
        text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
    }
    if (text.empty()) {
        problem = _("está incompleto");
        return std::nullopt;
    }
    std::size_t at = 0;
    std::int64_t number = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        const std::vector<std::string_view> fields = fieldsOf(line);
        const bool ok = number == 1 ? reader.header(fields) : reader.line(fields);
        if (!ok) {
            problem = number == 1
                          ? _("no empieza como un registro de Zelko")
                          : formatText(_("la línea {1} no es válida"), {std::to_string(number)});
            return std::nullopt;
        }
    }
    // Only the start of a line the writer could add here.
    const std::string_view next = record.done       ? std::string_view()
                                  : record.swapping ? std::string_view("d")
                                                    : std::string_view("tcnas");
    if (!torn.empty() && next.find(torn.front()) == std::string_view::npos) {
        problem = _("está incompleto");
        return std::nullopt;
    }
    return record;
}

}  // namespace zelko
