#pragma once

#include "AIToolsRouter.h"
#include "models/Catalogue.h"
#include "platform/ImagePickerController.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class CatalogueReader;
class GenerationSession;

// The model of a tools list: applies a catalogue tool to a photo, by opening the expansion
// screen or by running the tool at once. Start-up keeps one; no page shows it.
class AIToolsViewModel : public QObject, public ImagePickerControllerDelegate
{
    Q_OBJECT
    Q_INTERFACES(ImagePickerControllerDelegate)
    Q_PROPERTY(int toolCount READ toolCount NOTIFY aiToolsChanged)

public:
    // The tools are those of `catalogue` at creation.
    AIToolsViewModel(GenerationSession* session, CatalogueReader& catalogue, QObject* parent = nullptr);
    ~AIToolsViewModel() override;

    // Longer side of a picked photo, in points, before a tool gets it.
    static constexpr double pickedImageMaxLength = 1024;

    const std::vector<AITool>& aiTools() const { return m_aiTools; }
    int toolCount() const { return static_cast<int>(m_aiTools.size()); }
    const std::optional<AITool>& aiTool() const { return m_aiTool; }
    void setAiTool(std::optional<AITool> tool);

    AIToolsRouter* router() const { return m_router.get(); }
    void setRouter(std::unique_ptr<AIToolsRouter> router);

    void applyTool(QImage image, AITool tool);

    void imagePickerControllerDidFinishPickingMedia(
        ImagePickerController* picker, const PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;

signals:
    void aiToolsChanged();
    void aiToolChanged();

private:
    // The picked photo, reduced to pickedImageMaxLength off the UI thread, goes to `tool`.
    QCoro::Task<> applyToPhoto(QImage photo, AITool tool);

    std::vector<AITool> m_aiTools;
    std::optional<AITool> m_aiTool;
    std::unique_ptr<AIToolsRouter> m_router;
    QPointer<GenerationSession> m_session;
};
