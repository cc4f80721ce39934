#pragma once

#include <QAbstractSpinBox>
#include <cstdint>

namespace zelko {

// A spin edit whose value lives in its text: reading parses the text (the
// minimum when it is not an integer), writing stores the decimal text, and
// nothing is clamped while minimum and maximum are equal. When read-only,
// the arrows only beep.
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    // Read by assistive technology as the spin's current value.
    Q_PROPERTY(qlonglong value READ value WRITE setValue)

public:
    explicit SpinEdit(QWidget* parent = nullptr);

    std::int64_t value() const;
    void setValue(std::int64_t value);

    std::int64_t minValue() const { return minValue_; }
    std::int64_t maxValue() const { return maxValue_; }
    void setMinValue(std::int64_t value) { minValue_ = value; }
    void setMaxValue(std::int64_t value) { maxValue_ = value; }

    QString text() const;
    void setText(const QString& text);

    void stepBy(int steps) override;

    // A box that only shows its value (a count the window works out): read
    // only, with no arrows and no text cursor, so that it does not look
    // like a box to type in. It still takes the focus, for a screen reader
    // to read it.
    void showReadOnly();

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    std::int64_t minValue_ = 0;
    std::int64_t maxValue_ = 0;
};

}  // namespace zelko
