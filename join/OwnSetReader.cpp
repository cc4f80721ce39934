/*
 * Works out an own-format set from one piece's path: the name gives stem and count, and the sizes
 * of the first and last pieces on disk give the total. The pieces between are never looked at.
 */
#include "join/OwnSetReader.h"

#include "fileio/File.h"
#include "fileio/FileSystem.h"
#include "fileio/PathParts.h"
#include "join/JoinTexts.h"
#include "split/OwnPieceName.h"
#include "split/SplitEngine.h"
#include "state/ProgramState.h"
#include "state/Refusal.h"

namespace zelko {

std::optional<OwnSetReader::NameParts> OwnSetReader::parseName(const std::string& name) {
    // The last dash counts, so a stem may hold dashes itself: "a-b002-12" gives stem "a-b" and
    // count 12.
    const size_t dash = name.rfind('-');
    if (dash == std::string::npos) {
        return std::nullopt;
    }
    const std::string countText = name.substr(dash + 1);
    // Nine digits at most keep the sum below far inside 64 bits, however long the name.
    if (countText.empty() || countText.size() > 9) {
        return std::nullopt;
    }
    std::int64_t count = 0;
    for (char c : countText) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        count = count * 10 + (c - '0');
    }
    if (count < 1 || count > SplitEngine::kMaxPieces) {
        return std::nullopt;
    }
    // The three characters before the "-" are the piece number.
    NameParts parts;
    parts.stem = dash >= 3 ? name.substr(0, dash - 3) : std::string();
    parts.count = count;
    return parts;
}

void OwnSetReader::read(const std::string& chosenPath, ProgramState& state) {
    state.fileMode = OpenMode::ReadOnly;
    File::openExisting(chosenPath, state.fileMode).close();
    const std::string name = namePart(chosenPath);
    state.dirpartes = directoryPart(chosenPath);
    const auto parts = parseName(name);
    if (!parts) {
        // By now fileMode and dirpartes are already changed.
        throw Refusal(join_texts::kNotOwn);
    }
    state.nombreorig = parts->stem;
    state.numpartes = parts->count;

    const std::string base = state.dirpartes + parts->stem;
    const std::string first = base + ownPieceName("", 1, parts->count);
    if (!fileExists(first)) {
        return;
    }
    const std::int64_t firstSize = File::openExisting(first, state.fileMode).size();
    const std::string last = base + ownPieceName("", parts->count, parts->count);
    if (!fileExists(last)) {
        return;
    }
    const std::int64_t lastSize = File::openExisting(last, state.fileMode).size();
    // Counts every piece but the last at the first one's size: sizes 1000, 1000 and 300 give 2 *
    // 1000 + 300 = 2300. With one piece, first and last are the same file, counted once.
    state.tamtotal = (parts->count - 1) * firstSize + lastSize;
}

}  // namespace zelko
