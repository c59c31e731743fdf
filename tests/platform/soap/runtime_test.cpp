// The runtime with a data class written by hand, as the generator would:
// refusals for what was never registered.

#include "platform/soap/envelopewriter.h"
#include "platform/soap/invokableregistry.h"
#include "platform/soap/remotable.h"
#include "platform/soap/soaperror.h"
#include "platform/soap/typeregistry.h"

#include <gtest/gtest.h>

using namespace platform::soap;

namespace {

// Declared ahead because typeInfo() returns it, while its definition needs the field table, which
// in turn needs the complete Gadget.
extern const TypeInfo gadgetType;

class Gadget : public Remotable
{
public:
    const TypeInfo &typeInfo() const override { return gadgetType; }
    QString m_name;
    // Tells whether the optional name is present; it is set together with the name below.
    bool m_name_Specified = false;
};

constexpr FieldInfo gadgetFields[] = {
    {.name = "name", .kind = Kind::Text, .flags = Optional, .access = access<&Gadget::m_name, &Gadget::m_name_Specified>()},
};
const TypeInfo gadgetType = {.category = TypeCategory::Class, .ns = "urn:gadgets", .name = "Gadget", .cppName = "Gadget",
                             .fields = gadgetFields, .fieldCount = 1,
                             .create = []() -> Remotable * { return new Gadget; }};

// Has one member per entry in params; request() gets a pointer to this struct, and the gadget is
// reached through the access entry.
struct In {
    const Gadget *gadget = nullptr;
};
constexpr FieldInfo params[] = {
    {.name = "gadget", .kind = Kind::Object, .type = &gadgetType, .access = access<&In::gadget>()},
};
const OperationInfo operations[] = {{.name = "Put", .params = params, .paramCount = 1}};
const InterfaceInfo registered = {.name = "IGadgets", .ns = "urn:gadgets:svc", .operations = operations, .operationCount = 1};
// Shares its operation table with the registered interface, so the two differ in name, namespace
// and registration.
const InterfaceInfo unregistered = {.name = "INever", .ns = "urn:never", .operations = operations, .operationCount = 1};

TEST(SoapRuntime, values_of_unregistered_types_and_unregistered_interfaces_are_refused)
{
    // The interface is registered and Gadget is not, so the first refusal must be about the type.
    InvokableRegistry::instance().registerInterface(registered, "urn:gadgets:svc", "utf-8");
    InvokableRegistry::instance().registerInvokeOptions(registered, true);
    Gadget gadget;
    In in{&gadget};
    try {
        EnvelopeWriter().request(registered, operations[0], &in);
        FAIL() << "unregistered type written";
    } catch (const SoapError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Remotable Type Gadget not registered"));
    }
    EXPECT_THROW(EnvelopeWriter().request(unregistered, operations[0], &in), SoapError);

    // The registry is reached through instance() and outlasts this call, so registering has to
    // follow the refusal checks. The same gadget is then written without an exception.
    TypeRegistry::instance().registerClass(gadgetType);
    gadget.m_name = QStringLiteral("g");
    gadget.m_name_Specified = true;
    const QByteArray xml = EnvelopeWriter().request(registered, operations[0], &in);
    // Looks for the text between tags, whatever element name or prefix surrounds it.
    EXPECT_TRUE(xml.contains(">g</")) << xml.toStdString();
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << xml.left(60).toStdString();
}

} // namespace
