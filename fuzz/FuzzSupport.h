// Shared by the fuzzers of outside documents: a Qt application object, quiet logging, a scratch
// folder and a check that stops the run where an expectation does not hold.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

inline QByteArray fuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Created once: network access managers and settings files want an application object.
inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzzer";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* application = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)application;
}

// The application's own categories report each refused document; a line per input would cost
// more than decoding it.
inline void silenceApplicationLogging()
{
    QLoggingCategory::setFilterRules(QStringLiteral("quendra.*=false"));
}

// A file in a folder of its own that lives as long as the fuzzer. The folder is in memory when
// the system offers one: a disk turns each input's rewrite or synced save into a wait for I/O.
inline QString scratchFile(const QString& name)
{
    static const QString memoryFolder = QStringLiteral("/dev/shm");
    static QTemporaryDir folder(
        (QDir(memoryFolder).exists() ? memoryFolder : QDir::tempPath()) + QStringLiteral("/quendra-fuzz-XXXXXX"));
    return folder.filePath(name);
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        __builtin_trap();
}

#define FUZZ_EXPECT(condition)                                                                                         \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            __builtin_trap();                                                                                          \
    } while (false)
