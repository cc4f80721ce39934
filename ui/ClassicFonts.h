#pragma once

namespace zelko {

// Maps the classic Windows font families the windows ask for to the nearest
// families a Linux desktop has, keeping sizes and weights.
void installClassicFontSubstitutes();

}  // namespace zelko
