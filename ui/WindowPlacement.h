#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace zelko {

// Where a window goes, as rectangles of its frame: the calculations are
// plain so that they can be checked for any screen.
namespace placement {

// The frame kept where it is when it fits inside the available area,
// otherwise shrunk to the area if larger and moved the least to lie in it.
QRect fitInside(const QRect& frame, const QRect& available);

// The frame centred over the owner's frame, then fitted inside the area.
QRect centredOver(const QRect& frame, const QRect& owner, const QRect& available);

}  // namespace placement

// The frame margins the window has, or, before the window manager has
// framed it, the margins its frame will most likely have.
QMargins frameMargins(const QWidget& window);

// Moves a top-level window so that its frame starts at `designed` when the
// whole frame fits the available geometry of the screen there; moves (and
// if need be resizes) it to fit otherwise.
void placeAt(QWidget& window, const QPoint& designed);

// Brings a shown window back inside its screen, once its frame is known.
void keepOnScreen(QWidget& window);

// Centres a top-level window over another one, inside the owner's screen.
void centreOver(QWidget& window, const QWidget& owner);

}  // namespace zelko
