#include "app/InstalledServices.h"
#include "support/HistoryFolder.h"

#include <QGuiApplication>
#include <QStandardPaths>

#include <gmock/gmock.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("QuendraTests"));
    QGuiApplication::setApplicationName(QStringLiteral("QuendraTests"));
    // The application's own services, over the program's own data folder; a test replaces what
    // it stands in for.
    installServices(HistoryFolder::history());
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
