/*
 * Scans XML once to check that it is well-formed and to note the root element's name, keeping the
 * bytes unchanged.
 */
#include "xmldocument.h"

#include "soaperror.h"

#include <QXmlStreamReader>

namespace platform::soap {

XmlDocument::XmlDocument(const QByteArray &xml)
    : m_xml(xml)
{
    QXmlStreamReader reader(xml);
    // Reading goes on past the root's start tag because later errors show only when reached.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && m_rootName.isEmpty()) {
            m_rootNs = reader.namespaceUri().toString();
            m_rootName = reader.name().toString();
        }
    }
    if (reader.hasError() || m_rootName.isEmpty())
        throw SoapError(QStringLiteral("XML document is not well-formed: %1").arg(reader.errorString()));
}

} // namespace platform::soap
