#include "services/API.h"

#include "models/PhotoWork.h"
#include "services/CatalogueStore.h"

#include <QCoroFuture>

std::shared_ptr<QNetworkAccessManager> API::session()
{
    return BackendRequests::session();
}

QCoro::Task<QByteArray> API::send(AppAPI endpoint)
{
    // The screens keep writing their own payload: the request encodes a private copy.
    auto encoding = runPhotoWork(encodedRequest, endpoint.detached());
    EncodedRequest request = co_await encoding;
    auto sending = BackendRequests::send(std::move(request));
    QByteArray answer = co_await sending;
    co_return answer;
}

QCoro::Task<std::optional<HomeContent>> API::fetchCatalogue()
{
    std::optional<std::optional<HomeContent>> answer;
    try {
        // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
        auto sending = BackendRequests::send(encodedRequest(AppAPI::home()), maximumCatalogueBytes);
        const QByteArray body = co_await sending;
        answer = decoded<std::optional<HomeContent>>(body);
    } catch (...) {
        co_return std::nullopt; // already printed
    }
    co_return answer ? std::move(*answer) : std::nullopt;
}
