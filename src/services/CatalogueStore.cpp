#include "services/CatalogueStore.h"

#include "models/SharedSlot.h"
#include "platform/ConsoleOutput.h"
#include "services/Storage.h"

#include <QFile>

namespace
{

std::optional<HomeContent> readCatalogueFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decodedCatalogue(file.read(maximumCatalogueBytes + 1));
}

SharedSlot<CatalogueStore>& sharedSlot()
{
    static SharedSlot<CatalogueStore> slot([] { return std::make_shared<CatalogueStore>(); });
    return slot;
}

} // namespace

std::optional<HomeContent> decodedCatalogue(const QByteArray& bytes, QString* error)
{
    if (bytes.size() > maximumCatalogueBytes) {
        if (error)
            *error = QStringLiteral("The catalogue of %1 bytes is larger than %2 bytes")
                         .arg(bytes.size())
                         .arg(maximumCatalogueBytes);
        return std::nullopt;
    }
    std::string reason;
    auto content = stored_value::decodeOrAbsent<HomeContent>(bytes, &reason);
    if (!content && error)
        *error = QString::fromStdString(reason);
    return content;
}

std::shared_ptr<CatalogueStore> CatalogueStore::shared()
{
    return sharedSlot().get();
}

void CatalogueStore::loadDefaultStyles()
{
    const std::lock_guard lock(m_mutex);
    if (cachedHomeContent())
        return;
    m_homeContent = readCatalogueFile(m_catalogueFile);
    if (!m_homeContent)
        printLine(QStringLiteral("Failed to laod default styles config"));
}

void CatalogueStore::store(const HomeContent& content)
{
    {
        const std::lock_guard lock(m_mutex);
        m_storedCopyRead = true;
        m_homeContent = content;
        m_sections = content.styles;
    }
    const auto encoded = stored_value::encode(content);
    if (!encoded || encoded->size() > maximumCatalogueBytes) {
        printLine(QStringLiteral("Catalogue not stored: larger than %1 bytes").arg(maximumCatalogueBytes));
        return;
    }
    Storage::shared()->storeValue(content, StorageKey::homeContent);
}

std::optional<HomeContent> CatalogueStore::homeContent()
{
    const std::lock_guard lock(m_mutex);
    return cachedHomeContent();
}

std::vector<StyleSection> CatalogueStore::sections()
{
    const std::lock_guard lock(m_mutex);
    return m_sections;
}

void CatalogueStore::reset(const QString& catalogueFile)
{
    const std::lock_guard lock(m_mutex);
    m_storedCopyRead = false;
    m_homeContent.reset();
    m_sections.clear();
    m_catalogueFile = catalogueFile;
}

std::optional<HomeContent>& CatalogueStore::cachedHomeContent()
{
    if (!m_storedCopyRead) {
        m_storedCopyRead = true;
        m_homeContent = Storage::shared()->storedValue<HomeContent>(StorageKey::homeContent);
    }
    return m_homeContent;
}
