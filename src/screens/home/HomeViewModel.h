#pragma once

#include "CatalogueListModel.h"
#include "HomeRouter.h"
#include "models/Catalogue.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

class CatalogueReader;
class GenerationSession;
class NotificationPermission;
class RootViewModel;

// The home page's model: the slider, the tool bar and the style carousels from the catalogue
// caches, and what a tap on them starts. Tool generations other than the expansion need the
// upload consent first.
class HomeViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application delegate")
    Q_PROPERTY(CatalogueListModel* aiTools READ aiToolList CONSTANT)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(CatalogueListModel* styles READ styleList CONSTANT)
    Q_PROPERTY(CatalogueListModel* slides READ slideList CONSTANT)
    Q_PROPERTY(QString shownStyleTitle READ shownStyleTitle NOTIFY shownSlideChanged)
    Q_PROPERTY(QVariant shownSectionTitle READ shownSectionTitle NOTIFY shownSlideChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)

public:
    // `rootViewModel` is the main frame this page belongs to; `session` runs its generations;
    // `catalogue` gives what the page shows. The notification permission is asked for at once.
    HomeViewModel(QPointer<RootViewModel> rootViewModel, GenerationSession* session,
        std::shared_ptr<CatalogueReader> catalogue, NotificationPermission& notificationPermission,
        QObject* parent = nullptr);
    ~HomeViewModel() override;

    // The slider's entry when the catalogue holds none.
    static const std::vector<SliderContent>& defaultSlides();

    const std::vector<AITool>& aiTools() const { return m_aiTools; }
    int page() const { return m_page; }
    void setPage(int page);
    const std::vector<StyleSection>& styles() const { return m_styles; }
    const std::vector<SliderContent>& slides() const { return m_slides; }
    bool isRefreshing() const { return m_isRefreshing; }

    HomeRouter* router() const { return m_router.get(); }
    void setRouter(std::unique_ptr<HomeRouter> router);

    CatalogueListModel* aiToolList() const { return m_toolList; }
    CatalogueListModel* styleList() const { return m_sectionList; }
    CatalogueListModel* slideList() const { return m_slideList; }
    // The texts under the slider: the entry on screen's, or the last one's while `page` points
    // past the end of a shorter list. The section title is undefined when the entry has none.
    QString shownStyleTitle() const;
    QVariant shownSectionTitle() const;

    void selectStyle(const Style& style, const StyleSection& section);
    void openSlide(const SliderContent& slide);
    QCoro::Task<> selectTool(AITool tool);
    // What a tool does with the picked photo.
    void useTool(QImage image, AITool tool);
    void generateWithTool(QImage image, AITool tool);
    void reloadContent();

    // The view's taps, by position in the published lists.
    Q_INVOKABLE void selectStyleAt(int sectionIndex, int styleIndex);
    Q_INVOKABLE void selectToolAt(int index);
    // "Try It": the entry on screen; nothing while `page` points at none.
    Q_INVOKABLE void openShownSlide();
    // The slider timer's tick: the next page, back to the first after the last.
    Q_INVOKABLE void advanceSlide();
    // Pull to refresh: fetches the catalogue, then reloads the page.
    Q_INVOKABLE void refresh();

signals:
    void pageChanged();
    void shownSlideChanged();
    void isRefreshingChanged();

private:
    const SliderContent* shownSlide() const;
    void setIsRefreshing(bool refreshing);
    QCoro::Task<> fetchAndReload();

    std::shared_ptr<CatalogueReader> m_catalogue;
    std::vector<AITool> m_aiTools;
    int m_page = 0;
    std::vector<StyleSection> m_styles;
    std::vector<SliderContent> m_slides;
    bool m_isRefreshing = false;
    std::unique_ptr<HomeRouter> m_router;
    QPointer<RootViewModel> m_rootViewModel;
    QPointer<GenerationSession> m_session;
    CatalogueListModel* m_toolList;
    CatalogueListModel* m_sectionList;
    CatalogueListModel* m_slideList;
};
