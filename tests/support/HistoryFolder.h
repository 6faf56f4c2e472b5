#pragma once

#include "services/DataBase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

// A data folder of the test program's own and the history in it, handed to what a test builds as
// start-up hands the application's. Every test of a program shares it; each test starts from an
// empty history in it.
class HistoryFolder
{
public:
    static HistoryFolder& shared()
    {
        static HistoryFolder folder;
        return folder;
    }

    static const DataBase& history() { return shared().m_history; }
    static const DataFolder& dataFolder() { return history().folder(); }

    static void clear()
    {
        removeEveryRecord();
        QDir(dataFolder().documents()).removeRecursively();
        QDir().mkpath(dataFolder().documents());
    }

    // Empties the history, leaving its files.
    static void removeEveryRecord()
    {
        const auto database = history().open();
        DataBase::update(
            [&] {
                for (const auto& object : database->objectsNewestFirst())
                    database->remove(object.id);
            },
            nullptr, *database);
    }

    // A record saved `secondsAgo` before now, with a JPEG file of `picture` unless it is null.
    static HistoryObject add(const QImage& picture, int secondsAgo = 0)
    {
        auto object = HistoryObject::make();
        object.fileName = object.id.toUpper();
        object.date = object.date.addSecs(-secondsAgo);
        if (!picture.isNull())
            picture.save(filePath(object), "JPEG", 80);
        const auto database = history().open();
        DataBase::update([&] { database->add(object); }, nullptr, *database);
        return object;
    }

    static QString filePath(const HistoryObject& object) { return *dataFolder().resultFilePath(object.fileName); }

    static QImage picture(Qt::GlobalColor color, QSize size = QSize(64, 48))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        return image;
    }

private:
    HistoryFolder()
        : m_history(DataFolder(m_folder.path()))
    {
        QDir().mkpath(m_history.folder().documents());
    }

    QTemporaryDir m_folder;
    DataBase m_history;
};
