/*
 * Wires the app's navigation by handing ScreenRequests one table that maps each request kind
 * (preview, each style step, history, image expansion) to a function pushing the matching screen
 * from the requesting router. Each closure fetches the shared platform and service singletons when
 * it runs and passes them on as that screen's dependencies. Only the toast presenter, the
 * generation session pointer and the history database are captured at binding time.
 */
#include "app/ScreenBindings.h"

#include "navigation/ScreenRequests.h"
#include "platform/Application.h"
#include "platform/Haptics.h"
#include "platform/PhotoAlbum.h"
#include "platform/StoreReview.h"
#include "screens/expandimage/ExpandImageRouter.h"
#include "screens/genderpicker/GenderPickerRouter.h"
#include "screens/history/HistoryRouter.h"
#include "screens/imagepicker/ImagePickerRouter.h"
#include "screens/itemspicker/ItemsPickerRouter.h"
#include "screens/preview/ImagePreviewRouter.h"
#include "screens/titleinput/TitleInputRouter.h"
#include "services/AnalyticsService.h"
#include "services/HistoryStore.h"
#include "services/PopupPresenter.h"
#include "services/RemoteService.h"
#include "services/Storage.h"

void bindScreenRequests(GenerationSession* session, const DataBase& history)
{
    // One toast presenter is made here and captured by both the preview and history closures, so
    // both screens show toasts through the same object.
    const auto toasts = std::make_shared<PopupToastPresenter>();
    ScreenRequests::bind({
        .preview =
            [toasts](const Router& from, PreviewRequest request) {
                pushPreview(from, std::move(request),
                    { RemoteService::shared(), AnalyticsService::shared(), Haptics::shared(), PhotoAlbum::shared(),
                        toasts },
                    { Application::shared(), Storage::shared(), StoreReview::shared(), toasts });
            },
        .styleSteps = {
            { Routing::gender,
                [](const Router& from, std::shared_ptr<GeneratorPayload> payload) {
                    pushGenderPicker(from, std::move(payload), Storage::shared(), Haptics::shared());
                } },
            { Routing::items, pushItemsPicker },
            { Routing::box, pushTitleInput },
            { Routing::photoPicker,
                [session](const Router& from, std::shared_ptr<GeneratorPayload> payload) {
                    pushImagePicker(from, std::move(payload), session, { AnalyticsService::shared(), Haptics::shared() });
                } },
        },
        .history =
            [toasts, history](const Router& from) {
                // A fresh DatabaseHistoryStore over the captured copy of `history` is built on
                // each push of the history screen.
                pushHistory(from,
                    { std::make_shared<DatabaseHistoryStore>(history), Storage::shared(), Haptics::shared(),
                        PhotoAlbum::shared(), toasts });
            },
        .expansion = [session](const Router& from, QImage image,
                         AITool tool) { pushExpandImage(from, std::move(image), std::move(tool), session); },
    });
}
