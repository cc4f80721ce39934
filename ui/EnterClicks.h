#pragma once

#include <QObject>

class QAbstractButton;

namespace zelko {

// Makes Enter and Return click a focused button, as Space does: outside a
// dialog the toolkit's buttons ignore both keys.
class EnterClicks : public QObject {
    Q_OBJECT

public:
    // The filter lives as long as the button.
    static void install(QAbstractButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace zelko
