#pragma once

#include "services/DataBase.h"
#include "services/DocumentsFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

// The history database's configuration is made once per process, so every test of a program
// shares one data folder; each test starts from an empty history in it. add() and
// removeEveryRecord() work in whichever data folder the program uses.
class HistoryFolder
{
public:
    static HistoryFolder& shared()
    {
        static HistoryFolder folder;
        return folder;
    }

    static void clear()
    {
        shared();
        removeEveryRecord();
        QDir(documentsFolder()).removeRecursively();
        QDir().mkpath(documentsFolder());
    }

    // Empties the history of whichever data folder the program uses, leaving its files.
    static void removeEveryRecord()
    {
        const auto database = DataBase::open();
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
        const auto database = DataBase::open();
        DataBase::update([&] { database->add(object); }, nullptr, *database);
        return object;
    }

    static QString filePath(const HistoryObject& object) { return *resultFilePath(object.fileName); }

    static QImage picture(Qt::GlobalColor color, QSize size = QSize(64, 48))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        return image;
    }

private:
    HistoryFolder() { setApplicationDataFolder(m_folder.path()); }

    QTemporaryDir m_folder;
};
