#include "ui/Artwork.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace zelko::artwork {

QPixmap svgPixmap(const QString& resource, const QSize& size, qreal devicePixelRatio) {
    QSvgRenderer renderer(resource);
    if (!renderer.isValid()) {
        return {};
    }
    const QSize device(static_cast<int>(std::ceil(size.width() * devicePixelRatio)),
                       static_cast<int>(std::ceil(size.height() * devicePixelRatio)));
    QPixmap pixmap(device);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(device)));
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon svgIcon(const QString& resource, const QList<QSize>& sizes) {
    QIcon icon;
    for (const QSize& size : sizes) {
        for (qreal scale : {1.0, 1.25, 1.5, 2.0, 3.0}) {
            const QPixmap pixmap = svgPixmap(resource, size, scale);
            if (!pixmap.isNull()) {
                icon.addPixmap(pixmap);
            }
        }
    }
    return icon;
}

}  // namespace zelko::artwork
