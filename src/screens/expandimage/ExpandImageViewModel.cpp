#include "ExpandImageViewModel.h"

#include "generation/GenerationSession.h"

#include <QVariantMap>

ExpandImageViewModel::ExpandImageViewModel(QImage image, AITool tool, GenerationSession* session, QObject* parent)
    : QObject(parent)
    , m_image(std::move(image))
    , m_tool(std::move(tool))
    , m_session(session)
{
}

ExpandImageViewModel::~ExpandImageViewModel() = default;

void ExpandImageViewModel::setRouter(std::unique_ptr<ExpandImageRouter> router)
{
    m_router = std::move(router);
}

QVariantList ExpandImageViewModel::ratioCards()
{
    QVariantList cards;
    for (const ExpandRatio ratio : allCases<ExpandRatio>()) {
        cards.append(QVariantMap {
            { QStringLiteral("rawValue"), rawValue(ratio) },
            { QStringLiteral("icon"), assetName(ratio) },
        });
    }
    return cards;
}

void ExpandImageViewModel::expand(const QString& ratio)
{
    if (const auto parsed = fromRawValue<ExpandRatio>(ratio))
        expand(*parsed);
}

void ExpandImageViewModel::expand(ExpandRatio ratio)
{
    // A closed screen shows no preview; the result is not kept anywhere.
    if (m_session)
        m_session->expand(m_image, m_tool, rawValue(ratio), m_router ? m_router->root() : nullptr);
}

void ExpandImageViewModel::back()
{
    if (m_router)
        m_router->close(true);
}
