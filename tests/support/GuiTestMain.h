#pragma once

#include <QGuiApplication>
#include <QTest>

// The main function of a test that paints or measures text but shows no widget: fonts need a GUI application, and a
// widget application would only cost start-up time.
#define LUMORA_GUI_TEST_MAIN(TestObject)                                                                               \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        QGuiApplication app(argc, argv);                                                                               \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
