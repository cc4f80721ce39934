#include "ui/SpinEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <algorithm>

namespace zelko {

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    lineEdit()->setText(QStringLiteral("0"));
}

QString SpinEdit::text() const {
    return lineEdit()->text();
}

void SpinEdit::setText(const QString& text) {
    lineEdit()->setText(text);
}

std::int64_t SpinEdit::value() const {
    bool ok = false;
    qlonglong parsed = text().trimmed().toLongLong(&ok, 10);
    return ok ? parsed : minValue_;
}

void SpinEdit::setValue(std::int64_t value) {
    if (minValue_ != maxValue_) {
        value = std::clamp(value, minValue_, maxValue_);
    }
    lineEdit()->setText(QString::number(value));
}

void SpinEdit::showReadOnly() {
    setReadOnly(true);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    lineEdit()->setCursor(Qt::ArrowCursor);
    lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
}

void SpinEdit::stepBy(int steps) {
    if (isReadOnly()) {
        QApplication::beep();
        return;
    }
    setValue(value() + steps);
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State SpinEdit::validate(QString&, int&) const {
    return QValidator::Acceptable;
}

void SpinEdit::fixup(QString&) const {}

}  // namespace zelko
