#pragma once

class QWidget;

namespace zelko {

// Applies what a form file records as dynamic properties because the form
// format has no words for it, to a window and its children:
// - "fontPixelSize" (int): the font's height in pixels, as the classic
//   designs give it (the form format only knows point sizes);
// - "autoSize" (bool): the widget takes its size hint, as a classic
//   auto-sized label does once its caption and font are known;
// - "fitWidth" (bool): the widget keeps its designed width unless its
//   caption needs more in the fonts this desktop has.
void applyFormProperties(QWidget* root);

}  // namespace zelko
