// Test main: a QApplication when the test links the screens, else a QCoreApplication.
#include <QCoreApplication>
#include <gtest/gtest.h>
#ifdef ZADU_TEST_WIDGETS
#include <QApplication>
#endif

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
#ifdef ZADU_TEST_WIDGETS
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
