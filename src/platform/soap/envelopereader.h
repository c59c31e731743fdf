#pragma once

#include "typeinfo.h"
#include "xmlelement.h"

#include <QByteArray>

namespace platform::soap {

/// Reads SOAP 1.1 responses into the descriptors' storage.
///
/// - The envelope must be SOAP 1.1's: no interface asks for SOAP 1.2, so an
///   envelope in any other namespace throws SoapError naming that namespace,
///   never a result. A SOAP 1.2 Fault is still thrown as SoapFault, with its
///   Code value (and Subcode values, joined by " / ") as the code, its first
///   Reason text as the text, Node as the actor and Detail as the detail.
/// - A Fault in the body is thrown as SoapFault.
/// - The result is read from the first element of the body: its child named by
///   the registered return name (any case); else, where there is no return
///   name or no such child, its only element child, or among several the child
///   named "Result" or "Return" (any case). When none is found, an object or
///   anyType result stays empty and any other result throws SoapError
///   "SOAP Response Packet: element matching function return not found,
///   received \"<the response element>\"". var and out parameters are read
///   from the children named after them.
/// - Fields are matched by local name; the namespace of a response element is
///   not checked, and their order does not matter. Elements that match no
///   field are skipped with their content, so a service that adds elements to
///   its answers does not break the client. A field present in the answer is
///   stored through its write access, which sets its specified marker (also
///   when it is nil: the value then stays empty).
/// - Objects are created as the declared class, or as the registered type
///   class that xsi:type names when it derives from the declared one.
/// - rpc answers may refer to shared values with href="#id"; they are followed.
///   A reference that leads back into the value being read (a cycle) throws
///   SoapError "Element <name> refers to a value that contains it".
/// - A value that does not parse as its kind (a bad number, an enumeration
///   value that is not in the list) throws SoapError naming the element.
class EnvelopeReader
{
public:
    /// Parses `response` for `operation` and fills `out` (the operation's result block).
    void response(const OperationInfo &operation, const QByteArray &response, void *out) const;

    /// Reads one element into the field `f` of `owner` (used by the above; public for tests).
    static void readField(const FieldInfo &f, void *owner, const XmlElement &element,
                          const QHash<QString, const XmlElement *> &ids);
};

} // namespace platform::soap
