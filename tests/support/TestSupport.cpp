#include "support/TestSupport.h"

#include <QFile>
#include <QMutex>
#include <QtGlobal>

namespace
{

QMutex collectedMutex;
QStringList collected;
QtMessageHandler previousHandler = nullptr;

void collectingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        QMutexLocker lock(&collectedMutex);
        collected.append(message);
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

WarningCollector::WarningCollector()
{
    clear();
    previousHandler = qInstallMessageHandler(collectingHandler);
}

WarningCollector::~WarningCollector()
{
    qInstallMessageHandler(previousHandler);
}

QStringList WarningCollector::messages() const
{
    QMutexLocker lock(&collectedMutex);
    return collected;
}

void WarningCollector::clear()
{
    QMutexLocker lock(&collectedMutex);
    collected.clear();
}

QByteArray readFixture(const QString& relativePath)
{
    QFile file(QStringLiteral(QUENDRA_FIXTURES_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Missing fixture %s", qPrintable(relativePath));
    return file.readAll();
}
