#pragma once

#include "navigation/Routers.h"
#include "services/DataBase.h"

#include <memory>

class Haptics;
class HistoryStore;
class PhotoAlbum;
class Storage;
class ToastPresenter;

// What the history screen uses: the records, the settings store that removes a deleted result's
// file, the haptics of its taps, the photo album it saves to and the toasts that tell outcomes.
struct HistoryServices {
    std::shared_ptr<HistoryStore> history;
    std::shared_ptr<Storage> storage;
    std::shared_ptr<Haptics> haptics;
    std::shared_ptr<PhotoAlbum> photoAlbum;
    std::shared_ptr<ToastPresenter> toasts;
};

// The history screen's router: it only closes its screen (pop, animated).
class HistoryRouter : public NavigationRouter
{
public:
    explicit HistoryRouter(PlatformViewController* root);
};

// Builds a new history screen (a fresh read of `history`) and pushes it onto the
// navigation controller of `from`'s root, with the back swipe on.
void pushHistory(const Router& from, HistoryServices services);
