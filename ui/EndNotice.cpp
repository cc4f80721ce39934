#include "ui/EndNotice.h"

#include <QApplication>

#include "ui/CatalogTranslator.h"
#include "ui/Notifier.h"
#include "ui/ProgressWindow.h"

namespace zelko {

QString EndNotice::summary(Command command, Outcome outcome) {
    const bool split = command == Command::Split;
    switch (outcome) {
        case Outcome::Done:
            return split ? qtr("Fichero dividido") : qtr("Partes juntadas");
        case Outcome::Failed:
            return split ? qtr("No se pudo dividir el fichero")
                         : qtr("No se pudieron juntar las partes");
        case Outcome::Cancelled:
            break;
    }
    return split ? qtr("Se canceló la división del fichero") : qtr("Se canceló juntar las partes");
}

void EndNotice::end(Outcome outcome, const QString& detail) {
    // The progress window still exists here: while it is the active window
    // the user is watching.
    if (!notifier_ || progress_.elapsedMs() < notifier_->minimumMs() ||
        QApplication::activeWindow() != nullptr) {
        return;
    }
    QString body = detail;
    if (outcome == Outcome::Cancelled) {
        body = command_ == Command::Split
                   ? qtr("Las partes empezadas se han borrado; el fichero sigue intacto.")
                   : qtr("No se ha escrito nada; las partes siguen intactas.");
    }
    notifier_->notify(summary(command_, outcome), body);
}

}  // namespace zelko
