#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// Collects warnings (and worse) that Qt and QML report while a test runs.
class WarningCollector
{
public:
    WarningCollector();
    ~WarningCollector();
    WarningCollector(const WarningCollector&) = delete;
    WarningCollector& operator=(const WarningCollector&) = delete;

    QStringList messages() const;
    void clear();
};

// Text of a fixture file under tests/fixtures.
QByteArray readFixture(const QString& relativePath);

// Mean difference per channel of two pictures of the same size, sampled every fourth pixel.
double meanDifference(const QImage& a, const QImage& b);

// A page view model of the main frame as the screen type the test knows it by.
template <class Page> Page* pageAs(const std::shared_ptr<QObject>& page)
{
    return qobject_cast<Page*>(page.get());
}
