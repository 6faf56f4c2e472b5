#pragma once

#include "models/AppError.h"
#include "models/Catalogue.h"
#include "platform/BackgroundTasks.h"
#include "services/AppAPI.h"
#include "services/BackendRequests.h"

#include <QByteArray>
#include <QNetworkAccessManager>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <type_traits>

// Requests to the backend. The HTTP layer is BackendRequests. Requests are sent and answered on
// the main thread.
class API
{
public:
    API() = delete;

    // The one HTTP session of all requests, created on first use.
    static std::shared_ptr<QNetworkAccessManager> session();

    // Sends the request and decodes its JSON answer whatever the HTTP status. Throws
    // AppError::general for an answer that does not decode and NetworkError when there is none.
    template <class Answer> static QCoro::Task<Answer> execute(AppAPI endpoint);
    // The same for a request already encoded off the main thread.
    template <class Answer> static QCoro::Task<Answer> execute(EncodedRequest request);

    // The backend's catalogue; absent when the request fails or the answer is null or does
    // not decode (printed). Never throws.
    static QCoro::Task<std::optional<HomeContent>> fetchCatalogue();

    // The photo picker screen keeps its own background task here.
    static inline BackgroundTaskIdentifier backgroundTask = invalidBackgroundTask;

    // Encodes the request in one trip off the main thread, then sends it as
    // BackendRequests::send does.
    static QCoro::Task<QByteArray> send(AppAPI endpoint);

private:
    template <class Answer> static std::optional<Answer> decoded(const QByteArray& body);
};

namespace detail
{

template <class T> struct IsOptional : std::false_type {
};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {
};

template <class Answer> Answer decodedJson(const nlohmann::json& json)
{
    if constexpr (IsOptional<Answer>::value) {
        if (json.is_null())
            return std::nullopt;
        return json.get<typename Answer::value_type>();
    } else {
        return json.get<Answer>();
    }
}

} // namespace detail

template <class Answer> std::optional<Answer> API::decoded(const QByteArray& body)
{
    try {
        return detail::decodedJson<Answer>(nlohmann::json::parse(body.cbegin(), body.cend()));
    } catch (const std::exception& error) {
        BackendRequests::printExecutionError(QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

template <class Answer> QCoro::Task<Answer> API::execute(AppAPI endpoint)
{
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    auto sending = send(std::move(endpoint));
    const QByteArray body = co_await sending;
    auto answer = decoded<Answer>(body);
    if (!answer)
        throw AppError::general();
    co_return std::move(*answer);
}

template <class Answer> QCoro::Task<Answer> API::execute(EncodedRequest request)
{
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    auto sending = BackendRequests::send(std::move(request));
    const QByteArray body = co_await sending;
    auto answer = decoded<Answer>(body);
    if (!answer)
        throw AppError::general();
    co_return std::move(*answer);
}
