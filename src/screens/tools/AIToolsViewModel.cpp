/*
 * Applies the chosen catalogue tool to a photo the user picks. The picker callbacks dismiss the
 * picker. A finished pick is reduced to pickedImageMaxLength asynchronously, and then applyTool
 * does one of two things: it sends the expansion tool to its ratio screen through the router, or
 * it hands any other tool to the generation session. A cancel clears the chosen tool. The tools
 * list is read from the catalogue once, at construction.
 */
#include "AIToolsViewModel.h"

#include "generation/GenerationSession.h"
#include "platform/DetachedTask.h"
#include "services/CatalogueReader.h"
#include "services/ImagePicker.h"

#include <QCoroFuture>
#include <QPointer>

AIToolsViewModel::AIToolsViewModel(GenerationSession* session, CatalogueReader& catalogue, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
    // When there is no home content, the tools list stays empty; it is not read again later.
    if (const std::optional<HomeContent> content = catalogue.homeContent())
        m_aiTools = content->ai_tools;
}

AIToolsViewModel::~AIToolsViewModel() = default;

void AIToolsViewModel::setAiTool(std::optional<AITool> tool)
{
    // Setting the same tool again emits no aiToolChanged.
    if (tool == m_aiTool)
        return;
    m_aiTool = std::move(tool);
    emit aiToolChanged();
}

void AIToolsViewModel::setRouter(std::unique_ptr<AIToolsRouter> router)
{
    m_router = std::move(router);
}

void AIToolsViewModel::applyTool(QImage image, AITool tool)
{
    // The expansion generates once a ratio is chosen.
    if (tool.isExpansion()) {
        if (m_router)
            m_router->showExpansion(std::move(image), std::move(tool));
    } else if (m_session) {
        // The session gets the router's root as its host, or null when no router is set.
        m_session->generateTool(std::move(image), std::move(tool), m_router ? m_router->root() : nullptr);
    }
}

void AIToolsViewModel::imagePickerControllerDidFinishPickingMedia(
    ImagePickerController* picker, const PickedMediaInfo& info)
{
    const std::optional<QImage> image = pickedPhoto(info);
    if (picker)
        picker->dismiss(true);
    // The tool stays chosen for the next pick.
    if (!image || !m_aiTool)
        return;
    runDetached(applyToPhoto(*image, *m_aiTool));
}

QCoro::Task<> AIToolsViewModel::applyToPhoto(QImage photo, AITool tool)
{
    // The view model may be destroyed while the resize runs, so the guard is checked after the
    // await.
    QPointer<AIToolsViewModel> self(this);
    QFuture<QImage> resizing = reducedPhoto(std::move(photo), pickedImageMaxLength);
    const QImage reduced = co_await resizing;
    if (self)
        self->applyTool(reduced, std::move(tool));
}

void AIToolsViewModel::imagePickerControllerDidCancel(ImagePickerController* picker)
{
    if (picker)
        picker->dismiss(true);
    setAiTool(std::nullopt);
}
