#include "cli/FlagAnswers.h"

#include "fileio/Catalog.h"
#include "join/JoinTexts.h"
#include "state/Refusal.h"

namespace zelko {

bool FlagAnswers::confirm(const JoinQuestion& question) {
    switch (question.kind) {
        case JoinQuestion::Kind::UncertainEnd:
            if (acceptUncertainEnd_) {
                return true;
            }
            throw Refusal(question.statement, _(join_texts::kUncertainEndFollowUp));
        case JoinQuestion::Kind::UnusableChecksums:
            // --sin-comprobar keeps the join from looking at all.
            throw Refusal(question.statement,
                          _("Para juntar las partes sin comprobarlas, repita la orden con "
                            "--sin-comprobar"));
        case JoinQuestion::Kind::UnequalSizes:
            if (acceptUnequalSizes_) {
                return true;
            }
            throw Refusal(question.statement,
                          _("Si sabe que las partes son así, júntelas con --aceptar-tamanos"));
        case JoinQuestion::Kind::ReplaceOutput:
            if (replaceOutput_) {
                return true;
            }
            throw Refusal(question.statement,
                          _("Para reemplazarlo, repita la orden con --reemplazar; para "
                            "conservarlo, elija otro nombre (-o) u otra carpeta (-d)"));
    }
    // Never a silent no: a question no flag answers refuses the join too.
    throw Refusal(question.statement);
}

std::optional<std::string> FlagAnswers::outputName() {
    throw Refusal(_(join_texts::kNoOutputName));
}

}  // namespace zelko
