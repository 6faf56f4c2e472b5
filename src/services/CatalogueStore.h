#pragma once

#include "models/Catalogue.h"
#include "services/CatalogueReader.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// Largest catalogue document accepted from the backend or kept in the settings.
inline constexpr qint64 maximumCatalogueBytes = 4 * 1024 * 1024;

// A catalogue document decoded; absent when it is larger than maximumCatalogueBytes or does
// not decode. The reason goes to `error` if given.
std::optional<HomeContent> decodedCatalogue(const QByteArray& bytes, QString* error = nullptr);

// The catalogue caches: the fetched catalogue of this launch, the stored copy of an earlier
// one and the packaged file as the last fallback. Safe to read from any thread.
class CatalogueStore final : public CatalogueReader
{
public:
    // `catalogueFile` is the packaged catalogue, the last fallback.
    explicit CatalogueStore(QString catalogueFile = QStringLiteral(":/default_styles.json"));

    // The one the composition root hands to the screens.
    static std::shared_ptr<CatalogueStore> shared();
    // A new store starts over as a new launch would.
    static void setShared(std::shared_ptr<CatalogueStore> instance);

    // Falls back to the catalogue file when nothing is cached.
    void loadDefaultStyles();
    // Keeps a fetched catalogue for this launch and, when small enough, for the next.
    void store(const HomeContent& content);

    std::optional<HomeContent> homeContent() override;
    std::vector<StyleSection> sections() override;
    // Loads the fallbacks first; a failed fetch keeps what is cached.
    QCoro::Task<> refresh() override;

private:
    // The stored copy of an earlier launch is read on first use. Call with the mutex held.
    std::optional<HomeContent>& cachedHomeContent();

    std::mutex m_mutex;
    bool m_storedCopyRead = false;
    std::optional<HomeContent> m_homeContent;
    std::vector<StyleSection> m_sections;
    QString m_catalogueFile;
};
