#pragma once

#include "services/CatalogueReader.h"

// A catalogue that holds what a test sets; a refresh changes nothing.
class FakeCatalogue final : public CatalogueReader
{
public:
    std::optional<HomeContent> homeContent() override { return content; }
    std::vector<StyleSection> sections() override { return fetchedSections; }
    QCoro::Task<> refresh() override { co_return; }

    std::optional<HomeContent> content;
    std::vector<StyleSection> fetchedSections;
};
