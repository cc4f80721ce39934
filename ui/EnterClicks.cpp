#include "ui/EnterClicks.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace zelko {

void EnterClicks::install(QAbstractButton* button) {
    button->installEventFilter(new EnterClicks(button));
}

bool EnterClicks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat()) {
        return false;
    }
    auto* button = static_cast<QAbstractButton*>(watched);
    if (!button->isEnabled()) {
        return false;
    }
    button->click();
    return true;
}

}  // namespace zelko
