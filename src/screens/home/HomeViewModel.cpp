/*
 * Feeds the home page. The constructor reads the catalogue's sections and home content into three
 * list models and asks for notification permission. Slide paging, style taps and tool taps then go
 * through the router, the generation session or the root view model, and each of these is checked
 * for null before use. A style tap builds a payload and opens that style's first step. A tool
 * first needs an image from the photo library, then opens the expansion screen or generates after
 * consent. A refresh fetches the catalogue and then reads it again.
 */
#include "HomeViewModel.h"

#include "generation/GenerationSession.h"
#include "models/GeneratorPayload.h"
#include "platform/DetachedTask.h"
#include "platform/ImagePickerController.h"
#include "services/CatalogueReader.h"
#include "services/ImagePicker.h"
#include "services/NotificationPermission.h"
#include "ui/RootViewModel.h"

#include <algorithm>

namespace
{

const QString popularSectionId = QStringLiteral("popular");
const QString redressSectionId = QStringLiteral("redress");

template <class T> const T* elementAt(const std::vector<T>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
}

} // namespace

// Initialising m_styles reads m_catalogue, so m_catalogue must be declared before m_styles in the
// class.
HomeViewModel::HomeViewModel(QPointer<RootViewModel> rootViewModel, GenerationSession* session,
    std::shared_ptr<CatalogueReader> catalogue, NotificationPermission& notificationPermission, QObject* parent)
    : QObject(parent)
    , m_catalogue(std::move(catalogue))
    , m_styles(m_catalogue->sections())
    , m_rootViewModel(std::move(rootViewModel))
    , m_session(session)
    , m_toolList(new CatalogueListModel(this))
    , m_sectionList(new CatalogueListModel(this))
    , m_slideList(new CatalogueListModel(this))
{
    const std::optional<HomeContent> content = m_catalogue->homeContent();
    // Without home content there are no tools, and the slider shows the built-in default slide.
    m_aiTools = content ? content->ai_tools : std::vector<AITool>();
    m_slides = content ? content->slider : defaultSlides();
    m_toolList->showTools(m_aiTools);
    m_sectionList->showSections(m_styles);
    m_slideList->showSlides(m_slides);
    // The permission is requested each time a home view model is built.
    notificationPermission.requestNotificationPermission();
}

HomeViewModel::~HomeViewModel() = default;

const std::vector<SliderContent>& HomeViewModel::defaultSlides()
{
    static const std::vector<SliderContent> slides { { QStringLiteral("id"), QStringLiteral("Toy Box"),
        QStringLiteral("id2"), QStringLiteral("Quendra"), QString() } };
    return slides;
}

void HomeViewModel::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    emit pageChanged();
    // The shown slide's titles follow the page, so both signals go out.
    emit shownSlideChanged();
}

void HomeViewModel::setIsRefreshing(bool refreshing)
{
    if (refreshing == m_isRefreshing)
        return;
    m_isRefreshing = refreshing;
    emit isRefreshingChanged();
}

void HomeViewModel::setRouter(std::unique_ptr<HomeRouter> router)
{
    m_router = std::move(router);
}

const SliderContent* HomeViewModel::shownSlide() const
{
    if (const SliderContent* slide = elementAt(m_slides, m_page))
        return slide;
    // A page past the end, such as page 4 after a reload left 3 slides, shows the last slide; an
    // empty list shows none.
    return m_slides.empty() ? nullptr : &m_slides.back();
}

QString HomeViewModel::shownStyleTitle() const
{
    const SliderContent* slide = shownSlide();
    return slide ? slide->style_title : QString();
}

QVariant HomeViewModel::shownSectionTitle() const
{
    const SliderContent* slide = shownSlide();
    // A missing section title gives an invalid QVariant, which QML reads as undefined.
    return slide && slide->section_title ? QVariant(*slide->section_title) : QVariant();
}

void HomeViewModel::selectStyle(const Style& style, const StyleSection& section)
{
    // A style shown under "popular" is filed under the first other section that lists it.
    StyleSection chosen = section;
    // The search runs over the home content's sections in order and compares whole Style values;
    // with no home content or no match, the tapped section is kept.
    if (const std::optional<HomeContent> content = m_catalogue->homeContent()) {
        const auto filed = std::find_if(content->styles.begin(), content->styles.end(), [&](const StyleSection& other) {
            return other.id != popularSectionId
                && std::find(other.styles.begin(), other.styles.end(), style) != other.styles.end();
        });
        if (filed != content->styles.end())
            chosen = *filed;
    }
    auto payload = std::make_shared<GeneratorPayload>();
    payload->style = style;
    payload->section = std::move(chosen);
    // Without a router the payload is built and dropped.
    if (m_router)
        m_router->showStyleStep(style.nextStep(Routing::initial), std::move(payload));
}

void HomeViewModel::openSlide(const SliderContent& slide)
{
    // The redress slide opens the root view model's dress screen instead of a style step.
    if (slide.section_id == redressSectionId) {
        if (m_rootViewModel)
            m_rootViewModel->showDress();
        return;
    }
    // The sections are read again from the catalogue, not taken from m_styles; a slide whose
    // section or style id is not found does nothing.
    const std::vector<StyleSection> sections = m_catalogue->sections();
    const auto section = std::find_if(
        sections.begin(), sections.end(), [&](const StyleSection& entry) { return entry.id == slide.section_id; });
    if (section == sections.end())
        return;
    const auto style = std::find_if(
        section->styles.begin(), section->styles.end(), [&](const Style& entry) { return entry.id == slide.style_id; });
    if (style == section->styles.end())
        return;
    selectStyle(*style, *section);
}

QCoro::Task<> HomeViewModel::selectTool(AITool tool)
{
    QPointer<HomeViewModel> self(this);
    // The picker knows its delegate only weakly, so this frame keeps it until the pick ends.
    ImagePicker picker;
    // With no router the picker gets a null root.
    QPointer<PlatformViewController> root = m_router ? m_router->root() : nullptr;
    QCoro::Task<std::optional<QImage>> picking
        = picker.pickImage(ImagePickerController::SourceType::photoLibrary, root);
    const std::optional<QImage> image = co_await picking;
    // The page may close while the picker is open, hence the check on self; a cancelled pick
    // returns no image and ends here.
    if (!self || !image)
        co_return;
    self->useTool(*image, std::move(tool));
}

void HomeViewModel::useTool(QImage image, AITool tool)
{
    // The expansion asks for no consent; it generates once a ratio is chosen.
    if (tool.isExpansion()) {
        if (m_router)
            m_router->showExpansion(std::move(image), std::move(tool));
        return;
    }
    if (!m_session)
        return;
    // Generation waits until afterConsent runs the callback, and the image and tool are copied
    // into it.
    m_session->afterConsent(this, [this, image, tool] { generateWithTool(image, tool); });
}

void HomeViewModel::generateWithTool(QImage image, AITool tool)
{
    if (m_session)
        m_session->generateTool(std::move(image), std::move(tool), m_router ? m_router->root() : nullptr);
}

void HomeViewModel::reloadContent()
{
    // Sections are always read again, but slides change only when home content is available. The
    // page is kept, so a shorter slide list falls back to its last slide through shownSlide().
    m_styles = m_catalogue->sections();
    m_sectionList->showSections(m_styles);
    if (const std::optional<HomeContent> content = m_catalogue->homeContent()) {
        m_slides = content->slider;
        m_slideList->showSlides(m_slides);
        emit shownSlideChanged();
    }
}

void HomeViewModel::selectStyleAt(int sectionIndex, int styleIndex)
{
    const StyleSection* section = elementAt(m_styles, sectionIndex);
    const Style* style = section ? elementAt(section->styles, styleIndex) : nullptr;
    // A non-null style implies a non-null section.
    if (style)
        selectStyle(*style, *section);
}

void HomeViewModel::selectToolAt(int index)
{
    if (const AITool* tool = elementAt(m_aiTools, index))
        runDetached(selectTool(*tool));
}

void HomeViewModel::openShownSlide()
{
    // Unlike shownSlide(), a page past the end opens nothing.
    if (const SliderContent* slide = elementAt(m_slides, m_page))
        openSlide(*slide);
}

void HomeViewModel::advanceSlide()
{
    const int count = static_cast<int>(m_slides.size());
    if (count == 0)
        return;
    // The modulo brings back a page left past the end of a shorter list.
    int next = m_page % count + 1;
    if (next >= count)
        next = 0;
    setPage(next);
}

void HomeViewModel::refresh()
{
    // Only one fetch runs at a time: fetchAndReload sets the flag before its first suspension, so
    // taps during a fetch are dropped.
    if (!m_isRefreshing)
        runDetached(fetchAndReload());
}

QCoro::Task<> HomeViewModel::fetchAndReload()
{
    QPointer<HomeViewModel> self(this);
    setIsRefreshing(true);
    // Held for the fetch: the page may close meanwhile.
    std::shared_ptr<CatalogueReader> catalogue = m_catalogue;
    QCoro::Task<> fetching = catalogue->refresh();
    co_await fetching;
    // If the page closed during the fetch, nothing more is done.
    if (!self)
        co_return;
    // The indicator goes with the fetch; the reload follows.
    self->setIsRefreshing(false);
    self->reloadContent();
}
