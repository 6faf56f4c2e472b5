/*
 * GUI tests read the accessibility tree of loaded QML views, as a screen reader does, and check
 * roles, names and states. Entry reduces a node to its role and name, and entries() filters nodes
 * by role, so expected lists compare directly. The ScreenReader fixture installs the control and
 * modal-layer accessibility in SetUp and sets a shared analytics service. Its read() switches
 * accessibility on, waits briefly, checks that every control is named and returns the tree. Tests
 * pass their view models to the view as properties, and a view that is deleted explicitly goes
 * before its model.
 */
#include "support/AccessibleTree.h"
#include "support/HeldGeneration.h"
#include "support/HistoryFolder.h"
#include "support/MainFrameQml.h"
#include "support/QmlHarness.h"
#include "support/TestSupport.h"

#include "platform/ApplicationAccessibility.h"
#include "platform/ControlAccessibility.h"
#include "platform/EventAnalyticsClient.h"
#include "platform/Haptics.h"
#include "platform/ModalLayerAccessibility.h"
#include "platform/StoreReview.h"
#include "screens/aidress/AIDressViewModel.h"
#include "screens/genderpicker/GenderPickerViewModel.h"
#include "screens/onboarding/OnboardingViewModel.h"
#include "services/AnalyticsService.h"
#include "services/Storage.h"
#include "ui/RootViewModel.h"

#include <QGuiApplication>
#include <QMetaEnum>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"

namespace
{

// Compared on role and name with the defaulted ==; the stream operator prints the role's enum key
// and the quoted name in failure messages.
struct Entry {
    QAccessible::Role role;
    QString name;

    bool operator==(const Entry&) const = default;
    friend std::ostream& operator<<(std::ostream& stream, const Entry& entry)
    {
        return stream << QMetaEnum::fromType<QAccessible::Role>().valueToKey(entry.role) << " \""
                      << entry.name.toStdString() << '"';
    }
};

// Keeps the nodes in tree order; with `only` set, keeps just the nodes of that role.
QList<Entry> entries(const QList<AccessibleNode>& nodes, std::optional<QAccessible::Role> only = std::nullopt)
{
    QList<Entry> found;
    for (const auto& node : nodes) {
        if (!only || node.role == *only)
            found.append({ node.role, node.name });
    }
    return found;
}

// What a screen reader finds in the window, read the way one does: with accessibility on.
class ScreenReader : public QmlViewTest
{
protected:
    void SetUp() override
    {
        installControlAccessibility();
        installModalLayerAccessibility();
        AnalyticsService::setShared(std::make_unique<AnalyticsService>(
            std::make_shared<EventAnalyticsClient>(), std::make_shared<EventAnalyticsClient>()));
    }

    QList<AccessibleNode> read()
    {
        // Accessibility is switched on before each read, so a view loaded earlier is seen as a
        // screen reader sees it.
        activateAccessibility();
        QmlHarness::wait(20);
        // EXPECT records an unnamed control but still returns the tree, so the caller's own checks
        // run as well.
        EXPECT_TRUE(everyControlIsNamed(&harness.window()));
        return accessibleTree(&harness.window());
    }

    // The node of the object named `objectName`; fails the test when there is none.
    AccessibleNode node(const QString& objectName)
    {
        // Each call reads the tree again, so the node reflects the latest state changes.
        const auto nodes = read();
        for (const auto& node : nodes) {
            if (node.objectName == objectName)
                return node;
        }
        ADD_FAILURE() << "no node for " << objectName.toStdString() << " in\n" << describe(nodes).toStdString();
        // After the failure a default node is returned, so the caller's checks run against its
        // default fields.
        return {};
    }
};

} // namespace

// First in this file: the application's interface is cached once anything asks for it.
TEST(ApplicationAccessibility, ReadsTheDisplayNameWithoutThePathOfTheProgram)
{
    installApplicationAccessibility();
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(application->role(), QAccessible::Application);
    EXPECT_EQ(application->text(QAccessible::Name), QGuiApplication::applicationDisplayName());
    // The description must not contain the program's directory and must be empty.
    EXPECT_FALSE(application->text(QAccessible::Description).contains(QCoreApplication::applicationDirPath()));
    EXPECT_TRUE(application->text(QAccessible::Description).isEmpty());
}

// The first page reads its heading, subtitle, page count and Continue button in this order. After
// Continue, the only heading is the second page's title and the count reads page 2.
TEST_F(ScreenReader, OnboardingReadsTheShownPageAndItsButton)
{
    OnboardingViewModel model(RemoteConfig::fallback(),
        { StoreReview::shared(), AnalyticsService::shared(), Haptics::shared(), Storage::shared() });
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Screens.Onboarding
        OnboardingView {})",
        { { QStringLiteral("viewModel"), QVariant::fromValue(&model) } });
    ASSERT_NE(view, nullptr);
    const auto& pages = OnboardingViewModel::onboardingPages();

    auto nodes = read();
    // Compares whole lists, so both the order and the absence of extra nodes are checked.
    EXPECT_EQ(entries(nodes),
        (QList<Entry> { { QAccessible::Heading, pages[0].title }, { QAccessible::StaticText, pages[0].subtitle },
            { QAccessible::StaticText, QStringLiteral("Page 1 of %1").arg(pages.size()) },
            { QAccessible::Button, QStringLiteral("Continue") } }))
        << describe(nodes).toStdString();

    harness.click(harness.find(QStringLiteral("continueButton"), view));
    nodes = read();
    EXPECT_EQ(entries(nodes, QAccessible::Heading), (QList<Entry> { { QAccessible::Heading, pages[1].title } }))
        << describe(nodes).toStdString();
    EXPECT_TRUE(
        entries(nodes).contains(Entry { QAccessible::StaticText, QStringLiteral("Page 2 of %1").arg(pages.size()) }))
        << describe(nodes).toStdString();
    delete view; // before its view model
}

TEST_F(ScreenReader, MainFrameTabsArePageTabsThatTellTheSelectedOne)
{
    RootViewModel model(Tab::home);
    GenerationSession session { HistoryFolder::history() };
    HeldGeneration generation(session);
    auto* view = harness.load(mainFrameQml({}, 50),
        { { QStringLiteral("viewModel"), QVariant::fromValue(&model) },
            { QStringLiteral("session"), QVariant::fromValue(&session) } });
    ASSERT_NE(view, nullptr);
    // Lists the page tabs in tree order, marking the selected one, e.g. "Home (selected)".
    const auto tabs = [this] {
        QStringList shown;
        for (const auto& node : read()) {
            if (node.role == QAccessible::PageTab)
                shown.append(node.name + (node.state.selected ? QStringLiteral(" (selected)") : QString()));
        }
        return shown;
    };

    EXPECT_EQ(tabs(), (QStringList { "Home (selected)", "Create", "Outfit", "Settings" }));
    harness.click(harness.find(QStringLiteral("tab.dress"), view));
    EXPECT_EQ(tabs(), (QStringList { "Home", "Create", "Outfit (selected)", "Settings" }));

    // While the generation is held, the processing screen shows one non-empty heading and its
    // message, and no tab is reached under it.
    generation.hold();
    const auto nodes = read();
    const auto headings = entries(nodes, QAccessible::Heading);
    ASSERT_EQ(headings.size(), 1) << describe(nodes).toStdString();
    EXPECT_FALSE(headings.first().name.isEmpty());
    EXPECT_TRUE(entries(nodes, QAccessible::StaticText)
                    .contains(Entry { QAccessible::StaticText,
                        QStringLiteral("Please don’t close the app while\nwe work our magic") }))
        << describe(nodes).toStdString();
    EXPECT_TRUE(tabs().isEmpty()) << "nothing under the processing screen is reached\n"
                                  << describe(read()).toStdString();

    generation.release();
    // Polls, since the tabs come back after the release rather than at once.
    ASSERT_TRUE(QmlHarness::waitFor([&] { return tabs().size() == 4; })) << describe(read()).toStdString();
    delete view; // before its view model
}

// Checks that each expected entry appears somewhere in the tree, in any order. It also checks that
// some static text starts with "Provided images", the consent message.
TEST_F(ScreenReader, BarsToastsAndTheConsentAlertCarryRolesAndNames)
{
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        Item {
            NavigationBar { width: parent.width; title: "History"; hasBack: true }
            MainNavigationBar { y: 100; width: parent.width; title: "Home" }
            PopupView { anchors.fill: parent; text: "Saved"; duration: 5 }
            UploadDataConfirmationModifier { isPresented: true }
        })");
    ASSERT_NE(view, nullptr);
    // Waits 100 ms after loading before the tree is read.
    QmlHarness::wait(100);
    const auto nodes = read();
    const QList<Entry> expected { { QAccessible::Heading, QStringLiteral("History") },
        { QAccessible::Button, QStringLiteral("Back") }, { QAccessible::Heading, QStringLiteral("Home") },
        { QAccessible::AlertMessage, QStringLiteral("Saved") },
        { QAccessible::Dialog, QStringLiteral("Upload consent") },
        { QAccessible::Heading, QStringLiteral("We use AI to process your images") },
        { QAccessible::Button, QStringLiteral("Decline") }, { QAccessible::Button, QStringLiteral("Allow") } };
    const auto found = entries(nodes);
    for (const auto& entry : expected)
        EXPECT_TRUE(found.contains(entry)) << entry << " missing from\n" << describe(nodes).toStdString();
    const bool messageRead = std::any_of(found.cbegin(), found.cend(), [](const Entry& entry) {
        return entry.role == QAccessible::StaticText && entry.name.startsWith(QStringLiteral("Provided images"));
    });
    EXPECT_TRUE(messageRead) << describe(nodes).toStdString();
}

// Each case loads one control named "probe" inside an Item and checks its disabled state. The
// second case disables only the parent Row, so the state must come from the parent.
TEST_F(ScreenReader, ControlsTellWhetherTheyCanBeUsed)
{
    const struct {
        const char* what;
        QByteArray qml;
        bool disabled;
    } cases[] = {
        { "a disabled button", "Button { objectName: \"probe\"; text: \"Go\"; Accessible.name: text; enabled: false }",
            true },
        { "a button in a disabled row",
            "Row { enabled: false; Button { objectName: \"probe\"; text: \"Go\"; Accessible.name: text } }", true },
        { "an enabled button", "Button { objectName: \"probe\"; text: \"Go\"; Accessible.name: text }", false },
        { "a disabled switch",
            "Switch { objectName: \"probe\"; text: \"Blend\"; Accessible.name: text; enabled: false }", true },
        { "a disabled text field", "TextField { objectName: \"probe\"; Accessible.name: \"Title\"; enabled: false }",
            true },
    };
    for (const auto& control : cases) {
        SCOPED_TRACE(control.what);
        auto* view = harness.load("import QtQuick\nimport QtQuick.Controls.Basic\nItem { " + control.qml + " }");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(node(QStringLiteral("probe")).state.disabled, control.disabled);
        // Deleted in each case, so the next case's probe is the only one in the tree.
        delete view;
    }
}

// Continue on the gender picker is disabled until a gender is selected. Generate on the outfit
// screen reads as "Generate" and is disabled when no photo has been given.
TEST_F(ScreenReader, ContinueAndGenerateAreDisabledUntilThereIsSomethingToSend)
{
    GenderPickerViewModel picker(std::make_shared<GeneratorPayload>(), Storage::shared(), Haptics::shared());
    auto* pickerView = harness.load(R"(
        import QtQuick
        import Quendra.Screens.GenderPicker
        GenderPickerView {})",
        { { QStringLiteral("viewModel"), QVariant::fromValue(&picker) } });
    ASSERT_NE(pickerView, nullptr);
    EXPECT_TRUE(node(QStringLiteral("continueButton")).state.disabled);
    picker.select(QStringLiteral("female"));
    EXPECT_FALSE(node(QStringLiteral("continueButton")).state.disabled);
    delete pickerView;

    AIDressViewModel outfit(nullptr);
    auto* outfitView = harness.load(R"(
        import QtQuick
        import Quendra.Screens.AIDress
        AIDressView {})",
        { { QStringLiteral("viewModel"), QVariant::fromValue(&outfit) } });
    ASSERT_NE(outfitView, nullptr);
    const AccessibleNode generate = node(QStringLiteral("generateButton"));
    EXPECT_EQ(generate.name, QStringLiteral("Generate"));
    EXPECT_TRUE(generate.state.disabled);
    delete outfitView;
}
