#pragma once

#include <string>
#include <string_view>

namespace zelko {

// The one place where zelko-cli writes to the terminal (script/lint keeps
// every other write out of cli/). Names are quoted where a message puts
// them (shownName, fileio/ShownPaths.h); every line then passes through
// visibleText here, so that a control character, an escape sequence or a
// byte that is no UTF-8 that a message of the core still holds (a name it
// put in its sentence bare) is written out, never given to the terminal.
// The tool's own drawing (the progress line's "\r\033[K") is the only
// control that reaches the terminal, and only through drawProgressLine.

// A line of a command's report on stdout (info's table).
void printLine(std::string_view line);
// A line on stderr as it is (a command's result).
void printErrorLine(std::string_view line);
// "zelko-cli: MESSAGE" on stderr.
void printMessage(std::string_view message);
// Text CLI11 made (the help, a refused command line), line by line.
void printBlock(std::string_view text, bool toError);

// The progress line, redrawn in place on stderr; clearProgressLine
// leaves the line empty for what follows.
void drawProgressLine(std::string_view caption);
void clearProgressLine();

}  // namespace zelko
