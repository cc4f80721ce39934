#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace zelko {
namespace placement {

QRect fitInside(const QRect& frame, const QRect& available) {
    QRect fitted = frame;
    fitted.setWidth(std::min(frame.width(), available.width()));
    fitted.setHeight(std::min(frame.height(), available.height()));
    const int left =
        std::clamp(fitted.left(), available.left(), available.right() - fitted.width() + 1);
    const int top =
        std::clamp(fitted.top(), available.top(), available.bottom() - fitted.height() + 1);
    fitted.moveTopLeft({left, top});
    return fitted;
}

QRect centredOver(const QRect& frame, const QRect& owner, const QRect& available) {
    QRect centred = frame;
    centred.moveCenter(owner.center());
    return fitInside(centred, available);
}

}  // namespace placement

namespace {

QScreen* screenAt(const QPoint& point, const QWidget& window) {
    if (QScreen* screen = QGuiApplication::screenAt(point)) {
        return screen;
    }
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

// Resizes and moves the window so that its frame is `frame`. A window
// already where it belongs is left alone: moving a framed window again can
// shift it by its title bar on some window managers.
void setFrame(QWidget& window, const QRect& frame, const QMargins& margins) {
    const QSize inner = frame.marginsRemoved(margins).size();
    if (inner != window.size()) {
        window.resize(inner);
    }
    if (!window.isVisible() || window.frameGeometry().topLeft() != frame.topLeft()) {
        // A window's position is its frame's.
        window.move(frame.topLeft());
    }
}

}  // namespace

QMargins frameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    if (window.testAttribute(Qt::WA_WState_Created) && frame != inner) {
        return {inner.left() - frame.left(), inner.top() - frame.top(),
                frame.right() - inner.right(), frame.bottom() - inner.bottom()};
    }
    if (window.windowFlags() & Qt::FramelessWindowHint ||
        QGuiApplication::platformName() == QStringLiteral("offscreen")) {
        return {};
    }
    // Not framed yet: a title bar and thin borders, as most window managers
    // draw them.
    const int border = 4;
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return {border, title + border, border, border};
}

namespace {

void fitFrom(QWidget& window, const QPoint& start) {
    const QMargins margins = frameMargins(window);
    const QRect frame(start, window.size().grownBy(margins));
    QScreen* screen = screenAt(frame.center(), window);
    setFrame(window, placement::fitInside(frame, screen->availableGeometry()), margins);
}

}  // namespace

void placeAt(QWidget& window, const QPoint& designed) {
    fitFrom(window, designed);
}

void keepOnScreen(QWidget& window) {
    fitFrom(window, window.frameGeometry().topLeft());
}

void centreOver(QWidget& window, const QWidget& owner) {
    const QMargins margins = frameMargins(window);
    const QRect frame(window.pos(), window.size().grownBy(margins));
    QScreen* screen = screenAt(owner.frameGeometry().center(), owner);
    setFrame(window,
             placement::centredOver(frame, owner.frameGeometry(), screen->availableGeometry()),
             margins);
}

}  // namespace zelko
