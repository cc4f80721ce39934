#pragma once

#include <string_view>

namespace zelko {

// The application title, shown in the window caption and by --version: the
// program's name and version, the same in every language, not texts.
inline constexpr std::string_view kApplicationTitle = "Zelko v1.50";

// The product's web site, shown on the about panel: none is published, so
// the panel's address is empty and a click on it opens nothing.
inline constexpr std::string_view kWebAddress = "";

}  // namespace zelko
