/*
 * Builds an element tree from XML bytes and writes such a tree back out. The parser makes one pass
 * over the stream, keeping a stack of open elements and, in step with it, a stack of the namespace
 * prefixes in force. Attributes with a meaning of their own go to separate fields and the others
 * to a list, and the writer reverses that split. Failures in parsing surface as SoapError, so a
 * returned tree stands for a complete document.
 */
#include "xmlelement.h"

#include "soaperror.h"

#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace platform::soap {

namespace {

// Attributes are matched by this URI rather than by prefix, so a peer may bind it to another
// prefix than "xsi".
const QString xsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// Far deeper than any message of the contracts; the tree and everything that
// walks it are recursive, so a response nesting without end must stop here.
constexpr std::size_t maxDepth = 256;

void writeElement(QXmlStreamWriter &w, const XmlElement &e)
{
    w.writeStartElement(e.ns, e.name);
    if (e.nil)
        w.writeAttribute(xsiNs, QStringLiteral("nil"), QStringLiteral("true"));
    if (!e.typeName.isEmpty()) {
        // The type's value is a prefixed name inside an attribute, which the writer does not
        // resolve, so its prefix must be declared explicitly on this element.
        w.writeNamespace(e.typeNs, QStringLiteral("xt"));
        w.writeAttribute(xsiNs, QStringLiteral("type"), QStringLiteral("xt:") + e.typeName);
    }
    if (!e.id.isEmpty())
        w.writeAttribute(QStringLiteral("id"), e.id);
    if (!e.href.isEmpty())
        w.writeAttribute(QStringLiteral("href"), QLatin1Char('#') + e.href);
    for (const auto &[key, value] : e.attributes) {
        // Undoes the key form built in parse: for "{urn:a}b" close is 6, which gives the namespace
        // "urn:a" and the name "b".
        if (key.startsWith(QLatin1Char('{'))) {
            const int close = key.indexOf(QLatin1Char('}'));
            w.writeAttribute(key.mid(1, close - 1), key.mid(close + 1), value);
        } else {
            w.writeAttribute(key, value);
        }
    }
    // Text beside child elements, such as the indentation that parse collects, is not written.
    if (!e.text.isEmpty() && e.children.empty())
        w.writeCharacters(e.text);
    for (const auto &c : e.children)
        writeElement(w, c);
    w.writeEndElement();
}

} // namespace

XmlElement XmlElement::parse(const QByteArray &xml)
{
    QXmlStreamReader r(xml);
    r.setNamespaceProcessing(true);
    // The pointers lead into the children vectors of their parents. They stay valid because a
    // vector grows only while its owner is on top of the stack, when no open element lies inside
    // it.
    std::vector<XmlElement *> stack;
    std::vector<QHash<QString, QString>> scopes; // prefix -> namespace
    XmlElement root;
    bool haveRoot = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // Tested before the push, so 256 open elements are accepted and the next one inside
            // them throws.
            if (stack.size() >= maxDepth)
                throw SoapError(QStringLiteral("Response nests elements deeper than %1 levels").arg(maxDepth));
            // Each element works on a copy of its parent's scope, so a prefix it redeclares does
            // not leak to its siblings.
            QHash<QString, QString> scope = scopes.empty() ? QHash<QString, QString>() : scopes.back();
            for (const auto &d : r.namespaceDeclarations())
                scope.insert(d.prefix().toString(), d.namespaceUri().toString());
            scopes.push_back(scope);
            XmlElement *e;
            if (stack.empty()) {
                if (haveRoot)
                    throw SoapError(QStringLiteral("XML response has more than one root element"));
                haveRoot = true;
                e = &root;
            } else {
                stack.back()->children.emplace_back();
                e = &stack.back()->children.back();
            }
            e->ns = r.namespaceUri().toString();
            e->name = r.name().toString();
            for (const auto &a : r.attributes()) {
                const QString ans = a.namespaceUri().toString();
                const QString an = a.name().toString();
                const QString v = a.value().toString();
                if (ans == xsiNs && an == QLatin1String("nil")) {
                    e->nil = v == QLatin1String("true") || v == QLatin1String("1");
                } else if (ans == xsiNs && an == QLatin1String("type")) {
                    const int colon = v.indexOf(QLatin1Char(':'));
                    // A type without a colon takes the default namespace, kept under the empty
                    // prefix. "xsd:int" gives the namespace bound to "xsd" and the name "int"; an
                    // undeclared prefix gives an empty namespace.
                    e->typeNs = scope.value(colon < 0 ? QString() : v.left(colon));
                    e->typeName = colon < 0 ? v : v.mid(colon + 1);
                } else if (ans.isEmpty() && an == QLatin1String("id")) {
                    e->id = v;
                } else if (ans.isEmpty() && an == QLatin1String("href")) {
                    e->href = v.startsWith(QLatin1Char('#')) ? v.mid(1) : v;
                } else {
                    e->attributes.emplace_back(ans.isEmpty() ? an : QStringLiteral("{%1}%2").arg(ans, an), v);
                }
            }
            stack.push_back(e);
        } else if (r.isEndElement()) {
            stack.pop_back();
            scopes.pop_back();
        } else if (r.isCharacters() && !stack.empty()) {
            // Appended, not assigned, because the reader may deliver one element's text in several
            // pieces.
            stack.back()->text += r.text();
        }
    }
    // A reader error also ends the loop, so it has to be told apart from a normal end here, before
    // the partial tree is returned.
    if (r.hasError())
        throw SoapError(QStringLiteral("Response is not well-formed XML (line %1, column %2): %3")
                            .arg(r.lineNumber())
                            .arg(r.columnNumber())
                            .arg(r.errorString()));
    if (!haveRoot)
        throw SoapError(QStringLiteral("Response holds no XML element"));
    return root;
}

QByteArray XmlElement::toXml() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    writeElement(w, *this);
    return out;
}

// The namespace is not compared. The result points into this element's children, so it must not
// outlive them or a change to that vector.
const XmlElement *XmlElement::child(const QString &localName, Qt::CaseSensitivity cs) const
{
    for (const auto &c : children)
        if (c.name.compare(localName, cs) == 0)
            return &c;
    return nullptr;
}

} // namespace platform::soap
