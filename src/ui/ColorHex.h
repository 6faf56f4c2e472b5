#pragma once

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// QML access to colorFromHex: ColorHex.color(item.hex, 1). A null or undefined code is absent.
class ColorHex : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QColor color(const QVariant& hex, double opacity) const;
};
