/*
 * Drives a QXmlStreamReader over the stored bytes and forwards start, character and end tokens to
 * the delegate, skipping other token kinds; each parse() starts from the beginning with a fresh
 * reader.
 */
#include "XmlEventParser.h"

#include <QXmlStreamReader>

XmlEventParser::XmlEventParser(QByteArray data)
    : m_data(std::move(data))
{
}

bool XmlEventParser::parse()
{
    QXmlStreamReader reader(m_data);
    // Prefixes such as "crs:" are often used without a declaration; keep names as written.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (m_delegate) {
                QHash<QString, QString> attributes;
                for (const QXmlStreamAttribute& attribute : reader.attributes())
                    attributes.insert(attribute.qualifiedName().toString(), attribute.value().toString());
                m_delegate->didStartElement(*this, reader.qualifiedName().toString(), attributes);
            }
            break;
        // Text of one element may come in several events, for example around a comment, so
        // delegates must append.
        case QXmlStreamReader::Characters:
            if (m_delegate)
                m_delegate->foundCharacters(*this, reader.text().toString());
            break;
        case QXmlStreamReader::EndElement:
            if (m_delegate)
                m_delegate->didEndElement(*this, reader.qualifiedName().toString());
            break;
        default:
            break;
        }
    }
    // Cleared on success so an earlier error does not linger.
    m_error = reader.hasError() ? reader.errorString() : QString();
    return !reader.hasError();
}
