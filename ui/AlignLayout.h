#pragma once

#include <QLayout>
#include <QList>

namespace zelko {

// Docks children to the edges of their parent the classic way: top and
// bottom strips first, then left and right, and one child may fill what is
// left. Children not added here keep the positions they were given.
class AlignLayout : public QLayout {
public:
    enum class Align { Top, Bottom, Left, Right, Client };

    explicit AlignLayout(QWidget* parent);
    ~AlignLayout() override;

    // The widget's current height (top, bottom) or width (left, right) is
    // kept as its extent along the edge it is docked to.
    void addWidget(QWidget* widget, Align align);

    void addItem(QLayoutItem* item) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return static_cast<int>(items_.size()); }

private:
    struct Entry {
        QLayoutItem* item;
        Align align;
        int extent;
    };
    QList<Entry> items_;
};

}  // namespace zelko
