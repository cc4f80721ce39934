#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace zelko {

// Pictures drawn from SVG sources at the screen's pixel density, so that the
// toolbar and the window icon stay sharp on a scaled desktop.
namespace artwork {

// An icon holding the picture drawn at each of the sizes, at every common
// scale (1, 1.25, 1.5, 2, 3); the toolkit picks the one that fits.
QIcon svgIcon(const QString& resource, const QList<QSize>& sizes);

// The picture drawn at `size` logical pixels for a screen of the given pixel
// ratio. Null when the resource is not a readable SVG.
QPixmap svgPixmap(const QString& resource, const QSize& size, qreal devicePixelRatio);

}  // namespace artwork
}  // namespace zelko
