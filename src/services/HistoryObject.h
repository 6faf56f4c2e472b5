#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One saved result: its JPEG file <documents>/<fileName>.jpg and when it was saved. Records
// handed out by the history are copies, readable on any thread after the database closed.
struct HistoryObject {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString fileName MEMBER fileName)
    Q_PROPERTY(QDateTime date MEMBER date)

public:
    QString id;
    QString fileName;
    QDateTime date;

    // A new record: a new identifier, no file name yet, saved now.
    static HistoryObject make();

    bool operator==(const HistoryObject& other) const = default;
};
Q_DECLARE_TYPEINFO(HistoryObject, Q_RELOCATABLE_TYPE);
