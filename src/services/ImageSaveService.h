#pragma once

#include "services/DataBase.h"
#include "services/HistoryObject.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

// Announces each result kept in the history, on the main thread, so that a history already
// on screen can show it.
class HistoryEvents : public QObject
{
    Q_OBJECT
signals:
    void saved(const HistoryObject& object);
};

// Writes results into the history.
class ImageSaveService
{
public:
    ImageSaveService() = delete;

    static inline const QString saveFailedText = QStringLiteral("The result could not be kept in the history.");
    static inline const QString savePendingText
        = QStringLiteral("The history is in use by another program. The result will be kept once it is free.");

    // Encodes the image as JPEG (quality 0.8), writes it into the history's documents folder as
    // <UUID>.jpg and then adds its record in one transaction, off the main thread and in the
    // order asked. Ends on the main thread with the record, once it is in the history and has
    // been announced; absent when nothing was kept. An image without pixels writes nothing;
    // a failed file or record write keeps neither and tells the user with a toast. While
    // another program holds the history locked, a toast says so, the file stays and the
    // record is tried again every DataBase::busyRetryInterval until it is in. A database
    // that cannot be opened ends the process as DataBase::open() does.
    static QCoro::Task<std::optional<HistoryObject>> saveToHistory(QImage image, DataBase history);

    // Ends what an earlier run left half done: removes result files (<UUID>.jpg) that no record
    // names and records whose file is gone. Runs on the saving queue; failures are printed. A
    // history it cannot read (locked by another program) leaves every file where it is.
    static QFuture<void> reconcileHistory(const DataBase& history);

    // Main thread only.
    static HistoryEvents& events();
};
