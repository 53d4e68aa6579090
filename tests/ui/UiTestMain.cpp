// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Application.h"

// The window tests need the real application object, with its exception display.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Headless unless told otherwise, also when CTest lists the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    return RUN_ALL_TESTS();
}
