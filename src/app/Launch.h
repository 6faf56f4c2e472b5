#pragma once

#include <QUrl>

class QQmlApplicationEngine;
class QQuickWindow;

// The QML file that every window of the application starts from.
inline const QUrl mainInterfaceUrl { QStringLiteral("qrc:/qt/qml/Quendra/App/MainInterface.qml") };

// Prepares the views (controls style, accessibility, fonts, image assets) and loads the main
// interface into the engine; its window, or null (after a console line) when it fails.
QQuickWindow* loadMainInterface(QQmlApplicationEngine& engine);
