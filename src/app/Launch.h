#pragma once

#include <QUrl>

class QQmlApplicationEngine;
class QQuickWindow;

// The QML file that every window of the application starts from.
inline const QUrl mainInterfaceUrl { QStringLiteral("qrc:/qt/qml/Quendra/App/MainInterface.qml") };

// Prepares the views (controls style, accessibility, fonts, image assets) and loads the main
// interface into the engine; its window, or null (after a console line) when it fails.
QQuickWindow* loadMainInterface(QQmlApplicationEngine& engine);

// Call once the event loop has ended: the normal teardown still runs, but whatever it waits for
// (a host lookup, a keyring call, a pool thread) holds the closed application for no more than
// `deadlineMs`; then the process ends with `status`.
void armExitDeadline(int status, int deadlineMs);
