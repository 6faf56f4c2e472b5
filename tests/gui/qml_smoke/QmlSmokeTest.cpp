/*
 * Checks that the project's QML files are all compiled into modules under ":/qt/qml/Quendra",
 * comparing their count with QUENDRA_QML_FILE_COUNT. It then loads each one into a QQmlComponent,
 * expecting it ready, and expects the collector to gather no warnings.
 */
#include "support/TestSupport.h"

#include "platform/PlatformLook.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"

namespace
{

QStringList compiledQmlFiles()
{
    QStringList urls;
    QDirIterator it(
        QStringLiteral(":/qt/qml/Quendra"), { QStringLiteral("*.qml") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        urls.append(QStringLiteral("qrc") + it.next());
    // Sorted so failures come in the same order on every run.
    urls.sort();
    return urls;
}

} // namespace

TEST(QmlSmoke, EveryProjectQmlFileIsInAModule)
{
    EXPECT_EQ(compiledQmlFiles().size(), QUENDRA_QML_FILE_COUNT);
}

TEST(QmlSmoke, EveryQmlFileCompilesWithoutWarnings)
{
    // The Basic style is set before the engine loads any component.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    WarningCollector warnings;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The platform's own screens import the look that the application registers for them.
    registerPlatformLook();
    for (const auto& url : compiledQmlFiles()) {
        QQmlComponent component(&engine, QUrl(url));
        // The error string names the file and the reason it did not become ready.
        EXPECT_TRUE(component.isReady()) << url.toStdString() << ": " << component.errorString().toStdString();
    }
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}
