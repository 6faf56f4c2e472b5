#pragma once

#include "models/Catalogue.h"

#include <QCoroTask>

#include <optional>
#include <vector>

// The catalogue as the screens read it: the styles, tools and slides to show, and a refresh
// from the backend.
class CatalogueReader
{
public:
    virtual ~CatalogueReader() = default;

    virtual std::optional<HomeContent> homeContent() = 0;
    // Filled only by a successful refresh of this launch.
    virtual std::vector<StyleSection> sections() = 0;
    // Fetches the catalogue from the backend and keeps it; never throws. Main thread.
    virtual QCoro::Task<> refresh() = 0;
};
