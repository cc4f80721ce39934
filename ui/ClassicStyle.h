#pragma once

#include <QProxyStyle>

namespace zelko {

// The application's style with the few changes the classic controls need
// at their designed sizes:
// - spin edits draw slimmer arrows and frame, so that a large font's four
//   digits fit the narrow field (57 pixels for "Partes resultantes");
// - a frameless line edit (the web address on black) shows a focus frame,
//   which the style draws only as part of a frame;
// - push buttons and check boxes show their focus as a dotted frame in
//   their text's colour, as the classic controls did: the style's own is a
//   thin highlight line that the large grey "Dividir >>" and the check
//   box on black ("Guardar los archivos...") all but hide.
class ClassicStyle : public QProxyStyle {
    Q_OBJECT

public:
    ClassicStyle();

    // One style for the windows' controls, made on first use.
    static ClassicStyle* instance();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

}  // namespace zelko
