#include "ExpandImageViewModel.h"

#include "generation/GenerationPipeline.h"
#include "platform/DetachedTask.h"
#include "services/ImageGenerator.h"

#include <QPointer>

namespace
{

constexpr double failureToastSeconds = 2;

QList<Choice> ratioChoices()
{
    QList<Choice> choices;
    for (const ExpandRatio ratio : allCases<ExpandRatio>())
        choices.append({ .key = rawValue(ratio), .name = rawValue(ratio), .image = assetName(ratio), .hex = {} });
    return choices;
}

} // namespace

ExpandImageViewModel::ExpandImageViewModel(QImage image, AITool tool, QObject* parent)
    : QObject(parent)
    , m_image(std::move(image))
    , m_tool(std::move(tool))
    , m_ratioCards(new ChoiceListModel(ratioChoices(), false, this))
{
}

ExpandImageViewModel::~ExpandImageViewModel() = default;

void ExpandImageViewModel::setRouter(std::unique_ptr<ExpandImageRouter> router)
{
    m_router = std::move(router);
}

void ExpandImageViewModel::expand(const QString& ratio)
{
    if (const auto parsed = fromRawValue<ExpandRatio>(ratio))
        expand(*parsed);
}

void ExpandImageViewModel::expand(ExpandRatio ratio)
{
    QPointer<ExpandImageViewModel> self(this);
    // A closed screen shows no preview; the result is not kept anywhere.
    runDetached(generateResult({
        .request = [image = m_image, tool = m_tool, prompt = rawValue(ratio)](
                       ImageGenerator& generator) { return generator.generateTool(image, tool, prompt); },
        .history = HistoryRecord::none,
        .previewFrom = m_router ? m_router->root() : nullptr,
        .previewOriginal = std::nullopt,
        .previewMadeBy = m_tool,
        .failureToastSeconds = failureToastSeconds,
        .haptic = false,
        .setLoading =
            [self](bool loading) {
                if (self)
                    self->setIsLoading(loading);
            },
    }));
}

void ExpandImageViewModel::back()
{
    if (m_router)
        m_router->close(true);
}

void ExpandImageViewModel::setIsLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}
