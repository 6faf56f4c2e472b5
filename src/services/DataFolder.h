#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where the application keeps its data (<AppDataLocation> for the application): the history
// database and, in its documents folder, the result files. An immutable value, so a copy can be
// handed to worker threads.
class DataFolder
{
public:
    // An empty root stands for no data location: there is no documents folder then.
    explicit DataFolder(QString root);

    const QString& root() const { return m_root; }

    // <root>/Documents. Empty when there is no data location.
    QString documents() const;

    // The JPEG file of a result: <documents>/<fileName>.jpg. Absent when the name would lead
    // outside the documents folder (a separator, "." or "..") or there is no documents folder.
    std::optional<QString> resultFilePath(const QString& fileName) const;

    // The bytes of a result's file; empty when there is none, or when it is a link or anything
    // but a regular file (a link could lead the picture's readers anywhere on the disk).
    QByteArray readResultFile(const QString& fileName) const;

private:
    QString m_root;
};
