/*
 * Keeps the home catalogue behind one mutex, taking in order the catalogue fetched this launch,
 * the copy stored by an earlier launch, and the packaged file, whose relative picture addresses
 * are resolved against the backend. refresh() first loads the fallbacks through
 * loadDefaultStyles(), then fetches, and on success store() replaces the in-memory catalogue and
 * sections and writes the catalogue to storage when its encoding fits the size limit. The stored
 * copy is read at most once per store, on the first call to cachedHomeContent() or by store(),
 * which marks it read.
 */
#include "services/CatalogueStore.h"

#include "models/Links.h"
#include "models/SharedSlot.h"
#include "platform/ConsoleOutput.h"
#include "services/API.h"
#include "services/Storage.h"

#include <QFile>

namespace
{

// A relative picture address of the packaged catalogue, on the backend.
void resolveAgainst(const QUrl& backend, QString& picture)
{
    // Absolute addresses are left unchanged.
    const QUrl address(picture);
    if (address.isRelative())
        picture = backend.resolved(address).toString();
}

// The packaged catalogue names its pictures relative to the backend, so that showing it
// reaches no host but the configured one.
HomeContent withPicturesOnBackend(HomeContent content)
{
    QUrl backend = baseURL();
    // Without a usable backend the pictures stay relative, which nothing loads.
    if (backend.isEmpty())
        return content;
    if (!backend.path().endsWith(u'/'))
        backend.setPath(backend.path() + u'/');
    for (SliderContent& slide : content.slider)
        resolveAgainst(backend, slide.image);
    for (StyleSection& section : content.styles) {
        for (Style& style : section.styles)
            resolveAgainst(backend, style.image);
    }
    for (AITool& tool : content.ai_tools)
        resolveAgainst(backend, tool.image);
    return content;
}

std::optional<HomeContent> readCatalogueFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte past the limit is read, so an oversized file fails the size check in
    // decodedCatalogue instead of being cut short at the limit.
    auto content = decodedCatalogue(file.read(maximumCatalogueBytes + 1));
    if (!content)
        return std::nullopt;
    return withPicturesOnBackend(std::move(*content));
}

SharedSlot<CatalogueStore>& sharedSlot()
{
    static SharedSlot<CatalogueStore> slot([] { return std::make_shared<CatalogueStore>(); });
    return slot;
}

} // namespace

std::optional<HomeContent> decodedCatalogue(const QByteArray& bytes, QString* error)
{
    // A document of exactly maximumCatalogueBytes is still accepted.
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

CatalogueStore::CatalogueStore(QString catalogueFile)
    : m_catalogueFile(std::move(catalogueFile))
{
}

std::shared_ptr<CatalogueStore> CatalogueStore::shared()
{
    return sharedSlot().get();
}

void CatalogueStore::setShared(std::shared_ptr<CatalogueStore> instance)
{
    sharedSlot().set(std::move(instance));
}

void CatalogueStore::loadDefaultStyles()
{
    const std::lock_guard lock(m_mutex);
    // This call also performs the one-time read of the stored copy, so the packaged file is read
    // only when neither this launch nor an earlier one left a catalogue.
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
        // Marking the stored copy as read keeps a later cachedHomeContent() from replacing this
        // fresh catalogue with the older stored one.
        m_storedCopyRead = true;
        m_homeContent = content;
        m_sections = content.styles;
    }
    // The catalogue is encoded only to measure it; a catalogue that is too large stays in memory
    // for this launch but is not written.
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

QCoro::Task<> CatalogueStore::refresh()
{
    // The fallbacks are loaded before the fetch starts, so a failed fetch leaves the cached or
    // packaged catalogue in place.
    loadDefaultStyles();
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    auto fetching = API::fetchCatalogue();
    const std::optional<HomeContent> content = co_await fetching;
    if (content)
        store(*content);
}

std::optional<HomeContent>& CatalogueStore::cachedHomeContent()
{
    // The stored copy is read only once, even if storage had none, so an absent value is never
    // looked up again.
    if (!m_storedCopyRead) {
        m_storedCopyRead = true;
        m_homeContent = Storage::shared()->storedValue<HomeContent>(StorageKey::homeContent);
    }
    return m_homeContent;
}
