#pragma once

// The main() of a window test: one Qt Test class per executable, run with
// the fonts and the Spanish locale the program itself sets up.

#include <QApplication>
#include <QLocale>
#include <QTest>

#include "ui/ClassicFonts.h"

#define ZELKO_WINDOW_TEST_MAIN(TestClass)                               \
    int main(int argc, char** argv) {                                   \
        QApplication application(argc, argv);                           \
        zelko::installClassicFontSubstitutes();                         \
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); \
        TestClass test;                                                 \
        return QTest::qExec(&test, argc, argv);                         \
    }
