/*
 * Fills one Filter from crs: develop settings as XML events arrive. A table maps each setting
 * name, without prefix, to a float member of Filter. didStartElement applies an element's
 * attributes at once and arms text capture only for elements that name a setting, foundCharacters
 * gathers that text, and didEndElement applies it, so both written forms go through
 * applyAttribute.
 */
#include "XMPParser.h"

#include "DecimalNumber.h"

#include <array>

namespace
{

struct SettingField {
    QLatin1StringView name;
    float Filter::*field;
};

// Looked up by exact, case-sensitive name comparison in table order; a name missing here is
// ignored.
constexpr std::array<SettingField, 20> kSettingFields { {
    { QLatin1StringView("Exposure2012"), &Filter::exposure },
    { QLatin1StringView("Contrast2012"), &Filter::contrast },
    { QLatin1StringView("Highlights2012"), &Filter::highlights },
    { QLatin1StringView("Shadows2012"), &Filter::shadows },
    { QLatin1StringView("Whites2012"), &Filter::whites },
    { QLatin1StringView("Blacks2012"), &Filter::blacks },
    { QLatin1StringView("Clarity2012"), &Filter::clarity },
    { QLatin1StringView("Vibrance"), &Filter::vibrance },
    { QLatin1StringView("Saturation"), &Filter::saturation },
    { QLatin1StringView("IncrementalTemperature"), &Filter::temperature },
    { QLatin1StringView("IncrementalTint"), &Filter::tint },
    { QLatin1StringView("GrainAmount"), &Filter::grainAmount },
    { QLatin1StringView("GrainSize"), &Filter::grainSize },
    { QLatin1StringView("GrainFrequency"), &Filter::grainFrequency },
    { QLatin1StringView("ColorGradeMidtoneHue"), &Filter::colorGradeMidtoneHue },
    { QLatin1StringView("ColorGradeMidtoneSat"), &Filter::colorGradeMidtoneSat },
    { QLatin1StringView("ColorGradeShadowLum"), &Filter::colorGradeShadowLum },
    { QLatin1StringView("ColorGradeMidtoneLum"), &Filter::colorGradeMidtoneLum },
    { QLatin1StringView("ColorGradeHighlightLum"), &Filter::colorGradeHighlightLum },
    { QLatin1StringView("ColorGradeBlending"), &Filter::colorGradeBlending },
} };

const SettingField* settingNamed(const QString& name)
{
    for (const SettingField& entry : kSettingFields) {
        if (name == entry.name)
            return &entry;
    }
    return nullptr;
}

// Removes every "crs:" in the name, not only a leading one; a name written without the prefix
// matches too.
QString withoutPrefix(QString name)
{
    return name.remove(QStringLiteral("crs:"));
}

} // namespace

XMPParser::XMPParser(QObject* parent)
    : QObject(parent)
{
    // Default that stays when no document names ColorGradeBlending; every other setting keeps
    // Filter's own default.
    m_filter.colorGradeBlending = 50;
}

// Element text is read only inside an element that names a known setting, so the text of
// container elements never mixes into a value.
void XMPParser::didStartElement(XmlEventParser&, const QString& elementName, const QHash<QString, QString>& attributes)
{
    // A nested start element replaces the current element and drops any text gathered so far.
    m_currentElement = elementName;
    m_isParsingValue = settingNamed(withoutPrefix(elementName)) != nullptr;
    m_currentValue.clear();
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        applyAttribute(it.key(), it.value());
}

void XMPParser::foundCharacters(XmlEventParser&, const QString& characters)
{
    if (m_isParsingValue)
        m_currentValue += characters;
}

// Applies the element remembered at the start, not the ending name; an end without a pending
// setting changes nothing.
void XMPParser::didEndElement(XmlEventParser&, const QString&)
{
    if (!m_isParsingValue)
        return;
    applyAttribute(m_currentElement, m_currentValue);
    m_currentValue.clear();
    m_isParsingValue = false;
}

void XMPParser::applyAttribute(QString name, QString value)
{
    const SettingField* setting = settingNamed(withoutPrefix(std::move(name)));
    if (!setting)
        return;
    // All '+' signs go, so "+25" parses as 25; a value that parseDecimalNumber rejects leaves the
    // field unchanged.
    const QByteArray number = value.remove(QLatin1Char('+')).toUtf8();
    const auto parsed
        = parseDecimalNumber(std::string_view(number.constData(), static_cast<std::size_t>(number.size())));
    if (parsed)
        m_filter.*(setting->field) = *parsed;
}
