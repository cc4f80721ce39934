#include "format/PieceNames.h"

namespace zelko {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Plain decimal digits, at most 18 of them (they fit in 64 bits).
std::int64_t decimal(std::string_view digits) {
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::string zeroPrefix(std::int64_t number) {
    if (number < 10) {
        return "00";
    }
    if (number < 100) {
        return "0";
    }
    return {};
}

std::string ownPieceName(const std::string& stem, std::int64_t number, std::int64_t count) {
    return stem + zeroPrefix(number) + std::to_string(number) + "-" + std::to_string(count);
}

std::string numberedPieceName(const std::string& stem, std::int64_t number) {
    return stem + "." + zeroPrefix(number) + std::to_string(number);
}

std::string pieceName(PieceNaming naming, const std::string& stem, std::int64_t number,
                      std::int64_t count) {
    return naming == PieceNaming::Own ? ownPieceName(stem, number, count)
                                      : numberedPieceName(stem, number);
}

std::optional<OwnPieceName> readOwnPieceName(std::string_view name) {
    const size_t dash = name.rfind('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view countText = name.substr(dash + 1);
    if (countText.size() > 9 || !allDigits(countText)) {
        return std::nullopt;
    }
    const std::int64_t count = decimal(countText);
    if (count < 1 || count > kMaxOwnPieces) {
        return std::nullopt;
    }
    // The three characters before the "-" are the piece number, and the
    // stem before them names the output: without one, the join would write
    // to the folder itself.
    if (dash < 4 || !allDigits(name.substr(dash - 3, 3))) {
        return std::nullopt;
    }
    OwnPieceName parts;
    parts.stem = std::string(name.substr(0, dash - 3));
    if (parts.stem == "." || parts.stem == "..") {
        return std::nullopt;
    }
    parts.number = decimal(name.substr(dash - 3, 3));
    parts.count = count;
    return parts;
}

bool looksLikeOwnPieceName(std::string_view name) {
    const size_t dash = name.rfind('-');
    if (dash == std::string_view::npos) {
        return false;
    }
    const bool countAfter = allDigits(name.substr(dash + 1));
    const bool numberBefore =
        dash >= 3 && isDigit(name[dash - 1]) && isDigit(name[dash - 2]) && isDigit(name[dash - 3]);
    return countAfter || numberBefore;
}

std::optional<NumberedPieceName> readNumberedPieceName(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(dot + 1);
    if (digits.size() < 3 || digits.size() > kMaxNumberedDigits || !allDigits(digits)) {
        return std::nullopt;
    }
    return NumberedPieceName{std::string(name.substr(0, dot)), decimal(digits), digits.size()};
}

bool isNumberedSuffix(std::string_view suffix) {
    return suffix.size() >= 4 && suffix[0] == '.' && allDigits(suffix.substr(1));
}

bool isPieceNameOf(std::string_view name, std::string_view stem, PieceNaming naming) {
    if (name.size() <= stem.size() || name.substr(0, stem.size()) != stem) {
        return false;
    }
    if (naming == PieceNaming::Numbered) {
        const auto piece = readNumberedPieceName(name);
        return piece && piece->stem == stem && piece->number > 0 &&
               piece->number <= kMaxNumberedPieces &&
               numberedPieceName(piece->stem, piece->number) == name;
    }
    const auto piece = readOwnPieceName(name);
    return piece && piece->stem == stem && piece->number > 0 && piece->number <= piece->count &&
           ownPieceName(piece->stem, piece->number, piece->count) == name;
}

bool isZeroNameOf(std::string_view name, std::string_view stem) {
    if (name.size() < stem.size() + 4 || name.substr(0, stem.size()) != stem ||
        name[stem.size()] != '.') {
        return false;
    }
    return name.find_first_not_of('0', stem.size() + 1) == std::string_view::npos;
}

}  // namespace zelko
