/*
 * Turns catalogue entries into QVariantMaps inside QVariantLists for QML, one map per entry. A
 * section's map holds its styles as a nested list under "styles".
 */
#include "HomeContentLists.h"

QVariantList toolList(const std::vector<AITool>& tools)
{
    QVariantList list;
    for (const AITool& tool : tools)
        list.append(QVariantMap { { QStringLiteral("id"), tool.id }, { QStringLiteral("title"), tool.title } });
    return list;
}

QVariantList sectionList(const std::vector<StyleSection>& sections)
{
    QVariantList list;
    for (const StyleSection& section : sections) {
        QVariantList styles;
        for (const Style& style : section.styles) {
            styles.append(QVariantMap { { QStringLiteral("id"), style.id }, { QStringLiteral("title"), style.title },
                { QStringLiteral("image"), style.image } });
        }
        list.append(QVariantMap { { QStringLiteral("id"), section.id }, { QStringLiteral("title"), section.title },
            { QStringLiteral("description"), section.description }, { QStringLiteral("styles"), styles } });
    }
    return list;
}

QVariantList slideList(const std::vector<SliderContent>& slides)
{
    QVariantList list;
    for (const SliderContent& slide : slides)
        list.append(slideMap(slide));
    return list;
}

QVariantMap slideMap(const SliderContent& slide)
{
    // The keys are camel case for QML, so style_title is read as "styleTitle".
    QVariantMap map { { QStringLiteral("styleTitle"), slide.style_title }, { QStringLiteral("image"), slide.image } };
    // The key is left out rather than set to an empty value, so QML reads undefined for a slide
    // without a section title.
    if (slide.section_title)
        map.insert(QStringLiteral("sectionTitle"), *slide.section_title);
    return map;
}
