#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// How the desktop stand-ins for system screens (the share sheet, the no-camera message) look.
// The application hands in its own colours and faces at start-up, so those screens match its
// own; until then they are drawn in plain defaults.
struct PlatformLook {
    QColor background = Qt::black;
    QColor panel = QColor(0x18, 0x18, 0x20);
    QColor text = Qt::white;
    QColor accent = QColor(0x8B, 0x5C, 0xF6);
    QFont body;
    QFont button;
};

void setPlatformLook(const PlatformLook& look);
const PlatformLook& platformLook();

// The look as the platform's QML files read it: the singleton `PlatformLook` of their module.
class PlatformLookObject : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlatformLook)
    QML_SINGLETON
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor panel READ panel CONSTANT)
    Q_PROPERTY(QColor text READ text CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QFont body READ body CONSTANT)
    Q_PROPERTY(QFont button READ button CONSTANT)

public:
    using QObject::QObject;

    QColor background() const { return platformLook().background; }
    QColor panel() const { return platformLook().panel; }
    QColor text() const { return platformLook().text; }
    QColor accent() const { return platformLook().accent; }
    QFont body() const { return platformLook().body; }
    QFont button() const { return platformLook().button; }
};

// Registers the platform's QML module (the views' look) with the engines; safe to call more
// than once.
void registerPlatformLook();
