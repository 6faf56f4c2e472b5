#include "ExpandImageViewModel.h"

#include "generation/GenerationSession.h"
#include "platform/DetachedTask.h"
#include "services/ImageGenerator.h"

#include <QVariantMap>

namespace
{

constexpr double failureToastSeconds = 2;

} // namespace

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
    if (!m_session)
        return;
    // A closed screen shows no preview; the result is not kept anywhere.
    runDetached(m_session->run({
        .request = [image = m_image, tool = m_tool, prompt = rawValue(ratio)](
                       ImageGenerator& generator) { return generator.generateTool(image, tool, prompt); },
        .history = HistoryRecord::none,
        .previewFrom = m_router ? m_router->root() : nullptr,
        .previewOriginal = std::nullopt,
        .previewMadeBy = m_tool,
        .failureToastSeconds = failureToastSeconds,
        .haptic = false,
        .processingTitle = message(AcitvityText::text1),
    }));
}

void ExpandImageViewModel::back()
{
    if (m_router)
        m_router->close(true);
}
