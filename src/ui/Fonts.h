#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The application's typeface: the five Onest faces built in as resources (":/fonts/...").
// Texts name a face as "Onest-Regular", "Onest-Medium", "Onest-SemiBold", "Onest-Bold" or
// "Onest-Black".

// Registers the faces with the font database; safe to call more than once. False when a face
// could not be registered (a fault of the package, reported on the console).
bool loadApplicationFonts();

// The face named `name` at `size` points (logical pixels). An unknown name gives the Regular face.
QFont appFont(QStringView name, qreal size);

class Fonts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)

public:
    using QObject::QObject;

    QString family() const;
    Q_INVOKABLE QFont font(const QString& name, qreal size) const { return appFont(name, size); }
};
