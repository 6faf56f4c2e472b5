/*
 * Holds one photo and one tool, offers a card for each expansion ratio and, when a card is tapped,
 * sends the photo with that ratio's raw value to the generation session. The router is set after
 * construction and supplies the presenter and the way back.
 */
#include "ExpandImageViewModel.h"

#include "generation/GenerationSession.h"

namespace
{

QList<Choice> ratioChoices()
{
    QList<Choice> choices;
    // One card for each ratio in CaseList order; key and name are both the raw value, for example
    // "16:9", and the icon comes from assetName.
    for (const ExpandRatio ratio : allCases<ExpandRatio>())
        choices.append({ .key = rawValue(ratio), .name = rawValue(ratio), .image = assetName(ratio), .hex = {} });
    return choices;
}

} // namespace

ExpandImageViewModel::ExpandImageViewModel(QImage image, AITool tool, GenerationSession* session, QObject* parent)
    : QObject(parent)
    , m_image(std::move(image))
    , m_tool(std::move(tool))
    , m_ratioCards(new ChoiceListModel(ratioChoices(), false, this))
    , m_session(session)
{
}

ExpandImageViewModel::~ExpandImageViewModel() = default;

void ExpandImageViewModel::setRouter(std::unique_ptr<ExpandImageRouter> router)
{
    m_router = std::move(router);
}

void ExpandImageViewModel::expand(const QString& ratio)
{
    // Text that names no ratio gives an empty optional, and nothing is sent.
    if (const auto parsed = fromRawValue<ExpandRatio>(ratio))
        expand(*parsed);
}

// m_session is a QPointer, so once the session is deleted the request is skipped; without a router
// the session gets a null presenter.
void ExpandImageViewModel::expand(ExpandRatio ratio)
{
    // A closed screen shows no preview; the result is not kept anywhere.
    if (m_session)
        m_session->expand(m_image, m_tool, rawValue(ratio), m_router ? m_router->root() : nullptr);
}

void ExpandImageViewModel::back()
{
    // Before the router is set, back does nothing.
    if (m_router)
        m_router->close(true);
}
