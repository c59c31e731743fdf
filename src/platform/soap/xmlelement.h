#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace platform::soap {

/// A small read-only element tree of a response, enough for the reader: the
/// result lookup needs to see all children of the response element before it
/// picks one, and rpc answers may point at shared values (href="#id").
struct XmlElement {
    QString ns;
    QString name;
    QString text;                       ///< character data directly inside
    bool nil = false;                   ///< xsi:nil="true" or "1"
    QString typeNs;                     ///< xsi:type, resolved
    QString typeName;
    QString id;                         ///< id attribute (rpc multi-reference)
    QString href;                       ///< href attribute without "#"
    std::vector<std::pair<QString, QString>> attributes; ///< all others, "{ns}name" -> value
    std::vector<XmlElement> children;

    /// Parses a whole document and returns its root. Throws SoapError, also
    /// for elements nested deeper than 256 levels.
    static XmlElement parse(const QByteArray &xml);
    /// The element and its subtree as XML text (namespaces declared on it).
    QByteArray toXml() const;
    /// First child with this local name, optionally ignoring case.
    const XmlElement *child(const QString &localName, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
};

} // namespace platform::soap
