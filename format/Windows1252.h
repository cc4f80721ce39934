#pragma once

#include <string>
#include <string_view>

namespace zelko {

// True if the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

// Windows-1252 (the Spanish Windows "ANSI" code page) to UTF-8. The five
// bytes the code page leaves undefined become the C1 controls they stand on.
std::string windows1252ToUtf8(std::string_view bytes);

}  // namespace zelko
