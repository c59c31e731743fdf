#pragma once

#include "typeinfo.h"


#include <QByteArray>
#include <QString>

namespace platform::soap {

/// Options of the message writer.
struct WriteOptions {
    /// Leave out elements that would be written empty with xsi:nil="true"
    /// (member objects, anyType values and XML documents that hold nothing).
    bool omitEmptyElements = false;
};

/// Builds SOAP 1.1 request envelopes from the descriptors.
///
/// Document style: the body holds the operation element in the interface's
/// namespace; its children are the parameters in order, in the interface's
/// namespace (unqualified: none; ref: the parameter's registered namespace).
/// The fields of a data object stand in the namespace of the class that
/// declares them, so inherited fields keep their base type's namespace. Items
/// of an array parameter stand in its registered namespace (else the
/// parameter's), items of an array field in the array type's namespace.
///
/// Rpc style (SOAP 1.1 section 5): the operation element carries the
/// encodingStyle attribute; parameters and fields are unqualified and carry
/// xsi:type; arrays are SOAP-ENC:Array with arrayType.
///
/// Occurrence: an optional element is written only when its marker is set; a
/// member object, anyType or document that holds nothing is an empty element
/// with xsi:nil="true" (left out under omitEmptyElements); an unbounded array
/// repeats the field's element per item, any other array is one wrapper named
/// after the field holding one element per item, named by the registered item
/// name, else the array type's item name.
///
/// Refusals (SoapError): "Remotable Type %s not registered" for a value whose
/// type is not in the TypeRegistry; "Must enable multiref output for objects
/// when serializing a graph of objects - (%s)" when one object occurs twice; an
/// interface that was never registered.
class EnvelopeWriter
{
public:
    explicit EnvelopeWriter(WriteOptions options = {});

    /// The request of `operation` of `iface`; `in` is the operation's argument block.
    QByteArray request(const InterfaceInfo &iface, const OperationInfo &operation, const void *in) const;

    /// One data object as a document-style element `name` in `ns` (no envelope),
    /// by the same rules; for logging and tests.
    QByteArray element(const Remotable &object, const QString &ns, const QString &name) const;

private:
    WriteOptions m_options;
};

} // namespace platform::soap
