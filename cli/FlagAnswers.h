#pragma once

#include <optional>
#include <string>

#include "join/JoinQuestions.h"

namespace zelko {

// The terminal's answers to a join's questions, from its flags: a question
// whose flag was not given refuses the join, naming the flag that would
// have answered it.
class FlagAnswers : public JoinQuestions {
public:
    FlagAnswers(bool acceptUncertainEnd, bool replaceOutput, bool acceptUnequalSizes = false)
        : acceptUncertainEnd_(acceptUncertainEnd),
          replaceOutput_(replaceOutput),
          acceptUnequalSizes_(acceptUnequalSizes) {}

    bool confirm(const JoinQuestion& question) override;
    std::optional<std::string> outputName() override;

private:
    bool acceptUncertainEnd_;
    bool replaceOutput_;
    bool acceptUnequalSizes_;
};

}  // namespace zelko
