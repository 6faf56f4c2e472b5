/*
 * Exercises CatalogueListModel as the list behind home's tool, slide and section rows. Each test
 * fills a model through showTools, showSlides or showSections and reads rows back through its
 * roles. QAbstractItemModelTester runs in fatal mode, so any breach of Qt's model contract during
 * a reset ends the test. A section exposes a nested CatalogueListModel of its styles through
 * StylesRole.
 */
#include "screens/home/CatalogueListModel.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace
{

QString text(const CatalogueListModel& model, int row, CatalogueListModel::Role role)
{
    // Reads any role as text; a role with no value converts to an empty QString, which the slide
    // check for a missing section title relies on.
    return model.data(model.index(row), role).toString();
}

CatalogueListModel* stylesOf(const CatalogueListModel& sections, int row)
{
    // The section's styles come back as a pointer to another model held in the QVariant; a row
    // without one gives a null pointer.
    return sections.data(sections.index(row), CatalogueListModel::StylesRole).value<CatalogueListModel*>();
}

} // namespace

TEST(CatalogueListModel, ToolsAndSlidesShowTheirFields)
{
    CatalogueListModel tools;
    QAbstractItemModelTester toolTester(&tools, QAbstractItemModelTester::FailureReportingMode::Fatal);
    tools.showTools({ { QStringLiteral("cartoon"), QStringLiteral("Cartoon"), QString(), false } });
    ASSERT_EQ(tools.count(), 1);
    EXPECT_EQ(text(tools, 0, CatalogueListModel::IdRole), QStringLiteral("cartoon"));
    EXPECT_EQ(text(tools, 0, CatalogueListModel::TitleRole), QStringLiteral("Cartoon"));

    CatalogueListModel slides;
    QAbstractItemModelTester slideTester(&slides, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The second slide has no section title (nullopt) and an empty image, so both gaps must read
    // back as empty text.
    slides.showSlides({ { QStringLiteral("anime"), QStringLiteral("Anime"), QStringLiteral("a"), QStringLiteral("A"),
                            QStringLiteral("https://example.org/a.jpg") },
        { QStringLiteral("toys"), std::nullopt, QStringLiteral("b"), QStringLiteral("B"), QString() } });
    ASSERT_EQ(slides.count(), 2);
    EXPECT_EQ(text(slides, 0, CatalogueListModel::TitleRole), QStringLiteral("A"));
    EXPECT_EQ(text(slides, 0, CatalogueListModel::ImageRole), QStringLiteral("https://example.org/a.jpg"));
    EXPECT_EQ(text(slides, 0, CatalogueListModel::SectionTitleRole), QStringLiteral("Anime"));
    EXPECT_EQ(text(slides, 1, CatalogueListModel::SectionTitleRole), QString());
}

TEST(CatalogueListModel, SectionsCarryTheirStylesAndAFetchReplacesThem)
{
    CatalogueListModel sections;
    QAbstractItemModelTester tester(&sections, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Counts countChanged emissions: the two fills below go from 0 to 1 row and from 1 to 2, so
    // two signals are expected.
    QSignalSpy counts(&sections, &CatalogueListModel::countChanged);
    const Style hot { QStringLiteral("hot"), QStringLiteral("Hot"), QStringLiteral("hot.jpg"), {}, {} };
    const Style cold { QStringLiteral("cold"), QStringLiteral("Cold"), QStringLiteral("cold.jpg"), {}, {} };
    sections.showSections(
        { { QStringLiteral("popular"), QStringLiteral("Popular"), QStringLiteral("Loved"), { hot, cold } } });
    ASSERT_EQ(sections.count(), 1);
    EXPECT_EQ(text(sections, 0, CatalogueListModel::DescriptionRole), QStringLiteral("Loved"));
    // A QPointer clears itself when the nested model is deleted, which is how the end of the test
    // sees the first fill's styles released.
    QPointer<CatalogueListModel> styles = stylesOf(sections, 0);
    ASSERT_NE(styles, nullptr);
    QAbstractItemModelTester styleTester(styles.data(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(styles->count(), 2);
    EXPECT_EQ(text(*styles, 1, CatalogueListModel::IdRole), QStringLiteral("cold"));
    EXPECT_EQ(text(*styles, 1, CatalogueListModel::ImageRole), QStringLiteral("cold.jpg"));

    sections.showSections({ { QStringLiteral("anime"), QStringLiteral("Anime"), QString(), { hot } },
        { QStringLiteral("toys"), QStringLiteral("Toys"), QString(), {} } });
    EXPECT_EQ(sections.count(), 2);
    EXPECT_EQ(counts.size(), 2);
    EXPECT_EQ(stylesOf(sections, 0)->count(), 1);
    EXPECT_EQ(stylesOf(sections, 1)->count(), 0);
    // Runs pending deferred deletions so a nested model removed with deleteLater is actually
    // destroyed before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(styles.isNull()) << "the replaced section's styles are released";
}
