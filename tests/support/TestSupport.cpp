/*
 * Each WarningCollector installs a process-wide Qt message handler. It records warnings, criticals
 * and fatals into one shared list under a mutex and passes every message on to the handler it
 * replaced. The file also reads fixture files and compares two images by their sampled pixel
 * difference.
 */
#include "support/TestSupport.h"

#include <QFile>
#include <QMutex>
#include <QtGlobal>

#include <cstdlib>

namespace
{

QMutex collectedMutex;
QStringList collected;
QtMessageHandler previousHandler = nullptr;

void collectingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Debug and info messages are passed on but not recorded.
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

double meanDifference(const QImage& a, const QImage& b)
{
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < left.height(); y += 4) {
        for (int x = 0; x < left.width(); x += 4) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    // The divisor is three channels times the number of samples. For example, a 10x10 image
    // samples rows and columns 0, 4 and 8, and (10+3)/4 = 3 each way gives 9 pixels. Sizes are
    // taken from the first image.
    return sum / (3.0 * ((left.height() + 3) / 4) * ((left.width() + 3) / 4));
}
