#pragma once

#include <QString>
#include <QStringList>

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
