#pragma once

#include <QByteArray>
#include <QString>

namespace platform::soap {

/// A parsed XML document held by a data object (a dataset answer carrying its
/// own schema, for instance). Data objects hold it through std::shared_ptr:
/// the owner releases its reference when destroyed, and a caller that keeps
/// another reference keeps the document.
class XmlDocument
{
public:
    /// Throws SoapError when the text is not well-formed XML.
    explicit XmlDocument(const QByteArray &xml);

    /// The document as UTF-8 XML text, without XML declaration.
    QByteArray xml() const { return m_xml; }
    /// Namespace URI and local name of the root element.
    QString rootNamespace() const { return m_rootNs; }
    QString rootName() const { return m_rootName; }

private:
    QByteArray m_xml;
    QString m_rootNs;
    QString m_rootName;
};

} // namespace platform::soap
