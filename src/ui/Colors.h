/*
 * Colours are looked up by enum, indexing the table in Colors.cpp by position, or by name,
 * scanning it. The Colors singleton exposes each one to QML as a constant property.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The application's named colours. Missing names are a fault of the package, not a
// run-time condition, so a lookup by an unknown name aborts.
enum class ColorName { app, app2, app3, bg, bg2, bg3, grey06, grey20, w05, w12, w25, w40 };

// The enum's order must match the table's order: app is entry 0 and w40 is entry 11. at() throws
// on an index outside the table.
QColor namedColor(ColorName name);
// Compares the name with each table entry in turn; an unknown name reaches qFatal.
QColor namedColor(QStringView name);

class Colors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor app READ app CONSTANT)
    Q_PROPERTY(QColor app2 READ app2 CONSTANT)
    Q_PROPERTY(QColor app3 READ app3 CONSTANT)
    Q_PROPERTY(QColor bg READ bg CONSTANT)
    Q_PROPERTY(QColor bg2 READ bg2 CONSTANT)
    Q_PROPERTY(QColor bg3 READ bg3 CONSTANT)
    Q_PROPERTY(QColor grey06 READ grey06 CONSTANT)
    Q_PROPERTY(QColor grey20 READ grey20 CONSTANT)
    Q_PROPERTY(QColor w05 READ w05 CONSTANT)
    Q_PROPERTY(QColor w12 READ w12 CONSTANT)
    Q_PROPERTY(QColor w25 READ w25 CONSTANT)
    Q_PROPERTY(QColor w40 READ w40 CONSTANT)

public:
    using QObject::QObject;

    // Each getter rebuilds its colour from the table on every read; CONSTANT tells QML that no
    // change signal exists.
    QColor app() const { return namedColor(ColorName::app); }
    QColor app2() const { return namedColor(ColorName::app2); }
    QColor app3() const { return namedColor(ColorName::app3); }
    QColor bg() const { return namedColor(ColorName::bg); }
    QColor bg2() const { return namedColor(ColorName::bg2); }
    QColor bg3() const { return namedColor(ColorName::bg3); }
    QColor grey06() const { return namedColor(ColorName::grey06); }
    QColor grey20() const { return namedColor(ColorName::grey20); }
    QColor w05() const { return namedColor(ColorName::w05); }
    QColor w12() const { return namedColor(ColorName::w12); }
    QColor w25() const { return namedColor(ColorName::w25); }
    QColor w40() const { return namedColor(ColorName::w40); }

    // Lets QML ask by string, such as named("w25"), with the same abort on an unknown name.
    Q_INVOKABLE QColor named(const QString& name) const { return namedColor(name); }
};
