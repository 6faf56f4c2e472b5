#pragma once

#include <QByteArray>
#include <QString>

// The main frame under the window's generation layer, as the application lays them, for a
// QmlHarness that gives it `viewModel` (a RootViewModel) and `session` (a GenerationSession).
// `homePage` is the body of the home page's Component (the real page when empty); a positive
// `messageInterval` turns the processing messages that fast.
inline QByteArray mainFrameQml(const QString& homePage = {}, int messageInterval = 0)
{
    const QString page = homePage.isEmpty() ? QString() : QStringLiteral("homePage: Component { %1 }").arg(homePage);
    const QString interval
        = messageInterval > 0 ? QStringLiteral("processingMessageInterval: %1").arg(messageInterval) : QString();
    return QStringLiteral(R"(
        import QtQuick
        import QtQuick.Controls.Basic
        import Quendra.Ui
        import Quendra.Generation
        Item {
            id: window
            required property RootViewModel viewModel
            required property GenerationSession session
            RootView {
                id: frame
                anchors.fill: parent
                viewModel: window.viewModel
                %1
            }
            GenerationLayer {
                anchors.fill: parent
                session: window.session
                backdrop: frame
                %2
            }
        })")
        .arg(page, interval)
        .toUtf8();
}
