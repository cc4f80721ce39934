#include "cli/TerminalText.h"

#include <cstdio>
#include <iostream>

#include "fileio/ShownPaths.h"

namespace zelko {

namespace {

void writeLine(std::ostream& stream, std::string_view line) {
    stream << visibleText(line) << '\n';
}

}  // namespace

void printLine(std::string_view line) {
    writeLine(std::cout, line);
}

void printErrorLine(std::string_view line) {
    writeLine(std::cerr, line);
}

void printMessage(std::string_view message) {
    writeLine(std::cerr, std::string("zelko-cli: ") + std::string(message));
}

void printBlock(std::string_view text, bool toError) {
    std::ostream& stream = toError ? std::cerr : std::cout;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            // The last line keeps its lack of a line feed.
            stream << visibleText(text.substr(at));
            break;
        }
        writeLine(stream, text.substr(at, end - at));
        at = end + 1;
    }
    stream.flush();
}

void drawProgressLine(std::string_view caption) {
    // Through stdio, as the lines on std::cerr (unbuffered, synced with it).
    std::fputs("\r\033[K", stderr);
    std::fputs(visibleText(caption).c_str(), stderr);
    std::fflush(stderr);
}

void clearProgressLine() {
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}

}  // namespace zelko
