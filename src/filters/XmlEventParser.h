#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

class XmlEventParser;

// Receives the events of an XmlEventParser in document order.
class XmlEventParserDelegate
{
public:
    virtual ~XmlEventParserDelegate() = default;
    // Names are qualified names as written ("crs:Exposure2012"); namespaces are not resolved.
    virtual void didStartElement(
        XmlEventParser& parser, const QString& elementName, const QHash<QString, QString>& attributes)
        = 0;
    virtual void foundCharacters(XmlEventParser& parser, const QString& characters) = 0;
    virtual void didEndElement(XmlEventParser& parser, const QString& elementName) = 0;
};

// An event-driven XML parser over a document in memory: start of an element with its
// attributes, character data, end of an element. Stops at the first error; the events up
// to it have been delivered.
class XmlEventParser
{
public:
    explicit XmlEventParser(QByteArray data);

    void setDelegate(XmlEventParserDelegate* delegate) { m_delegate = delegate; }
    // True when the whole document was well formed.
    bool parse();
    QString errorString() const { return m_error; }

private:
    QByteArray m_data;
    XmlEventParserDelegate* m_delegate = nullptr;
    QString m_error;
};
