#pragma once

// What the main window's tests share: the application as the program makes it (with its catch
// boundary), names as start-up sets them, and a separate settings store and recovery file for
// every test, so that no test sees another's "last_file" or recovery copy.

#include "ruriduziz/gui/app/application.h"

#include <QTest>

#include <memory>

namespace ruriduziz::testing {

// Puts standard paths in test mode, gives the application the program's names and keeps the
// settings stores in a temporary folder for the whole run.
void prepare_window_tests();

// A fresh settings name for the running test (and data tag): SETTINGS_NAME set from
// TEFRA_SETTINGS_NAME, its settings emptied and every recovery copy and lock of that name
// removed.
void fresh_settings();

// Runs a test object inside the program's own application object.
template <typename T> int run_window_tests(int argc, char **argv)
{
    Application app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    prepare_window_tests();
    T test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace ruriduziz::testing

#define WINDOW_TEST_MAIN(T)                                                                        \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        return ruriduziz::testing::run_window_tests<T>(argc, argv);                                \
    }
