#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

#include "state/Progress.h"

class QProgressDialog;

namespace zelko {

// The progress of a long command: a dialog that appears after about a
// second with the step's text, the bytes done and a "Cancelar" button.
// The work stays on this thread; each step keeps the windows painted and
// lets the dialog take its button press.
class ProgressWindow {
public:
    ProgressWindow();
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // Shows the step; throws Cancelled once the user pressed "Cancelar".
    void step(const ProgressStep& step);

    QProgressDialog* dialog() const { return dialog_.get(); }

private:
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer sinceEvents_;
};

}  // namespace zelko
