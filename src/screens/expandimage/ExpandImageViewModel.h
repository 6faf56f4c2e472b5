#pragma once

#include "ExpandImageRouter.h"
#include "ExpandRatio.h"
#include "models/Catalogue.h"
#include "models/StyleOptions.h"
#include "ui/ChoiceListModel.h"

#include <QImage>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Expands one photo to the ratio of the tapped card with the expansion tool, then opens the
// tool preview. Expansions are not kept in the history.
class ExpandImageViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the expansion screen's openers")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString activityTitle READ activityTitleMessage CONSTANT)
    Q_PROPERTY(ChoiceListModel* ratios READ ratioCards CONSTANT)

public:
    ExpandImageViewModel(QImage image, AITool tool, QObject* parent = nullptr);
    ~ExpandImageViewModel() override;

    bool isLoading() const { return m_isLoading; }
    AcitvityText activityTitle() const { return m_activityTitle; }
    QString activityTitleMessage() const { return message(m_activityTitle); }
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

signals:
    void isLoadingChanged();

private:
    void setIsLoading(bool loading);

    bool m_isLoading = false;
    AcitvityText m_activityTitle = AcitvityText::text1;
    QImage m_image;
    AITool m_tool;
    ChoiceListModel* m_ratioCards;
    std::unique_ptr<ExpandImageRouter> m_router;
};
