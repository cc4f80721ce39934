/*
 * Turns a join's questions into boxes over the parent window and hands the replies back as plain
 * values.
 */
#include "app/DialogAnswers.h"

#include "join/JoinTexts.h"
#include "state/ProgramInfo.h"
#include "state/Refusal.h"
#include "ui/Dialogs.h"
#include "ui/PathText.h"

namespace zelko {

bool DialogAnswers::confirm(const JoinQuestion& question) {
    // The statement must come without a final period, since one is added here.
    return dialogs_.askYesNo(parent_, displayText(question.statement + ". " + question.question));
}

std::optional<std::string> DialogAnswers::outputName() {
    QString name;
    if (!dialogs_.askText(parent_, toQString(kApplicationTitle),
                          displayText(_(join_texts::kAskOutputName)), name)) {
        // No value means the box was not accepted; a blank name still goes on, trimmed, to the
        // caller.
        return std::nullopt;
    }
    return localPath(name.trimmed());
}

}  // namespace zelko
