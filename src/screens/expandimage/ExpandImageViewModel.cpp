#include "ExpandImageViewModel.h"

#include "models/AppError.h"
#include "services/ImageGenerator.h"
#include "services/PopupPresenter.h"

#include <QPointer>
#include <QVariantMap>

ExpandImageViewModel::ExpandImageViewModel(QImage image, AITool tool, QObject* parent)
    : QObject(parent)
    , m_image(std::move(image))
    , m_tool(std::move(tool))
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
    if (m_isLoading)
        return;
    setIsLoading(true);
    [](QPointer<ExpandImageViewModel> self, QImage image, AITool tool, QString prompt) -> QCoro::Task<> {
        ImageGenerator generator;
        try {
            QCoro::Task<QImage> generating = generator.generateTool(image, tool, prompt);
            const QImage result = co_await generating;
            // A closed screen shows no preview; the result is not kept anywhere.
            if (!self)
                co_return;
            if (self->m_router)
                self->m_router->showToolPreview(result, std::nullopt, tool);
        } catch (const std::exception& error) {
            PopupPresenter::show(localizedDescription(error), std::nullopt, 2);
        }
        if (self)
            self->setIsLoading(false);
    }(QPointer(this), m_image, m_tool, rawValue(ratio));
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
