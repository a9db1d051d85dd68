// Test main for widget tests: a QApplication around GoogleTest. Listing the tests (as the
// build does to register them with CTest) needs no application and no screen.
#include <QApplication>
#include <memory>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QApplication> app;
    if (!GTEST_FLAG_GET(list_tests)) {
        app = std::make_unique<QApplication>(argc, argv);
    }
    return RUN_ALL_TESTS();
}
