#pragma once

#include "Filter.h"
#include "filters/XmlEventParser.h"

#include <QObject>

// Collects "crs:" develop settings from XML events into one Filter, written either as
// attributes (crs:Contrast2012="+25") or as element text (<crs:Contrast2012>25</…>). Settings a
// document does not name keep their earlier values.
class XMPParser : public QObject, public XmlEventParserDelegate
{
    Q_OBJECT

public:
    explicit XMPParser(QObject* parent = nullptr);

    const QString& currentElement() const { return m_currentElement; }
    const QString& currentValue() const { return m_currentValue; }
    const Filter& filter() const { return m_filter; }
    bool isParsingValue() const { return m_isParsingValue; }

    void didStartElement(
        XmlEventParser& parser, const QString& elementName, const QHash<QString, QString>& attributes) override;
    void foundCharacters(XmlEventParser& parser, const QString& characters) override;
    void didEndElement(XmlEventParser& parser, const QString& elementName) override;

    // Removes "crs:" from the name and every "+" from the value, then stores the value when
    // it is a number and the name is a known setting.
    void applyAttribute(QString name, QString value);

private:
    QString m_currentElement;
    QString m_currentValue;
    Filter m_filter;
    bool m_isParsingValue = false;
};
