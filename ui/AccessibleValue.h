#pragma once

class QLabel;
class QString;

namespace zelko {

// A label that shows a value (a size read-out) tells assistive technology
// what it is and its current value: its accessible name is the caption
// followed by the text it shows ("Tamaño del fichero original en
// kilobytes: 1234"), always the text shown now, and screen readers hear of
// each change.
void showsValue(QLabel& label, const QString& caption);

}  // namespace zelko
