/*
 * Stores preferences in a QSettings file behind a mutex and reads Booleans from both typed and
 * textual values. boolValue sits on the base class, so any UserDefaults answers it through its own
 * object(); the standard instance lives in a slot that start-up fills.
 */
#include "platform/UserDefaults.h"

#include "models/SharedSlot.h"
#include "platform/PrivateFiles.h"

#include <QMutexLocker>

namespace
{

SharedSlot<UserDefaults>& standardSlot()
{
    static SharedSlot<UserDefaults> slot;
    return slot;
}

// " Yes ", "TRUE" and "1" read as true; "false", "2.5" and "" read as false, since toLongLong
// gives 0 for text that is not a whole number.
bool plainTextIsTrue(const QString& text)
{
    const auto lowered = text.trimmed().toLower();
    return lowered == QLatin1String("true") || lowered == QLatin1String("yes") || lowered.toLongLong() != 0;
}

} // namespace

bool UserDefaults::boolValue(const QString& key) const
{
    const auto value = object(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toBool();
    case QMetaType::QString:
        // INI files keep no types: a plain Boolean reads back as its text.
        return plainTextIsTrue(value.toString());
    // Other types, such as byte arrays or the invalid QVariant of a missing key, read as false.
    default:
        return false;
    }
}

std::shared_ptr<UserDefaults> UserDefaults::standard()
{
    return standardSlot().get();
}

void UserDefaults::setStandard(std::shared_ptr<UserDefaults> defaults)
{
    standardSlot().set(std::move(defaults));
}

SettingsUserDefaults::SettingsUserDefaults()
    : m_settings(std::make_unique<QSettings>())
{
    // The file is handed to makePrivateFile in the constructor, before any value is set through
    // this object.
    makePrivateFile(m_settings->fileName());
}

SettingsUserDefaults::SettingsUserDefaults(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
    makePrivateFile(m_settings->fileName());
}

QVariant SettingsUserDefaults::object(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->value(key);
}

void SettingsUserDefaults::setObject(const QVariant& value, const QString& key)
{
    QMutexLocker lock(&m_mutex);
    m_settings->setValue(key, value);
}

void SettingsUserDefaults::synchronize()
{
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
}

void UserDefaults::installDefault(std::function<std::shared_ptr<UserDefaults>()> makeDefault)
{
    standardSlot().installDefault(std::move(makeDefault));
}
