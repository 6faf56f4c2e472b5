/*
 * Drives HomeViewModel against the in-process backend. Each test launches with a catalogue JSON
 * and makes a model over the launch's CatalogueStore or a FakeCatalogue. It then taps styles,
 * slides or tools and checks the recorded screens, the root tab, the session's consent and busy
 * state, the backend's logged tool requests and the toasts. Table-driven tests reuse one session
 * and backend across rows, so per-row state is reset and request counts are read as baselines.
 */
#include "HomeFixture.h"
#include "support/HistoryFolder.h"

#include "generation/UploadConsent.h"

#include "services/CatalogueStore.h"
#include "services/DataBase.h"
#include "support/doubles/FakeCatalogue.h"

namespace
{

const AITool cartoon { QStringLiteral("cartoon"), QStringLiteral("Cartoon"), QString(), false };
const AITool enhance { QStringLiteral("enhance"), QStringLiteral("Enhance"), QString(), false };
const AITool expand { QStringLiteral("expand_image"), QStringLiteral("Expand"), QString(), false };

// A small solid image; tests compare the opened screen's image with a freshly made one of the same
// colour, so equal content stands for the same photo.
QImage photo(QColor color = Qt::darkCyan)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Returns the first value under name, or a default-constructed, null QByteArray when absent, so a
// test can tell a missing field from an empty one.
QByteArray field(const QList<std::pair<QByteArray, QByteArray>>& fields, const char* name)
{
    for (const auto& [key, value] : fields) {
        if (key == name)
            return value;
    }
    return {};
}

// "shared" is listed under "popular" and "anime"; "hot" only under "popular".
nlohmann::json styleCatalogue()
{
    // Flows decide each style's first screen. The slides point at a section named redress, a style
    // in anime, a style anime lacks and a section that is not fetched.
    return catalogue(
        { section("popular", { style("hot"), style("shared") }),
            section("anime", { style("shared"), style("gender", { "gender", "items" }) }),
            section("toys",
                { style("items", { "items" }), style("box", { "box" }), style("photo", { "photoPicker" }),
                    style("empty", nlohmann::json::array()), style("initial", { "initial", "gender" }) }) },
        { slide("redress", "anything"), slide("anime", "gender"), slide("anime", "missing"), slide("nowhere", "hot") });
}

const StyleSection& sectionNamed(const HomeViewModel& model, const QString& id)
{
    for (const StyleSection& section : model.styles()) {
        if (section.id == id)
            return section;
    }
    // A missing id throws, failing the test instead of handing back a dangling reference.
    throw std::out_of_range("no such section");
}

const Style& styleNamed(const StyleSection& section, const QString& id)
{
    for (const Style& style : section.styles) {
        if (style.id == id)
            return style;
    }
    throw std::out_of_range("no such style");
}

using HomeModel = HomeFixture;

} // namespace

TEST_F(HomeModel, StartsFromTheCataloguesAndTheStoredConsent)
{
    launch(catalogue({ section("anime", { style("a") }) }, { slide("anime", "a") },
        { { { "id", "cartoon" }, { "title", "Cartoon" }, { "image", "" }, { "blending", false } } }));
    // Consent is stored before the model is made, so no alert is presented.
    Storage::shared()->storeValue(true, StorageKey::isUserConfirmUploading);
    const auto model = makeModel();
    EXPECT_EQ(model->page(), 0);
    ASSERT_EQ(model->styles().size(), 1u);
    ASSERT_EQ(model->slides().size(), 1u);
    ASSERT_EQ(model->aiTools().size(), 1u);
    EXPECT_TRUE(UploadConsent::isStored());
    EXPECT_FALSE(session.isConsentPresented());
}

TEST_F(HomeModel, AsksForTheNotificationPermissionOnceWhenMade)
{
    launch(styleCatalogue());
    const auto model = makeModel();
    EXPECT_EQ(notificationPermission.requests, 1);
    model->refresh();
    // refresh returns while still refreshing, so the count is checked only after isRefreshing
    // drops.
    ASSERT_TRUE(QmlHarness::waitFor([&] { return !model->isRefreshing(); }));
    EXPECT_EQ(notificationPermission.requests, 1) << "a refresh asks no more";
}

TEST_F(HomeModel, WithoutACatalogueAnywhereShowsTheDefaultSlideOnly)
{
    backend().setCatalogue(nullptr);
    // A null catalogue served and a store pointed at a resource path that does not exist leave no
    // fetched or cached content, so only the default slide remains.
    catalogueStore = std::make_shared<CatalogueStore>(QStringLiteral(":/no-such-catalogue.json"));
    const auto model = makeModel();
    EXPECT_TRUE(model->aiTools().empty());
    EXPECT_TRUE(model->styles().empty());
    ASSERT_EQ(model->slides().size(), 1u);
    const SliderContent& entry = model->slides().front();
    EXPECT_EQ(entry.section_id, QStringLiteral("id"));
    EXPECT_EQ(entry.section_title, QStringLiteral("Toy Box"));
    EXPECT_EQ(entry.style_id, QStringLiteral("id2"));
    EXPECT_EQ(entry.style_title, QStringLiteral("Quendra"));
    EXPECT_TRUE(entry.image.isEmpty());
    // Its section is in no fetched catalogue, so "Try It" opens nothing.
    model->openShownSlide();
    EXPECT_TRUE(requests.opened.empty());
}

TEST_F(HomeModel, StylesShownUnderPopularAreFiledUnderTheirOtherSection)
{
    launch(styleCatalogue());
    const auto model = makeModel();
    // Each row taps a style within a section and names the section its opened screen must carry.
    // "shared" tapped under popular is filed under anime, its other section, while "hot", listed
    // only under popular, stays there.
    const struct {
        const char* tappedIn;
        const char* style;
        const char* filedUnder;
    } cases[] = {
        { "popular", "shared", "anime" },
        { "popular", "hot", "popular" },
        { "anime", "shared", "anime" },
        { "toys", "items", "toys" },
    };
    for (const auto& entry : cases) {
        requests.opened.clear();
        const StyleSection& tapped = sectionNamed(*model, QString::fromLatin1(entry.tappedIn));
        model->selectStyle(styleNamed(tapped, QString::fromLatin1(entry.style)), tapped);
        ASSERT_EQ(requests.opened.size(), 1u) << entry.style;
        const auto& payload = requests.opened.front().payload;
        EXPECT_EQ(payload->section.id, QString::fromLatin1(entry.filedUnder)) << entry.style;
        EXPECT_EQ(payload->style.id, QString::fromLatin1(entry.style));
    }
}

TEST_F(HomeModel, WithoutACachedCatalogueTheTappedSectionIsKept)
{
    launch(styleCatalogue());
    const auto catalogue = std::make_shared<FakeCatalogue>();
    catalogue->content = catalogueStore->homeContent();
    catalogue->fetchedSections = catalogueStore->sections();
    const auto model = makeModel(catalogue);
    const StyleSection popular = sectionNamed(*model, QStringLiteral("popular"));
    // Dropping the fake's content after the model is built leaves no cached catalogue at tap time,
    // so the tapped popular section is passed on as it was.
    catalogue->content.reset();
    model->selectStyle(styleNamed(popular, QStringLiteral("shared")), popular);
    ASSERT_EQ(requests.opened.size(), 1u);
    EXPECT_EQ(requests.opened.front().payload->section.id, QStringLiteral("popular"));
}

TEST_F(HomeModel, AStyleOpensTheFirstScreenOfItsFlow)
{
    launch(styleCatalogue());
    const auto model = makeModel();
    // A style with no flow, an empty flow or a flow starting with photoPicker opens imagePicker; a
    // flow starting with initial opens nothing.
    const struct {
        const char* section;
        const char* style;
        const char* screen;
    } cases[] = {
        { "popular", "hot", "imagePicker" }, // no flow
        { "anime", "gender", "genderPicker" },
        { "toys", "items", "itemsPicker" },
        { "toys", "box", "titleInput" },
        { "toys", "photo", "imagePicker" },
        { "toys", "empty", "imagePicker" },
        { "toys", "initial", nullptr },
    };
    for (const auto& entry : cases) {
        requests.opened.clear();
        const StyleSection& section = sectionNamed(*model, QString::fromLatin1(entry.section));
        model->selectStyle(styleNamed(section, QString::fromLatin1(entry.style)), section);
        if (!entry.screen) {
            EXPECT_TRUE(requests.opened.empty()) << entry.style;
            continue;
        }
        ASSERT_EQ(requests.opened.size(), 1u) << entry.style;
        EXPECT_EQ(requests.opened.front().screen, QString::fromLatin1(entry.screen)) << entry.style;
    }
}

TEST_F(HomeModel, SliderEntriesOpenTheirStyleOrTheTryOnPage)
{
    launch(styleCatalogue());
    const auto model = makeModel();
    const struct {
        int page;
        const char* screen; // nullptr: nothing pushed
        Tab rootPage;
    } cases[] = {
        { 0, nullptr, Tab::dress }, // "redress" switches pages, whatever its style
        { 1, "genderPicker", Tab::home }, { 2, nullptr, Tab::home }, // style not in the section
        { 3, nullptr, Tab::home }, // section not fetched
        { 7, nullptr, Tab::home }, // no entry on screen
    };
    for (const auto& entry : cases) {
        requests.opened.clear();
        // Each row starts from the home tab, so a switch to dress is seen only for the redress
        // entry.
        root.setPage(Tab::home);
        model->setPage(entry.page);
        model->openShownSlide();
        EXPECT_EQ(root.page(), entry.rootPage) << entry.page;
        if (!entry.screen) {
            EXPECT_TRUE(requests.opened.empty()) << entry.page;
            continue;
        }
        ASSERT_EQ(requests.opened.size(), 1u);
        EXPECT_EQ(requests.opened.front().screen, QString::fromLatin1(entry.screen));
        EXPECT_EQ(requests.opened.front().payload->section.id, QStringLiteral("anime"));
    }
}

TEST_F(HomeModel, AfterAFailedFetchSlidesComeFromTheStoredCatalogueAndOpenNothing)
{
    launch(styleCatalogue());
    catalogueStore = std::make_shared<CatalogueStore>(); // the next launch, whose fetch fails
    const auto model = makeModel();
    // Its sections are empty, yet the four slides come from what the first launch stored; with no
    // fetched sections, the anime slide on page 1 opens nothing.
    EXPECT_TRUE(model->styles().empty());
    ASSERT_EQ(model->slides().size(), 4u);
    model->setPage(1);
    model->openShownSlide();
    EXPECT_TRUE(requests.opened.empty());
}

TEST_F(HomeModel, TheSliderTurnsOnePageAPerTickAndComesBackAfterAShorterList)
{
    const auto slides = [](int count) {
        nlohmann::json list = nlohmann::json::array();
        for (int index = 0; index < count; ++index)
            list.push_back(slide("anime", "a"));
        return list;
    };
    const struct {
        int entries;
        int startPage;
        // The expected pages follow (page + 1) modulo the number of entries. For example, 3
        // entries from page 4 give 5 mod 3 = 2, then 0; with 0 or 1 entries the page stays 0.
        std::vector<int> pages; // after each tick
    } cases[] = {
        { 0, 0, { 0, 0 } },
        { 1, 0, { 0, 0, 0 } },
        { 3, 0, { 1, 2, 0, 1 } },
        { 3, 4, { 2, 0 } }, // left past the end by a shorter list
        { 3, 5, { 0, 1 } },
    };
    for (const auto& entry : cases) {
        // Every row is a new launch and a new model, so no page carries over between rows.
        launch(catalogue({ section("anime", { style("a") }) }, slides(entry.entries)));
        const auto model = makeModel();
        model->setPage(entry.startPage);
        std::vector<int> pages;
        for (std::size_t tick = 0; tick < entry.pages.size(); ++tick) {
            model->advanceSlide();
            pages.push_back(model->page());
        }
        EXPECT_EQ(pages, entry.pages) << entry.entries << " entries from page " << entry.startPage;
    }
}

TEST_F(HomeModel, RefreshReloadsSectionsAndSlidesButKeepsToolsAndPage)
{
    const nlohmann::json tools { { { "id", "cartoon" }, { "title", "Cartoon" }, { "image", "" },
        { "blending", false } } };
    launch(catalogue({ section("anime", { style("a") }) },
        { slide("anime", "a"), slide("anime", "b"), slide("anime", "c") }, tools));
    const auto model = makeModel();
    model->setPage(2);
    backend().setCatalogue(catalogue({ section("anime", { style("a") }), section("toys", { style("b") }) },
        { slide("anime", "a"), slide("toys", "b") }));
    model->refresh();
    EXPECT_TRUE(model->isRefreshing());
    ASSERT_TRUE(QmlHarness::waitFor([&] { return !model->isRefreshing(); }));
    EXPECT_EQ(model->styles().size(), 2u);
    EXPECT_EQ(model->slides().size(), 2u);
    EXPECT_EQ(model->aiTools().size(), 1u);
    // The page stays 2 although only 2 slides remain after the refresh.
    EXPECT_EQ(model->page(), 2);
    // Past the end: the last entry's texts show and "Try It" opens nothing until the next tick.
    EXPECT_EQ(model->shownStyleTitle(), QStringLiteral("Slide b"));
    model->openShownSlide();
    EXPECT_TRUE(requests.opened.empty());
    model->advanceSlide();
    // From page 2 with 2 entries, the next tick gives 3 mod 2 = 1.
    EXPECT_EQ(model->page(), 1);
}

TEST_F(HomeModel, ExpansionOpensWithThePhotoWithoutConsent)
{
    launch(styleCatalogue());
    const auto model = makeModel();
    model->useTool(photo(Qt::red), expand);
    ASSERT_EQ(requests.opened.size(), 1u);
    EXPECT_EQ(requests.opened.front().screen, QStringLiteral("expandImage"));
    // The expand tool opens its own screen with the photo and the tool, starting no generation and
    // presenting no alert.
    EXPECT_EQ(requests.opened.front().image, photo(Qt::red));
    EXPECT_EQ(requests.opened.front().tool, expand);
    EXPECT_FALSE(session.isConsentPresented());
    EXPECT_FALSE(session.isBusy());
}

TEST_F(HomeModel, AToolNeedsConsentUnlessGivenOrTheConfigurationAsksForFive)
{
    launch(styleCatalogue());
    const struct {
        std::optional<int> numberOfImages;
        bool storedConsent;
        bool asks;
    } cases[] = {
        { std::nullopt, false, true },
        { std::nullopt, true, false },
        { 5, false, false },
        { 4, false, true },
        { 0, true, false },
    };
    // Consent is asked only when it is not stored and the remote configuration does not set
    // numberOfImages to 5. A count of 4 still asks, while stored consent wins even with 0.
    for (const auto& entry : cases) {
        remoteConfig->activated.clear();
        if (entry.numberOfImages)
            setNumberOfImages(*entry.numberOfImages);
        Storage::shared()->storeValue(entry.storedConsent, StorageKey::isUserConfirmUploading);
        const auto sent = backend().toolRequests().size();
        // The session outlives the rows, so its alert flag is cleared before each one.
        session.setConsentPresented(false);
        const auto model = makeModel();
        model->useTool(photo(), cartoon);
        EXPECT_EQ(session.isConsentPresented(), entry.asks) << entry.numberOfImages.value_or(-1);
        EXPECT_EQ(session.isBusy(), !entry.asks);
        // Waiting for idle keeps one row's generation from spilling into the next row's request
        // count.
        ASSERT_TRUE(generationEnded());
        EXPECT_EQ(backend().toolRequests().size(), sent + (entry.asks ? 0 : 1));
    }
}

TEST_F(HomeModel, AllowRunsTheLastRememberedToolOnceAndIsRemembered)
{
    launch(styleCatalogue());
    const auto model = makeModel();
    model->useTool(photo(Qt::red), cartoon);
    // The first tap's alert is dismissed without consent. The second tap presents it again and
    // replaces the remembered tool, so Allow runs enhance and never cartoon.
    session.setConsentPresented(false); // "Decline"
    model->useTool(photo(Qt::blue), enhance);
    EXPECT_TRUE(session.isConsentPresented());
    const auto sent = backend().toolRequests().size();

    session.confirmUpload();
    EXPECT_TRUE(UploadConsent::isStored());
    ASSERT_TRUE(generationEnded());
    ASSERT_EQ(backend().toolRequests().size(), sent + 1);
    EXPECT_EQ(field(backend().toolRequests().constLast(), "tool"), "enhance");

    // A second "Allow" has nothing left to run; later taps (and launches) ask no more.
    session.confirmUpload();
    // A new model made after consent is stored must not ask again; its tap goes straight to the
    // backend as the second request.
    const auto later = makeModel();
    EXPECT_TRUE(UploadConsent::isStored());
    later->useTool(photo(), cartoon);
    EXPECT_FALSE(session.isConsentPresented());
    ASSERT_TRUE(generationEnded());
    EXPECT_EQ(backend().toolRequests().size(), sent + 2);
}

TEST_F(HomeModel, AFailedToolShowsItsMessageForThreeSecondsAndSavesNothing)
{
    launch(styleCatalogue());
    // An image count of 5 skips the alert, so the tap starts the tool at once.
    setNumberOfImages(5);
    const auto model = makeModel();
    const auto historyBefore = HistoryFolder::history().allHistory().size();
    model->useTool(photo(), cartoon);
    EXPECT_TRUE(session.isBusy());
    EXPECT_EQ(Haptics::shared()->recorded().calls().size(), 1);
    ASSERT_TRUE(generationEnded());
    const auto request = backend().toolRequests().constLast();
    EXPECT_EQ(field(request, "tool"), "cartoon");
    // A tool run from home sends no prompt field; field returns a null array only when the field
    // is absent.
    EXPECT_TRUE(field(request, "prompt").isNull());
    ASSERT_FALSE(shownPopups().isEmpty());
    EXPECT_EQ(shownPopups().constLast().text, QStringLiteral("Tool failed"));
    EXPECT_EQ(shownPopups().constLast().duration, 3);
    // A failed generation adds no history entry.
    EXPECT_EQ(HistoryFolder::history().allHistory().size(), historyBefore);
}

TEST_F(HomeModel, AnErrorTextOfMegabytesIsCutForTheToastBetweenCharacters)
{
    // Two megabytes of one character made of several code points: a cut may not split it.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // The family string is 18 UTF-8 bytes (three 4-byte code points and two 3-byte joiners), so 2
    // MiB / 18 gives 116508 copies.
    const QString huge = family.repeated(2 * 1024 * 1024 / family.toUtf8().size());
    backend().setToolAnswer({ { "error", huge.toStdString() } });
    launch(styleCatalogue());
    setNumberOfImages(5);
    const auto model = makeModel();
    model->useTool(photo(), cartoon);
    ASSERT_TRUE(generationEnded());
    ASSERT_TRUE(QmlHarness::waitFor([] { return !shownPopups().isEmpty(); }, 5000));
    // The toast keeps exactly 300 whole copies followed by an ellipsis, so the cut falls between
    // characters.
    EXPECT_EQ(shownPopups().constLast().text, family.repeated(300) + QStringLiteral("…"));
}
