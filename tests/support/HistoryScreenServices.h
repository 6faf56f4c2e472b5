#pragma once

#include "platform/Haptics.h"
#include "platform/PhotoAlbum.h"
#include "screens/history/HistoryRouter.h"
#include "services/HistoryStore.h"
#include "services/PopupPresenter.h"
#include "services/Storage.h"
#include "support/HistoryFolder.h"

#include <memory>

// The history screen's services as the application gives them: the history database, the shared
// settings store, haptics and photo album, and toasts.
inline HistoryServices historyScreenServices(const DataBase& history = HistoryFolder::history())
{
    return { std::make_shared<DatabaseHistoryStore>(history), Storage::shared(), Haptics::shared(),
        PhotoAlbum::shared(), std::make_shared<PopupToastPresenter>() };
}
