#pragma once

#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// The scale that makes a picture cover an area (cropping what overflows) or fit inside it;
// 0 for a picture without size.
class PictureScale : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static qreal fill(const QSizeF& area, const QSizeF& picture);
    Q_INVOKABLE static qreal fit(const QSizeF& area, const QSizeF& picture);
};
