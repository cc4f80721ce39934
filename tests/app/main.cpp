/*
 * Runs the four window tests one after another in one process under one QApplication; a failure in
 * one does not stop the next.
 */
#include <QApplication>
#include <QLocale>
#include <QTest>

#include "ui/ClassicFonts.h"

int runWindowsTest(int argc, char** argv);
int runSplitPanelTest(int argc, char** argv);
int runJoinPanelTest(int argc, char** argv);
int runFaultWindowTest(int argc, char** argv);

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    zelko::installClassicFontSubstitutes();
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    int failures = 0;
    failures += runWindowsTest(argc, argv);
    failures += runSplitPanelTest(argc, argv);
    failures += runJoinPanelTest(argc, argv);
    failures += runFaultWindowTest(argc, argv);
    // A process status keeps 8 bits, so 256 failures returned as they are would read as success.
    return failures == 0 ? 0 : 1;
}
