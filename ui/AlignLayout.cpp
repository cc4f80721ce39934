#include "ui/AlignLayout.h"

#include <QWidget>
#include <QWidgetItem>

namespace zelko {

AlignLayout::AlignLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

AlignLayout::~AlignLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void AlignLayout::addWidget(QWidget* widget, Align align) {
    addChildWidget(widget);
    const bool horizontalStrip = align == Align::Top || align == Align::Bottom;
    items_.append(
        {new QWidgetItem(widget), align, horizontalStrip ? widget->height() : widget->width()});
    invalidate();
}

void AlignLayout::addItem(QLayoutItem* item) {
    items_.append({item, Align::Client, 0});
}

QSize AlignLayout::sizeHint() const {
    return minimumSize();
}

QSize AlignLayout::minimumSize() const {
    return {0, 0};
}

QLayoutItem* AlignLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index].item : nullptr;
}

QLayoutItem* AlignLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index).item : nullptr;
}

void AlignLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    QRect free = contentsRect();
    // The classic order: strips along the top and bottom span the whole
    // width, side strips take the height between them.
    for (Align pass : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
        for (const Entry& entry : items_) {
            QWidget* widget = entry.item->widget();
            if (entry.align != pass || (widget && widget->isHidden())) {
                continue;
            }
            const int extent = entry.extent;
            QRect area;
            switch (pass) {
                case Align::Top:
                    area = QRect(free.left(), free.top(), free.width(), extent);
                    free.setTop(area.bottom() + 1);
                    break;
                case Align::Bottom:
                    area = QRect(free.left(), free.bottom() - extent + 1, free.width(), extent);
                    free.setBottom(area.top() - 1);
                    break;
                case Align::Left:
                    area = QRect(free.left(), free.top(), extent, free.height());
                    free.setLeft(area.right() + 1);
                    break;
                case Align::Right:
                    area = QRect(free.right() - extent + 1, free.top(), extent, free.height());
                    free.setRight(area.left() - 1);
                    break;
                case Align::Client:
                    area = free;
                    break;
            }
            entry.item->setGeometry(area);
        }
    }
}

}  // namespace zelko
