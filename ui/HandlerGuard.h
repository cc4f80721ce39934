#pragma once

#include <QString>
#include <exception>
#include <functional>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace zelko {

class Dialogs;

// Runs event handlers the classic toolkit way: an error raised inside a
// handler ends it and is shown (an error box for failures, a message for
// refusals), and the program waits for the next event. Errors never cross
// Qt's signal machinery: a handler that runs inside another (because the
// outer one changed a text) parks its error here, and the change that
// caused it raises it again in the outer handler.
class HandlerGuard {
public:
    HandlerGuard(Dialogs& dialogs, QWidget* owner) : dialogs_(dialogs), owner_(owner) {}

    // Runs one handler under the guard.
    void run(const std::function<void()>& handler);

    // A slot for connect() that runs the handler under the guard.
    template <typename Handler>
    auto slot(Handler handler) {
        return [this, handler](auto&&...) { run(handler); };
    }

    // Assigns a text as the program does: the edit's change handler runs
    // inside (only when the text differs) and its error comes out here.
    void assignText(QLineEdit& edit, const QString& text);
    // Checks a radio button: its siblings are unchecked and its click
    // handler runs, with any error coming out here.
    void assignChecked(QAbstractButton& button);

    // Reports an error the way a failed handler's error is reported.
    void report(std::exception_ptr error);

private:
    void raisePending();

    Dialogs& dialogs_;
    QWidget* owner_;
    int depth_ = 0;
    std::exception_ptr pending_;
};

}  // namespace zelko
