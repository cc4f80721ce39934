#pragma once

#include <optional>
#include <string>

namespace zelko {

// A decision a join cannot take alone, asked before anything is written.
struct JoinQuestion {
    enum class Kind {
        // Nothing states where the set ends and its last piece is full.
        UncertainEnd,
        // The checksum file beside the set cannot be used: join unchecked?
        UnusableChecksums,
        // A file has the output's name: replace it?
        ReplaceOutput,
        // The pieces are not all of one size and nothing states their sizes.
        UnequalSizes,
    };
    Kind kind;
    // The situation, as a statement ("Ya existe el fichero …").
    std::string statement;
    // What the window asks about it ("¿Desea reemplazarlo?").
    std::string question;
};

// Who answers a join's questions: the window with its dialogs, the terminal
// from its flags. Either may throw (a Refusal that says which flag to give)
// instead of answering.
class JoinQuestions {
public:
    virtual ~JoinQuestions() = default;

    // True to go on; false joins nothing.
    virtual bool confirm(const JoinQuestion& question) = 0;
    // The output's name when the pieces' names do not tell it (split's bare
    // "x" prefix); empty to join nothing.
    virtual std::optional<std::string> outputName() = 0;
};

}  // namespace zelko
