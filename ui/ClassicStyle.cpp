#include "ui/ClassicStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace zelko {
namespace {

// The spin arrows' width and the field's frame, in pixels.
constexpr int kArrowWidth = 8;
constexpr int kSpinFrame = 2;
// How far inside a push button its focus frame runs.
constexpr int kButtonFocusInset = 4;

void drawDottedFrame(QPainter* painter, const QRect& rect, const QColor& colour) {
    painter->save();
    painter->setPen(QPen(colour, 0, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

}  // namespace

ClassicStyle::ClassicStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

ClassicStyle* ClassicStyle::instance() {
    static ClassicStyle* style = [] {
        auto* made = new ClassicStyle;
        made->setParent(qApp);
        return made;
    }();
    return style;
}

QRect ClassicStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                   SubControl subControl, const QWidget* widget) const {
    const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
    if (control != CC_SpinBox || !spin || !spin->frame ||
        spin->buttonSymbols == QAbstractSpinBox::NoButtons) {
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
    const QRect all = spin->rect;
    const int inner = all.height() - 2 * kSpinFrame;
    const int arrowsLeft = all.width() - kSpinFrame - kArrowWidth;
    switch (subControl) {
        case SC_SpinBoxFrame:
            return all;
        case SC_SpinBoxEditField:
            return {kSpinFrame, kSpinFrame, arrowsLeft - kSpinFrame, inner};
        case SC_SpinBoxUp:
            return {arrowsLeft, kSpinFrame, kArrowWidth, inner / 2};
        case SC_SpinBoxDown:
            return {arrowsLeft, kSpinFrame + inner / 2, kArrowWidth, inner - inner / 2};
        default:
            return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
}

void ClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameFocusRect && (option->state & State_HasFocus)) {
        // Around a check box's or radio button's label, in the label's colour.
        drawDottedFrame(painter, option->rect, option->palette.color(QPalette::WindowText));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element == PE_PanelLineEdit && frame && frame->lineWidth == 0 &&
        (option->state & State_HasFocus)) {
        // A dotted frame in the text's colour, inside the field.
        drawDottedFrame(painter, option->rect, option->palette.color(QPalette::Text));
    }
}

void ClassicStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && (option->state & State_HasFocus)) {
        const int inset = kButtonFocusInset;
        drawDottedFrame(painter, option->rect.adjusted(inset, inset, -inset, -inset),
                        option->palette.color(QPalette::ButtonText));
    }
}

}  // namespace zelko
