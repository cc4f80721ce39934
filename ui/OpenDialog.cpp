#include "ui/OpenDialog.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "ui/Dialogs.h"
#include "ui/PathText.h"

namespace zelko {

bool OpenDialog::execute() {
    QString chosen;
    if (!dialogs_.openFile(owner_, toQtFilter(filter_), chosen) || chosen.isEmpty()) {
        return false;
    }
    fileName_ = existingPath(QFileInfo(chosen).absoluteFilePath());
    return true;
}

QString OpenDialog::toQtFilter(const QString& filter) {
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(QChar('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        label.remove(trailingPatterns);
        QStringList patterns = parts[i + 1].split(QChar(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            if (pattern.trimmed() == QStringLiteral("*.*")) {
                pattern = QStringLiteral("*");
            }
        }
        entries << label + QStringLiteral(" (") + patterns.join(QChar(' ')) + QChar(')');
    }
    return entries.join(QStringLiteral(";;"));
}

}  // namespace zelko
