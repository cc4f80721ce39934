#include "format/SetFormat.h"

#include "format/HachaSetReader.h"
#include "format/LetterSetReader.h"
#include "format/NumberedSetReader.h"
#include "format/OwnSetReader.h"

namespace zelko {
namespace {

const OwnSetReader kOwn;
const HachaSetReader kHacha;
const NumberedSetReader kNumbered;
const LetterSetReader kLetters;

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
    // An own piece name wins over any other reading of it, and ".0" is
    // Hacha's whatever the file holds.
    for (const SetFormat* format :
         {static_cast<const SetFormat*>(&kHacha), static_cast<const SetFormat*>(&kOwn),
          static_cast<const SetFormat*>(&kNumbered), static_cast<const SetFormat*>(&kLetters)}) {
        if (format->recognises(chosenPath)) {
            return *format;
        }
    }
    return kOwn;
}

}  // namespace zelko
