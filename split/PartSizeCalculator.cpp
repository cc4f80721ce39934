#include "split/PartSizeCalculator.h"

#include <cmath>

#include "fileio/Catalog.h"
#include "split/SizeMath.h"
#include "split/SplitPlan.h"
#include "state/ConversionError.h"
#include "state/NumberText.h"

namespace zelko {
namespace {

[[noreturn]] void tooLarge(std::string_view text) {
    throw ConversionError(formatText(_("'{1}' es un tamaño demasiado grande"), {text}));
}

// The byte size of the kilobyte text and the pieces it gives; a size of no
// bytes (or fewer) divides nothing, so the count stays and the button goes.
void bytesAndPieces(std::int64_t fileSize, PartSizeValues& values) {
    const std::optional<std::int64_t> bytes = kilobytesToBytes(textToInteger(values.kilobytes));
    if (!bytes) {
        tooLarge(values.kilobytes);
    }
    values.bytes = *bytes;
    if (*bytes <= 0) {
        values.canSplit = false;
        return;
    }
    values.pieces = SplitPlan::piecesFor(fileSize, *bytes);
}

}  // namespace

PartSizeValues PartSizeCalculator::calculate(PartSizeEdit edited, std::string_view text,
                                             std::int64_t fileSize,
                                             const PartSizeValues& current) const {
    PartSizeValues values = current;
    values.custom = false;
    switch (edited) {
        case PartSizeEdit::Kilobytes:
            return kilobytesTyped(text, fileSize, values);
        case PartSizeEdit::Megabytes:
            return megabytesTyped(text, fileSize, values);
        case PartSizeEdit::Preset:
            // Recalculated even when the field already reads 1410, so that
            // the preset always leaves a usable size behind.
            values = kilobytesTyped(kPresetKilobytes, fileSize, values);
            values.custom = false;
            return values;
        case PartSizeEdit::Named:
            // A named size is a preset too: its own button stays checked.
            values = kilobytesTyped(text, fileSize, values);
            values.custom = false;
            return values;
        case PartSizeEdit::NewFile:
            return fromKilobytes(fileSize, values);
    }
    return values;
}

PartSizeValues PartSizeCalculator::kilobytesTyped(std::string_view text, std::int64_t fileSize,
                                                  PartSizeValues values) const {
    values.kilobytes = std::string(text);
    values.custom = true;
    // Empty, zero or negative: nothing to recalculate, nothing to split.
    if ((text.empty() ? 0 : textToInteger(text)) < 1) {
        values.canSplit = false;
        return values;
    }
    values.canSplit = true;
    // The megabytes shown may round to 0 for a part of a few kilobytes: they
    // follow the kilobytes here and never disable the button.
    return fromKilobytes(fileSize, values);
}

PartSizeValues PartSizeCalculator::megabytesTyped(std::string_view text, std::int64_t fileSize,
                                                  PartSizeValues values) const {
    values.megabytes = std::string(text);
    values.custom = true;
    const double megabytes = text.empty() ? 0 : textToDecimal(text, separator_);
    if (megabytes == 0) {
        values.canSplit = false;
        return values;
    }
    values.canSplit = true;
    const double kilobytes = std::trunc(megabytes * 1024);
    if (!(std::fabs(kilobytes) < 9.0e18)) {
        tooLarge(text);
    }
    const std::string kilobyteText = std::to_string(static_cast<std::int64_t>(kilobytes));
    if (kilobyteText != values.kilobytes) {
        // The new kilobytes drive the megabytes in turn: 1,333 becomes 1364
        // KB, shown as 1,33.
        values = kilobytesTyped(kilobyteText, fileSize, values);
    }
    bytesAndPieces(fileSize, values);
    return values;
}

PartSizeValues PartSizeCalculator::fromKilobytes(std::int64_t fileSize,
                                                 PartSizeValues values) const {
    const std::int64_t kilobytes = textToInteger(values.kilobytes);
    const std::string megabytes =
        decimalToText(megabyteFigure(static_cast<double>(kilobytes) / 1024), separator_);
    if (megabytes != values.megabytes) {
        values.megabytes = megabytes;
        values.custom = true;
    }
    values.canSplit = true;
    bytesAndPieces(fileSize, values);
    return values;
}

}  // namespace zelko
