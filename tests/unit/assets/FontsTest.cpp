/*
 * Checks that the bundled Onest faces load and can be picked by face name at a pixel size, both
 * from C++ and from QML, and that the font licence is bundled in the resources.
 */
#include "ui/Fonts.h"

#include <QFile>
#include <QFontInfo>
#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

TEST(Fonts, TheFiveFacesAreSelectedByTheirNames)
{
    // Loading twice must succeed both times, so repeated calls are allowed.
    ASSERT_TRUE(loadApplicationFonts());
    ASSERT_TRUE(loadApplicationFonts());
    const std::pair<const char*, const char*> faces[] = {
        { "Onest-Regular", "Regular" },
        { "Onest-Medium", "Medium" },
        { "Onest-SemiBold", "SemiBold" },
        { "Onest-Bold", "Bold" },
        { "Onest-Black", "Black" },
    };
    for (const auto& [name, style] : faces) {
        const QFontInfo info(appFont(QString::fromLatin1(name), 15));
        EXPECT_EQ(info.family(), QStringLiteral("Onest")) << name;
        EXPECT_EQ(info.styleName(), QString::fromLatin1(style)) << name;
        // The size argument is read as pixels, not points.
        EXPECT_EQ(info.pixelSize(), 15) << name;
    }
}

TEST(Fonts, FractionalSizesStayFractional)
{
    const QFont font = appFont(u"Onest-Black", 19.5);
    // The size is stored as points at 96 per inch: 19.5 pixels is 14.625 points, and 14.625 × 96 /
    // 72 gives back 19.5.
    EXPECT_DOUBLE_EQ(font.pointSizeF() * 96.0 / 72.0, 19.5);
}

TEST(Fonts, QmlGetsTheSameFonts)
{
    ASSERT_TRUE(loadApplicationFonts());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Quendra.Ui\n"
                      "Text { font: Fonts.font(\"Onest-SemiBold\", 18); text: Fonts.family }",
        QUrl());
    std::unique_ptr<QObject> text(component.create());
    ASSERT_TRUE(text) << component.errorString().toStdString();
    const auto font = text->property("font").value<QFont>();
    EXPECT_EQ(QFontInfo(font).styleName(), QStringLiteral("SemiBold"));
    EXPECT_EQ(font.pixelSize(), 18);
    // Fonts.family gives the bare family name that the faces share.
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("Onest"));
}

TEST(Fonts, TheLicenceShipsWithTheFaces)
{
    QFile licence(QStringLiteral(":/fonts/OFL.txt"));
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
    EXPECT_TRUE(licence.readAll().contains("SIL OPEN FONT LICENSE"));
}
