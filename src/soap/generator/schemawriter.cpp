/*
 * Turns each unit of the model into XML Schema and WSDL text. The stages share state: namespaces
 * are registered and given file names, their schemas are rendered and written, and then the
 * Document and Rpc interfaces get a WSDL that embeds the schemas again. Rendering is not
 * read-only. Naming a type can assign a prefix, register a namespace or record an array variant,
 * so text that depends on those finds, such as xmlns attributes and imports, is put together after
 * the bodies.
 */
#include "schemawriter.h"

#include "checker.h"

#include <map>
#include <set>
#include <sstream>

namespace soapgen {

namespace {

const std::string xsdNs = "http://www.w3.org/2001/XMLSchema";

// An array type whose items are written under another element name, or in another namespace, than
// its declaration gives. It needs a complex type of its own, because the item name is part of the
// schema type. The array is borrowed from the model.
struct Variant {
    const Decl *array;
    std::string itemName;
    // Ordering by name rather than by address keeps the emitted types in the same order from run
    // to run.
    bool operator<(const Variant &o) const
    {
        return array != o.array ? array->name < o.array->name : itemName < o.itemName;
    }
};

// Holds the state for writing one unit. It keeps references to the unit and the output, so both
// must outlive it.
class UnitSchemas
{
public:
    UnitSchemas(const Unit &u, Output &out) : m_unit(u), m_out(out) {}

    void run()
    {
        // Declarations go first because addNs keeps the first file name a namespace gets. An alias
        // known from a declaration thus wins over the empty alias that the interfaces pass below.
        for (const Decl *d : m_unit.reached)
            addNs(d->ns->uri, d->ns->alias);
        for (const auto &i : m_unit.interfaces)
            if (i.style == Style::Document || i.style == Style::Rpc)
                addNs(i.ns, "");
        // variants are found while rendering; render twice so every schema sees them
        for (int pass = 0; pass < 2; ++pass)
            for (const auto &ns : m_order)
                m_rendered[ns] = schema(ns, true);
        const std::string dir = "schema/" + m_unit.name + "/";
        // The XML declaration is added here and not in schema(), because wsdl() embeds the same
        // schema text inside another document, where a declaration would not be allowed.
        for (const auto &ns : m_order)
            m_out.file(dir + m_files[ns] + ".xsd") = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + m_rendered[ns];
        for (const auto &i : m_unit.interfaces) {
            // This small schema has no target namespace of its own and just imports the
            // interface's namespace. It sits in the same directory as the namespace files, so the
            // bare file name is enough as the location.
            if (i.style == Style::Document) {
                m_out.file(dir + i.name + ".xsd") =
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xs:schema xmlns:xs=\"" + xsdNs + "\">\n  <xs:import namespace=\""
                    + xmlEscape(i.ns) + "\" schemaLocation=\"" + m_files[i.ns] + ".xsd\"/>\n</xs:schema>\n";
            }
            if (i.style == Style::Document || i.style == Style::Rpc)
                m_out.file(dir + i.name + ".wsdl") = wsdl(i);
        }
    }

private:
    void addNs(const std::string &uri, const std::string &alias)
    {
        // Registering a URI again is a no-op, so callers need not check first, and a later alias
        // does not rename the file.
        if (m_files.count(uri))
            return;
        // The number is the count of namespaces registered so far, aliased ones included. If two
        // are present and a third comes without an alias, its file is ns2.
        m_files[uri] = alias.empty() ? "ns" + std::to_string(m_order.size()) : cppIdentifier(alias);
        m_order.push_back(uri);
    }

    // --- names -----------------------------------------------------------
    struct Scope {
        std::string target;
        std::map<std::string, std::string> prefixes; // uri -> prefix
        // Gives the qualified name of a type and assigns a prefix on first use. The caller must
        // therefore write the xmlns attributes after its last qname call, or a prefix would be
        // used without being declared.
        std::string qname(const std::string &uri, const std::string &local)
        {
            if (uri == xsdNs)
                return "xs:" + local;
            auto it = prefixes.find(uri);
            // The number follows the size of the map. In an empty scope the first prefix is q1; in
            // a WSDL scope, where tns is already present, it is q2.
            if (it == prefixes.end())
                it = prefixes.emplace(uri, "q" + std::to_string(prefixes.size() + 1)).first;
            return it->second + ":" + local;
        }
    };

    // Picks the schema type for an array used with a given item name and namespace. Byte arrays
    // become base64 text and have no items to rename, so they are settled before the names are
    // compared.
    std::string arrayType(Scope &s, const Decl *array, const std::string &itemName, const std::string &itemNs)
    {
        if (array->item.kind == VKind::Byte)
            return "xs:base64Binary";
        // The declared type fits when both the item name and the namespace agree; a difference in
        // either one calls for a variant.
        if (itemName == array->itemName && itemNs == array->ns->uri)
            return s.qname(array->ns->uri, array->name);
        addNs(itemNs, "");
        // The set drops repeated requests, so several fields that use the same variant share one
        // type. An array A with items named x is recorded here and referred to as A_x, the same
        // name that schema() builds when it emits the type.
        m_variants[itemNs].insert(Variant{array, itemName});
        return s.qname(itemNs, array->name + "_" + cppIdentifier(itemName));
    }

    std::string itemType(Scope &s, const Decl *array)
    {
        if (array->item.kind == VKind::Ref)
            return s.qname(array->item.ref.decl->ns->uri, array->item.ref.decl->name);
        return std::string("xs:") + schemaTypeName(array->item.kind);
    }

    // Resolves a value in a fixed order: array, then reference to a declared type, then built-in
    // type. Without hasItem the array's own item name is used, which lets arrayType fall back to
    // the declared type if the namespace matches too.
    std::string valueType(Scope &s, const Value &v, const std::string &itemName, bool hasItem, const std::string &itemNs)
    {
        if (v.array)
            return arrayType(s, v.array, hasItem ? itemName : v.array->itemName, itemNs);
        if (v.kind == VKind::Ref)
            return s.qname(v.ref.decl->ns->uri, v.ref.decl->name);
        return std::string("xs:") + schemaTypeName(v.kind);
    }

    std::string element(Scope &s, const std::string &name, const Value &v, unsigned flags, const std::string &itemName,
                        bool hasItem, const std::string &itemNs, bool rpc = false)
    {
        std::ostringstream e;
        // Raw XML has no fixed element name or type, so the name and the nillable and form flags
        // are not used here. Skipping the content check lets the element through without a schema
        // for it.
        if (v.kind == VKind::Xml) {
            e << "<xs:any processContents=\"skip\"" << ((flags & Optional) ? " minOccurs=\"0\"" : "") << "/>";
            return e.str();
        }
        e << "<xs:element name=\"" << xmlEscape(name) << "\"";
        // An unbounded array has no wrapper element: the element itself repeats and takes the item
        // type. Without the flag, the element occurs once and its type holds the sequence of
        // items.
        if ((flags & Unbounded) && v.array) {
            e << " type=\"" << itemType(s, v.array) << "\" minOccurs=\"0\" maxOccurs=\"unbounded\"";
        } else {
            e << " type=\"" << valueType(s, v, itemName, hasItem, itemNs) << "\"";
            if (flags & Optional)
                e << " minOccurs=\"0\"";
        }
        if (flags & Nillable)
            e << " nillable=\"true\"";
        // The schema sets elementFormDefault to qualified, so an element without a namespace must
        // say so itself.
        if ((flags & Unqualified) || rpc)
            e << " form=\"unqualified\"";
        e << "/>";
        return e.str();
    }

    // Renders the schema of one namespace: reached declarations, array variants, then the request
    // and response elements of Document interfaces. The body is built first, since the prefixes
    // and imports in the head are known only once the body has asked for its names.
    std::string schema(const std::string &uri, bool withLocations)
    {
        Scope s;
        s.target = uri;
        std::ostringstream body;
        for (const Decl *d : m_unit.reached) {
            if (d->ns->uri != uri)
                continue;
            switch (d->kind) {
            case DeclKind::Type: {
                body << "  <xs:complexType name=\"" << xmlEscape(d->name) << "\">\n";
                std::string indent = "    ";
                if (d->baseDecl()) {
                    body << "    <xs:complexContent>\n      <xs:extension base=\""
                         << s.qname(d->baseDecl()->ns->uri, d->baseDecl()->name) << "\">\n";
                    indent = "        ";
                }
                body << indent << "<xs:sequence>\n";
                for (const auto &f : d->fields) {
                    // A field that renames its items keeps the variant in the array's own
                    // namespace, not in that of the type holding the field. The fallback to uri
                    // serves values that are not arrays, where it has no effect.
                    const std::string itemNs = f.value.array ? f.value.array->ns->uri : uri;
                    body << indent << "  "
                         << element(s, f.name, f.value, f.flags, f.value.itemName, f.value.hasItemName, itemNs) << "\n";
                }
                body << indent << "</xs:sequence>\n";
                if (d->baseDecl())
                    body << "      </xs:extension>\n    </xs:complexContent>\n";
                body << "  </xs:complexType>\n";
                // Types flagged as elements also get a global element of the same name. Types and
                // elements have separate symbol spaces in XML Schema, so the two do not clash.
                if (d->element)
                    body << "  <xs:element name=\"" << xmlEscape(d->name) << "\" type=\"" << s.qname(uri, d->name)
                         << "\" nillable=\"true\"/>\n";
                break;
            }
            case DeclKind::Array:
                if (d->item.kind == VKind::Byte) {
                    body << "  <xs:simpleType name=\"" << xmlEscape(d->name)
                         << "\">\n    <xs:restriction base=\"xs:base64Binary\"/>\n  </xs:simpleType>\n";
                } else {
                    body << "  <xs:complexType name=\"" << xmlEscape(d->name) << "\">\n    <xs:sequence>\n"
                         << "      <xs:element name=\"" << xmlEscape(d->itemName) << "\" type=\"" << itemType(s, d)
                         << "\" minOccurs=\"0\" maxOccurs=\"unbounded\" nillable=\"true\"/>\n    </xs:sequence>\n  </xs:complexType>\n";
                }
                break;
            case DeclKind::Enum:
                body << "  <xs:simpleType name=\"" << xmlEscape(d->name) << "\">\n    <xs:restriction base=\"xs:string\">\n";
                for (const auto &v : d->values)
                    body << "      <xs:enumeration value=\"" << xmlEscape(v) << "\"/>\n";
                body << "    </xs:restriction>\n  </xs:simpleType>\n";
                break;
            case DeclKind::Simple:
                body << "  <xs:simpleType name=\"" << xmlEscape(d->name) << "\">\n    <xs:restriction base=\"xs:"
                     << schemaTypeName(d->simpleKind) << "\"/>\n  </xs:simpleType>\n";
                break;
            }
        }
        // Variants recorded by the operations below come too late for this loop and show up in the
        // next rendering of this namespace.
        for (const auto &v : m_variants[uri]) {
            body << "  <xs:complexType name=\"" << xmlEscape(v.array->name + "_" + cppIdentifier(v.itemName))
                 << "\">\n    <xs:sequence>\n      <xs:element name=\"" << xmlEscape(v.itemName) << "\" type=\""
                 << itemType(s, v.array) << "\" minOccurs=\"0\" maxOccurs=\"unbounded\" nillable=\"true\"/>\n"
                 << "    </xs:sequence>\n  </xs:complexType>\n";
        }
        for (const auto &i : m_unit.interfaces) {
            if (i.style != Style::Document || i.ns != uri)
                continue;
            for (const auto &op : i.ops) {
                const std::string opName = op.external.empty() ? op.name : op.external;
                body << "  <xs:element name=\"" << xmlEscape(opName) << "\">\n    <xs:complexType>\n      <xs:sequence>\n";
                // A parameter that is neither In nor Out passes both this test and the response
                // test below, so it appears in both messages.
                for (const auto &p : op.params)
                    if (p.dir != Dir::Out)
                        body << "        "
                             << element(s, p.name, p.value, p.flags, p.item, p.hasItem, p.hasNs && !p.ns.empty() ? p.ns : i.ns)
                             << "\n";
                body << "      </xs:sequence>\n    </xs:complexType>\n  </xs:element>\n";
                body << "  <xs:element name=\"" << xmlEscape(opName + "Response")
                     << "\">\n    <xs:complexType>\n      <xs:sequence>\n";
                if (op.hasResult) {
                    const Param &r = op.result;
                    // The default name is derived from the operation: for Add the result element
                    // is AddResult inside AddResponse. The Rpc messages use "return" instead.
                    const std::string name = r.name.empty() ? opName + "Result" : r.name;
                    body << "        "
                         << element(s, name, r.value, r.flags | Optional, r.item, r.hasItem, r.hasNs && !r.ns.empty() ? r.ns : i.ns)
                         << "\n";
                }
                for (const auto &p : op.params)
                    if (p.dir != Dir::In)
                        body << "        " << element(s, p.name, p.value, p.flags | Optional, p.item, p.hasItem, i.ns) << "\n";
                body << "      </xs:sequence>\n    </xs:complexType>\n  </xs:element>\n";
            }
        }
        std::ostringstream head;
        head << "<xs:schema xmlns:xs=\"" << xsdNs << "\" targetNamespace=\"" << xmlEscape(uri)
             << "\" elementFormDefault=\"qualified\"";
        for (const auto &[ns, prefix] : s.prefixes)
            head << " xmlns:" << prefix << "=\"" << xmlEscape(ns) << "\"";
        head << ">\n";
        // Each foreign namespace that the body refers to needs an import. The location is left out
        // for a WSDL, where the schemas stand side by side in the types section and do not refer
        // to files.
        for (const auto &[ns, prefix] : s.prefixes) {
            if (ns == uri)
                continue;
            head << "  <xs:import namespace=\"" << xmlEscape(ns) << "\"";
            if (withLocations)
                head << " schemaLocation=\"" << m_files[ns] << ".xsd\"";
            head << "/>\n";
        }
        return head.str() + body.str() + "</xs:schema>\n";
    }

    // Builds the document for one interface. Messages, port type and binding are collected in
    // parallel in one pass over the operations, then joined in the order WSDL expects.
    std::string wsdl(const Interface &i)
    {
        const bool rpc = i.style == Style::Rpc;
        Scope s;
        // Fixed up front because the messages and the binding write tns: literally rather than
        // through qname.
        s.prefixes[i.ns] = "tns";
        std::ostringstream msgs, port, bind;
        for (const auto &op : i.ops) {
            const std::string opName = op.external.empty() ? op.name : op.external;
            std::string action = i.action;
            // The placeholder is 15 characters long with its percent signs. For Add, an action
            // ending in #%operationName% ends in #Add.
            for (size_t p = action.find("%operationName%"); p != std::string::npos; p = action.find("%operationName%"))
                action.replace(p, 15, opName);
            msgs << "  <wsdl:message name=\"" << xmlEscape(opName) << "In\">\n";
            if (rpc) {
                for (const auto &p : op.params)
                    if (p.dir != Dir::Out)
                        msgs << "    <wsdl:part name=\"" << xmlEscape(p.name) << "\" type=\""
                             << valueType(s, p.value, p.item, p.hasItem, i.ns) << "\"/>\n";
            } else {
                // Document style has a single part that points to a global element, so the names
                // here must match those schema() emits: the operation name, and that name with
                // Response added.
                msgs << "    <wsdl:part name=\"parameters\" element=\"tns:" << xmlEscape(opName) << "\"/>\n";
            }
            msgs << "  </wsdl:message>\n  <wsdl:message name=\"" << xmlEscape(opName) << "Out\">\n";
            if (rpc) {
                if (op.hasResult)
                    msgs << "    <wsdl:part name=\"" << xmlEscape(op.result.name.empty() ? "return" : op.result.name)
                         << "\" type=\"" << valueType(s, op.result.value, op.result.item, op.result.hasItem, i.ns) << "\"/>\n";
                for (const auto &p : op.params)
                    if (p.dir != Dir::In)
                        msgs << "    <wsdl:part name=\"" << xmlEscape(p.name) << "\" type=\""
                             << valueType(s, p.value, p.item, p.hasItem, i.ns) << "\"/>\n";
            } else {
                msgs << "    <wsdl:part name=\"parameters\" element=\"tns:" << xmlEscape(opName) << "Response\"/>\n";
            }
            msgs << "  </wsdl:message>\n";
            port << "    <wsdl:operation name=\"" << xmlEscape(opName) << "\">\n      <wsdl:input message=\"tns:"
                 << xmlEscape(opName) << "In\"/>\n      <wsdl:output message=\"tns:" << xmlEscape(opName)
                 << "Out\"/>\n    </wsdl:operation>\n";
            // Encoded Rpc bodies have no schema element to supply the namespace of the call, so
            // the body states it. A literal body takes it from the element.
            const std::string body = rpc ? "<soap:body use=\"encoded\" namespace=\"" + xmlEscape(i.ns)
                                               + "\" encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"/>"
                                         : "<soap:body use=\"literal\"/>";
            bind << "    <wsdl:operation name=\"" << xmlEscape(opName) << "\">\n      <soap:operation soapAction=\""
                 << xmlEscape(action) << "\" style=\"" << (rpc ? "rpc" : "document") << "\"/>\n      <wsdl:input>" << body
                 << "</wsdl:input>\n      <wsdl:output>" << body << "</wsdl:output>\n    </wsdl:operation>\n";
        }
        std::ostringstream w;
        w << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\""
          << " xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" xmlns:xs=\"" << xsdNs << "\"";
        for (const auto &[ns, prefix] : s.prefixes)
            w << " xmlns:" << prefix << "=\"" << xmlEscape(ns) << "\"";
        w << " targetNamespace=\"" << xmlEscape(i.ns) << "\" name=\"" << xmlEscape(i.name) << "\">\n  <wsdl:types>\n";
        // Embedding comes after the loop over the operations so that variants recorded by Rpc
        // parts are included. The stored texts cannot be reused here, as their imports carry file
        // locations.
        for (const auto &ns : m_order) {
            std::string schemaText = schema(ns, false);
            std::istringstream lines(schemaText);
            std::string line;
            while (std::getline(lines, line))
                w << "    " << line << "\n";
        }
        w << "  </wsdl:types>\n" << msgs.str() << "  <wsdl:portType name=\"" << xmlEscape(i.name) << "\">\n" << port.str()
          << "  </wsdl:portType>\n  <wsdl:binding name=\"" << xmlEscape(i.name) << "Binding\" type=\"tns:" << xmlEscape(i.name)
          << "\">\n    <soap:binding transport=\"http://schemas.xmlsoap.org/soap/http\" style=\"" << (rpc ? "rpc" : "document")
          << "\"/>\n" << bind.str() << "  </wsdl:binding>\n  <wsdl:service name=\"" << xmlEscape(i.name)
          << "Service\">\n    <wsdl:port name=\"" << xmlEscape(i.name) << "Port\" binding=\"tns:" << xmlEscape(i.name)
          << "Binding\">\n      <soap:address location=\"http://127.0.0.1/\"/>\n    </wsdl:port>\n  </wsdl:service>\n"
          << "</wsdl:definitions>\n";
        return w.str();
    }

    const Unit &m_unit;
    Output &m_out;
    // Namespace URIs in order of registration. This fixes the order of the schemas in a WSDL and
    // the numbers in generated file names.
    std::vector<std::string> m_order;
    // Maps a namespace URI to its file name without directory or extension. It also serves as the
    // record of which URIs are registered.
    std::map<std::string, std::string> m_files;
    std::map<std::string, std::string> m_rendered;
    // Variants by the namespace that must define them, kept across renderings so that a later one
    // can emit what an earlier one found.
    std::map<std::string, std::set<Variant>> m_variants;
};

} // namespace

void writeSchemas(const Model &model, Output &out)
{
    // A fresh object per unit keeps namespaces, file numbers and variants from carrying over into
    // the next unit.
    for (const auto &u : model.units)
        UnitSchemas(*u, out).run();
}

} // namespace soapgen
