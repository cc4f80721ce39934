/*
 * Reads the start of a chosen file, has it parsed as a Hacha header and copies the result into the
 * program's state.
 */
#include "join/HachaSetReader.h"

#include <algorithm>
#include <string>

#include "fileio/File.h"
#include "fileio/PathParts.h"
#include "join/HachaHeader.h"
#include "join/JoinTexts.h"
#include "state/ProgramState.h"
#include "state/Refusal.h"

namespace zelko {

HachaHeader HachaSetReader::readHeader(const std::string& path, OpenMode mode) {
    File file = File::openExisting(path, mode);
    const std::int64_t size = file.size();
    // Sized to what the file holds when that is less than the longest header, so that readExact
    // never asks for bytes past the end of a short file.
    std::string bytes(static_cast<size_t>(std::min(size, HachaHeader::kMaxLength)), '\0');
    file.readExact(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    file.close();
    auto header = HachaHeader::parse(bytes, size);
    if (!header) {
        throw Refusal(join_texts::kNotHacha);
    }
    return *header;
}

void HachaSetReader::read(const std::string& chosenPath, ProgramState& state) {
    state.dirpartes = directoryPart(chosenPath);
    // Reading a header never needs write access: a piece on a read-only
    // disk must open too.
    state.fileMode = OpenMode::ReadOnly;
    const HachaHeader header = readHeader(chosenPath, state.fileMode);
    // Reached only with a parsed header, so a refusal leaves the previous offset, piece count,
    // total size and name in place.
    state.inicio = header.dataOffset;
    state.numpartes = header.pieceCount();
    state.tamtotal = header.totalSize;
    state.nombreorig = header.name;
}

}  // namespace zelko
