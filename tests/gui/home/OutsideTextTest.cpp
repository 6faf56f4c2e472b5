// Texts from the catalogue and from errors are shown as written: markup in them neither
// formats nor fetches anything. Runs on a display, where users see these texts.
#include "HomeFixture.h"

#include "support/AccessibleTree.h"

#include <QFontMetricsF>

#include <atomic>

namespace
{

// Whatever asks this server for anything is counted: nothing should.
class TrapServer
{
public:
    TrapServer()
    {
        m_server.server().Get(".*", [this](const httplib::Request&, httplib::Response& response) {
            ++m_requests;
            response.set_content("GIF89a", "image/gif");
        });
        m_server.start();
    }

    int requests() const { return m_requests; }
    std::string url() const { return m_server.url(QStringLiteral("/x")).toStdString(); }

private:
    HttplibServer m_server;
    std::atomic<int> m_requests = 0;
};

class OutsideText : public HomeFixture
{
protected:
    // A text that would fetch from the trap and turn bold if it were read as markup.
    std::string hostile(const char* label) const
    {
        return std::string("<b>") + label + "</b><img src=\"" + trap.url() + "\">";
    }

    // Whether a screen reader finds a node of that name in the page or the toast.
    bool readAloud(const QString& name)
    {
        auto nodes = accessibleTree(&harness.window());
        nodes += accessibleTree(&toastHarness.window());
        return std::any_of(
            nodes.cbegin(), nodes.cend(), [&name](const AccessibleNode& node) { return node.name == name; });
    }

    static double plainWidth(QQuickItem* text)
    {
        return QFontMetricsF(text->property("font").value<QFont>())
            .horizontalAdvance(text->property("text").toString());
    }

    TrapServer trap;
    // The model goes after the views that show it.
    std::unique_ptr<HomeViewModel> model;
    QmlHarness harness;
    QmlHarness toastHarness;
};

} // namespace

TEST_F(OutsideText, CatalogueTitlesAndAnErrorToastAreShownAsWrittenAndFetchNothing)
{
    activateAccessibility();
    nlohmann::json shownSection = section("anime", { style("a") });
    shownSection["title"] = hostile("Section");
    shownSection["description"] = hostile("About");
    shownSection["styles"][0]["title"] = hostile("Style");
    nlohmann::json shownSlide = slide("anime", "a");
    shownSlide["style_title"] = hostile("Slide");
    shownSlide["section_title"] = hostile("Featured");
    const nlohmann::json tool { { "id", "tool0" }, { "title", hostile("Tool") }, { "image", "" },
        { "blending", false } };
    launch(catalogue({ shownSection }, { shownSlide }, { tool }));
    model = makeModel();
    ASSERT_NE(harness.load("import QtQuick\nimport Quendra.Screens.Home\n"
                           "HomeView { timer: Timer { interval: 100000; running: true } }",
                  { { QStringLiteral("viewModel"), QVariant::fromValue(model.get()) } }),
        nullptr);
    auto* toast
        = toastHarness.load("import QtQuick\nimport Quendra.Ui\nPopupView { width: 390; height: 844; duration: 60 }",
            { { QStringLiteral("text"), QString::fromStdString(hostile("Failed")) } });
    ASSERT_NE(toast, nullptr);
    QmlHarness::wait(1500);

    EXPECT_EQ(trap.requests(), 0) << "markup in a text fetched a picture";
    for (const char* label : { "Section", "About", "Style", "Slide", "Featured", "Tool", "Failed" }) {
        const QString literal = QString::fromStdString(hostile(label));
        EXPECT_TRUE(readAloud(literal)) << label << " is not read as written";
    }
    // Laid out as the characters themselves, not as a bold word and a picture.
    for (const char* name : { "sectionTitle", "sectionDescription", "slideTitle", "slideSubtitle" }) {
        auto* text = harness.find(QLatin1String(name));
        ASSERT_NE(text, nullptr) << name;
        EXPECT_NEAR(text->implicitWidth(), plainWidth(text), 2.0) << name;
    }
    auto* toastText = toastHarness.find(QStringLiteral("text"), toast);
    ASSERT_NE(toastText, nullptr);
    EXPECT_GT(toastText->property("lineCount").toInt(), 1) << "the whole literal text wraps in the toast";
}
