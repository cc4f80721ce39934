#include "format/SetFormat.h"

#include "fileio/File.h"
#include "fileio/PathParts.h"
#include "format/ArchiveVolumes.h"
#include "format/HachaSetReader.h"
#include "format/LetterSetReader.h"
#include "format/NumberedSetReader.h"
#include "format/OwnSetReader.h"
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
        throw Refusal(set_texts::kNotASet);
    }
};

const OwnSetReader kOwn;
const HachaSetReader kHacha;
const NumberedSetReader kNumbered;
const LetterSetReader kLetters;
const ArchiveVolumeReader kArchive;
const NoSetReader kNoSet;

}  // namespace

const SetFormat& formatOf(SetKind kind) {
    switch (kind) {
        case SetKind::Hacha:
            return kHacha;
        case SetKind::Numbered:
            return kNumbered;
        case SetKind::Letters:
            return kLetters;
        case SetKind::Own:
            break;
    }
    return kOwn;
}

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
    if (OwnSetReader::looksLikePieceName(namePart(chosenPath))) {
        return kOwn;
    }
    return kNoSet;
}

}  // namespace zelko
