#pragma once

#include "ExpandImageRouter.h"
#include "ExpandRatio.h"
#include "models/Catalogue.h"

#include "models/StyleOptions.h"
#include "ui/ChoiceListModel.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class GenerationSession;

// Expands one photo to the ratio of the tapped card with the expansion tool, then opens the
// tool preview. Expansions are not kept in the history.
class ExpandImageViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the expansion screen's openers")
    Q_PROPERTY(ChoiceListModel* ratios READ ratioCards CONSTANT)

public:
    ExpandImageViewModel(QImage image, AITool tool, GenerationSession* session, QObject* parent = nullptr);
    ~ExpandImageViewModel() override;

    const QImage& image() const { return m_image; }
    const AITool& tool() const { return m_tool; }

    ExpandImageRouter* router() const { return m_router.get(); }
    void setRouter(std::unique_ptr<ExpandImageRouter> router);

    // Each card keyed by its ratio's raw value, with its icon, in the order of the ratios.
    ChoiceListModel* ratioCards() const { return m_ratioCards; }

    // Ignored while a generation runs.
    void expand(ExpandRatio ratio);
    // A card's tap, by the ratio's raw value; other texts do nothing.
    Q_INVOKABLE void expand(const QString& ratio);
    Q_INVOKABLE void back();

private:
    QImage m_image;
    AITool m_tool;
    ChoiceListModel* m_ratioCards;
    std::unique_ptr<ExpandImageRouter> m_router;
    QPointer<GenerationSession> m_session;
};
