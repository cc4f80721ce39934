#include "ui/FormProperties.h"

#include <QFont>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace zelko {

void applyFormProperties(QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    // Fonts first: the sizes below follow the captions' fonts.
    for (QWidget* widget : widgets) {
        const QVariant pixels = widget->property("fontPixelSize");
        if (pixels.isValid()) {
            QFont font = widget->font();
            font.setPixelSize(pixels.toInt());
            widget->setFont(font);
        }
    }
    for (QWidget* widget : widgets) {
        if (widget->property("autoSize").toBool()) {
            widget->adjustSize();
        } else if (widget->property("fitWidth").toBool()) {
            widget->resize(std::max(widget->width(), widget->sizeHint().width()), widget->height());
        }
    }
}

}  // namespace zelko
