#include "ui/HandlerGuard.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <utility>

#include "fileio/IoError.h"
#include "state/Cancelled.h"
#include "state/Refusal.h"
#include "ui/CatalogTranslator.h"
#include "ui/Dialogs.h"
#include "ui/PathText.h"

namespace zelko {

void HandlerGuard::run(const std::function<void()>& handler) {
    ++depth_;
    std::exception_ptr error;
    try {
        handler();
        raisePending();
    } catch (...) {
        error = std::current_exception();
    }
    --depth_;
    if (!error) {
        return;
    }
    if (depth_ > 0) {
        pending_ = error;
    } else {
        report(error);
    }
}

void HandlerGuard::raisePending() {
    if (pending_) {
        std::rethrow_exception(std::exchange(pending_, nullptr));
    }
}

void HandlerGuard::assignText(QLineEdit& edit, const QString& text) {
    edit.setText(text);
    raisePending();
}

void HandlerGuard::assignChecked(QAbstractButton& button) {
    button.setChecked(true);
    raisePending();
}

void HandlerGuard::report(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const Cancelled& cancelled) {
        dialogs_.showMessage(owner_, displayText(cancelled.what()));
    } catch (const Refusal& refusal) {
        dialogs_.showMessage(owner_, displayText(refusal.what()));
        if (!refusal.followUp().empty()) {
            dialogs_.showMessage(owner_, displayText(refusal.followUp()));
        }
    } catch (const std::bad_alloc&) {
        dialogs_.showError(owner_, qtr("No hay memoria suficiente"));
    } catch (const std::exception& failure) {
        dialogs_.showError(owner_, displayText(failure.what()));
    } catch (...) {
        dialogs_.showError(owner_, qtr("Error inesperado"));
    }
}

}  // namespace zelko
