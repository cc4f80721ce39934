#pragma once

#include <string>
#include <string_view>

namespace zelko {

// Path parts by the host's rules: on Linux only "/" separates; on Windows
// "\\", "/" and the drive's ":" do. A directory part keeps its separator, so
// a name can be appended to it as it is.
#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = "\\/:";
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr std::string_view kPathSeparators = "/";
inline constexpr char kPathSeparator = '/';
#endif

// Everything up to and including the last separator; empty if none.
std::string directoryPart(std::string_view path);
// Everything after the last separator.
std::string namePart(std::string_view path);
// From the last "." of the name part to the end, dot included; empty if none.
std::string extensionPart(std::string_view path);
// The directory with a separator at its end (unchanged if empty or if it
// already has one).
std::string withTrailingSeparator(std::string_view directory);

}  // namespace zelko
