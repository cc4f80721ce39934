#pragma once

#include <cstring>
#include <string>
#include <vector>

namespace zelko {

// The command line split at its first "--". The toolkit reads options of
// its own from argv (-reverse, -style, -stylesheet FILE, -platform...)
// and takes them out; after "--" every argument is a file, so the toolkit
// must never see those: a file named "-reverse" or "-stylesheet" would
// change the window instead of being opened.
struct ToolkitArguments {
    // argv[0] and what comes before "--", then a null pointer, as
    // QApplication takes argv (and may take its options out of).
    std::vector<char*> toolkit;
    // Whether "--" was given.
    bool filesMarked = false;
    // Everything after "--", as the system gave it.
    std::vector<std::string> files;
};

inline ToolkitArguments splitToolkitArguments(int argc, char** argv) {
    ToolkitArguments arguments;
    int i = 0;
    for (; i < argc && (i == 0 || std::strcmp(argv[i], "--") != 0); ++i) {
        arguments.toolkit.push_back(argv[i]);
    }
    if (i < argc) {
        arguments.filesMarked = true;
        arguments.files.assign(argv + i + 1, argv + argc);
    }
    arguments.toolkit.push_back(nullptr);
    return arguments;
}

}  // namespace zelko
