#pragma once

#include <QUrl>

class QQmlApplicationEngine;

// The QML file that every window of the application starts from.
inline const QUrl mainInterfaceUrl{QStringLiteral("qrc:/qt/qml/Quendra/App/MainInterface.qml")};

// Loads the main interface into the engine; false (after a console line) when it fails.
bool loadMainInterface(QQmlApplicationEngine& engine);
