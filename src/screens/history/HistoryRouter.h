#pragma once

#include "navigation/Routers.h"
#include "services/DataBase.h"

#include <memory>

class Haptics;
class Storage;

// The history screen's router: it only closes its screen (pop, animated).
class HistoryRouter : public NavigationRouter
{
public:
    explicit HistoryRouter(PlatformViewController* root);
};

// Builds a new history screen (a fresh read of `history`) and pushes it onto the
// navigation controller of `from`'s root, with the back swipe on.
void pushHistory(
    const Router& from, DataBase history, std::shared_ptr<Storage> storage, std::shared_ptr<Haptics> haptics);
