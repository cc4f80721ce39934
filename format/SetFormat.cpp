#include "format/SetFormat.h"

#include "fileio/Catalog.h"
#include "fileio/File.h"
#include "fileio/PathParts.h"
#include "format/ArchiveVolumes.h"
#include "format/HachaSetReader.h"
#include "format/LetterSetReader.h"
#include "format/NumberedSetReader.h"
#include "format/OwnSetReader.h"
#include "format/PieceNames.h"
#include "format/SetTexts.h"
#include "state/Refusal.h"

namespace zelko {
namespace {

// A file no kind recognises: its refusal says which kinds Zelko joins.
class NoSetReader : public SetFormat {
public:
    SetKind kind() const override { return SetKind::Own; }
    bool recognises(const std::string&) const override { return false; }
    SetDescription describe(const std::string& chosenPath) const override {
        File::openExisting(chosenPath, OpenMode::ReadOnly).close();
        throw Refusal(_(set_texts::kNotASet));
    }
};

const OwnSetReader kOwn;
const HachaSetReader kHacha;
const NumberedSetReader kNumbered;
const LetterSetReader kLetters;
const ArchiveVolumeReader kArchive;
const NoSetReader kNoSet;

// A new kind is one row here (and its place in formatFor below).
const SetKindRow kKinds[] = {
    {SetKind::Own, N_("Zelko"), kOwn},
    {SetKind::Hacha, N_("Hacha"), kHacha},
    {SetKind::Numbered, N_("Numerada (.001)"), kNumbered},
    {SetKind::Letters, N_("GNU split (xaa)"), kLetters},
};

}  // namespace

std::span<const SetKindRow> setKinds() {
    return kKinds;
}

const SetKindRow& setKindRow(SetKind kind) {
    for (const SetKindRow& row : kKinds) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kKinds[0];
}

SetKind setKindAt(int index) {
    const bool inRange = index >= 0 && static_cast<std::size_t>(index) < std::size(kKinds);
    return kKinds[inRange ? static_cast<std::size_t>(index) : 0].kind;
}

int setKindIndex(SetKind kind) {
    return static_cast<int>(&setKindRow(kind) - kKinds);
}

const char* setKindName(SetKind kind) {
    return translatedText(setKindRow(kind).name);
}

const SetFormat& formatOf(SetKind kind) {
    return setKindRow(kind).reader;
}

// Not the panel's order: a ".0" is Hacha's before any name is read, and
// archive volumes, which are no kind of set, are told apart before their
// names could pass for numbered or split-style pieces.
const SetFormat& formatFor(const std::string& chosenPath) {
    if (kHacha.recognises(chosenPath)) {
        // ".0" is Hacha's, unless it does not even start like a header and
        // is a slice of a split-style set (split -a 1 -d ... NAME.).
        if (extensionPart(chosenPath) != ".0" || HachaSetReader::hasHeaderMark(chosenPath) ||
            !kLetters.recognises(chosenPath)) {
            return kHacha;
        }
        return kLetters;
    }
    // An own piece name wins over any other reading of it; archive volumes
    // are told apart before their names are read as numbered or split-style.
    for (const SetFormat* format :
         {static_cast<const SetFormat*>(&kOwn), static_cast<const SetFormat*>(&kArchive),
          static_cast<const SetFormat*>(&kNumbered), static_cast<const SetFormat*>(&kLetters)}) {
        if (format->recognises(chosenPath)) {
            return *format;
        }
    }
    if (looksLikeOwnPieceName(namePart(chosenPath))) {
        return kOwn;
    }
    return kNoSet;
}

}  // namespace zelko
