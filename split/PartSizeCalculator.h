#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelko {

// What the split panel's part size was changed by.
enum class PartSizeEdit {
    Kilobytes,  // the kilobyte field (cmb), typed or pasted
    Megabytes,  // the megabyte field (cmbytes), typed or pasted
    Preset,     // the diskette preset (1410 KB)
    Named,      // a named size (FAT32, CD, DVD, mail): its kilobytes as text
    NewFile,    // a file was chosen: the kilobyte field as it stands drives
};

// The split panel's size fields and what follows from them.
struct PartSizeValues {
    std::string kilobytes;    // cmb: kilobytes as integer text
    std::string megabytes;    // cmbytes: megabytes as decimal text
    std::int64_t bytes = 0;   // cbytes: the part size
    std::int64_t pieces = 0;  // partes: pieces of the chosen file
    bool canSplit = false;    // "Dividir >>" enabled
    // The change checks "Personalizada..." (a field's text was written by
    // typing or by the calculator).
    bool custom = false;
};

// The part-size rules of the split panel in one place, away from the
// window: the two fields kept in step (megabytes shown to two decimals, three
// under 0.01: megabyteFigure),
// the byte size, the piece count and the button. The window applies what
// it returns and writes its fields without running its change handlers.
class PartSizeCalculator {
public:
    // The preset's kilobytes.
    static constexpr std::string_view kPresetKilobytes = "1410";

    // `decimalSeparator` is the one the megabyte field shows and reads.
    explicit PartSizeCalculator(std::string decimalSeparator)
        : separator_(std::move(decimalSeparator)) {}

    // The values after `edited` changed to `text` (the field's new text, or
    // a named size's kilobytes; not used for the preset and a new file) for a file of `fileSize`
    // bytes. Throws ConversionError, with the window's texts, for a field that is not a number or a
    // size too large to hold; nothing changes then.
    PartSizeValues calculate(PartSizeEdit edited, std::string_view text, std::int64_t fileSize,
                             const PartSizeValues& current) const;

private:
    PartSizeValues kilobytesTyped(std::string_view text, std::int64_t fileSize,
                                  PartSizeValues values) const;
    PartSizeValues megabytesTyped(std::string_view text, std::int64_t fileSize,
                                  PartSizeValues values) const;
    PartSizeValues fromKilobytes(std::int64_t fileSize, PartSizeValues values) const;

    std::string separator_;
};

}  // namespace zelko
