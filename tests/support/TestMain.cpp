#include <QApplication>
#include <QQmlExtensionPlugin>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(QuillanthorPlugin)

int main(int argc, char **argv)
{
    // Without a display the tests still run; views that need real rendering run under Xvfb.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // A QApplication, as the programs link the widgets module: QTest's input helpers then take
    // qApp for one.
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
