#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Whether the scene graph runs on a graphics API that takes shader effects and layers; the
// software renderer does not, so the views draw their plain fallbacks there.
class Shaders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available CONSTANT)

public:
    using QObject::QObject;

    static bool available();
};
