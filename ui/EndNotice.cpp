#include "ui/EndNotice.h"

#include <QApplication>

#include "ui/Notifier.h"
#include "ui/ProgressWindow.h"

namespace zelko {

QString EndNotice::summary(Command command, Outcome outcome) {
    const bool split = command == Command::Split;
    switch (outcome) {
        case Outcome::Done:
            return split ? QStringLiteral("Fichero dividido") : QStringLiteral("Partes juntadas");
        case Outcome::Failed:
            return split ? QStringLiteral("No se pudo dividir el fichero")
                         : QStringLiteral("No se pudieron juntar las partes");
        case Outcome::Cancelled:
            break;
    }
    return split ? QStringLiteral("Se canceló la división del fichero")
                 : QStringLiteral("Se canceló juntar las partes");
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
        body =
            command_ == Command::Split
                ? QStringLiteral("Las partes empezadas se han borrado; el fichero sigue intacto.")
                : QStringLiteral("No se ha escrito nada; las partes siguen intactas.");
    }
    notifier_->notify(summary(command_, outcome), body);
}

}  // namespace zelko
