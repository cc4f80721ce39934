#pragma once

#include <string>

namespace zelko {

// True if a file (not a directory) has this name; never fails.
bool fileExists(const std::string& path);
// True if a directory has this name; never fails.
bool directoryExists(const std::string& path);
// Removes a file; returns false (errno set) when it could not.
bool removeFile(const std::string& path);
// Creates a directory; returns 0 or the system's error number.
int createDirectory(const std::string& path);
// The path made absolute against the working directory (unchanged if it
// already is).
std::string absolutePath(const std::string& path);

}  // namespace zelko
