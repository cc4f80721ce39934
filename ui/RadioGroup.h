#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace zelko {

// A framed group of radio buttons selected by index. Selecting by program
// runs no handler. Built empty (as a form builds it) and given its caption
// and items afterwards, or all at once.
class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QString caption READ title WRITE setCaption)
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)

public:
    explicit RadioGroup(QWidget* parent = nullptr);
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    void setCaption(const QString& caption) { setTitle(caption); }
    QStringList items() const;
    // Replaces the buttons; none is selected afterwards.
    void setItems(const QStringList& items);

    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* item(int index) const { return buttons_.value(index); }

private:
    QButtonGroup* group_;
    QVBoxLayout* layout_;
    QList<QRadioButton*> buttons_;
};

}  // namespace zelko
