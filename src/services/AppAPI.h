#pragma once

#include "models/Catalogue.h"
#include "models/FormFields.h"
#include "models/GeneratorPayload.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <variant>

// The backend's endpoints. Images travel as base64 text.
class AppAPI
{
public:
    struct Generate {
        std::shared_ptr<const GeneratorPayload> payload;
    };
    struct AiTool {
        AITool tool;
        QByteArray image;
        std::optional<QString> prompt;
        int count = 0;
    };
    struct AiCreate {
        QByteArrayList images;
        QString prompt;
        int count = 0;
    };
    struct Aiclothes {
        QByteArrayList images; // the user's photo first, the clothes last
        int count = 0;
    };
    struct SendPushToken {
        QString token;
    };
    struct Home {
    };
    using Endpoint = std::variant<Generate, AiTool, AiCreate, Aiclothes, SendPushToken, Home>;

    static AppAPI generate(std::shared_ptr<const GeneratorPayload> payload);
    static AppAPI aiTool(AITool tool, QByteArray image, std::optional<QString> prompt, int count);
    static AppAPI aiCreate(QByteArrayList images, QString prompt, int count);
    static AppAPI aiclothes(QByteArrayList images, int count);
    static AppAPI sendPushToken(QString token);
    static AppAPI home();

    const Endpoint& endpoint() const { return m_endpoint; }
    QString path() const;
    QByteArray method() const;
    // The backend base URL with the path appended.
    QUrl url() const;
    // The form fields of a POST; absent for the GET. A style payload is read at this moment.
    std::optional<FormFields> fields() const;

    // The same request with a private copy of a style payload, so that its body can be built
    // off the main thread while the screens keep writing their own instance.
    AppAPI detached() const;

private:
    explicit AppAPI(Endpoint endpoint)
        : m_endpoint(std::move(endpoint))
    {
    }

    Endpoint m_endpoint;
};
