#pragma once

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;

namespace zelko {

// A framed group of radio buttons selected by index. Selecting by program
// runs no handler.
class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* item(int index) const { return buttons_.value(index); }

private:
    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
};

}  // namespace zelko
