#pragma once

#include "join/JoinQuestions.h"

class QWidget;

namespace zelko {

class Dialogs;

// The window's answers to a join's questions: each is asked with a "Sí" /
// "No" box whose default is "No", the output's name with a text box.
class DialogAnswers : public JoinQuestions {
public:
    DialogAnswers(Dialogs& dialogs, QWidget* parent) : dialogs_(dialogs), parent_(parent) {}

    bool confirm(const JoinQuestion& question) override;
    std::optional<std::string> outputName() override;

private:
    Dialogs& dialogs_;
    QWidget* parent_;
};

}  // namespace zelko
