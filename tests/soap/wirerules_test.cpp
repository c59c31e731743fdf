// The wire rules of the generated clients: occurrence, nil, arrays, namespaces,
// SOAP actions, result lookup, registration and ownership.

#include "xmltree.h"

#include "platform/soap/envelopereader.h"
#include "platform/soap/envelopewriter.h"
#include "platform/soap/invokableregistry.h"
#include "platform/soap/soaperror.h"
#include "platform/soap/typeregistry.h"

#include "soap/Fleet.h"
#include "soap/Freight.h"
#include "soap/RiskModelo.h"
#include "soap/RiskModeloRetorno.h"
#include "soap/RiskRetorno.h"
#include "soap/USDM.h"
#include "soap/unit_ApisulLog.h"
#include "soap/unit_InvoiceCareServices1.h"
#include "soap/unit_U_AverbacaoSeguroATM.h"
#include "soap/unit_WSIntegracaoRavex.h"
#include "soap/unit_WSIntegracaoSafeTrace.h"
#include "soap/unit_WS_MDE.h"
#include "soap/unit_WS_PamCard.h"
#include "soap/units.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

using namespace platform::soap;
using soap::testing::at;
using soap::testing::childNames;
using soap::testing::operationElement;

// Live heap blocks of the process, to see a destroyed tree give back all it took.
static std::atomic<long> g_liveBlocks{0};
// Replaces the global operator new for the whole test program. The standard array forms forward to
// it and to the delete below, so they are counted too. The counter is atomic because threads
// started by a library may allocate at the same time.
void *operator new(std::size_t size)
{
    ++g_liveBlocks;
    // A request for zero bytes must still yield a pointer, and malloc(0) may return null, which
    // would look like exhausted memory; hence the one byte.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Deleting null is allowed and common, so it must not lower the count.
void operator delete(void *p) noexcept
{
    if (p) {
        --g_liveBlocks;
        std::free(p);
    }
}
// Compilers may call the sized form instead. It forwards to the plain one, so that a block is
// counted down once whichever form is chosen.
void operator delete(void *p, std::size_t) noexcept
{
    operator delete(p);
}

namespace {

const QString fleetNs = QStringLiteral("http://fleet.example.com/sivirafull/Service.asmx");
const QString modeloNs = QStringLiteral("http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo");
// The next two namespaces belong to a result type and to its base type. They differ, which is what
// lets the test of inherited fields tell them apart.
const QString retornoNs = QStringLiteral("http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Retorno");
const QString modeloRetornoNs = QStringLiteral("http://schemas.datacontract.org/2004/07/ApisulLog.Modelo.Retorno");
const QString tns = QStringLiteral("http://tempuri.org/");

// Finds an operation by its exact name. The reference points into the table of the interface, and
// Args::write relies on that address. An unknown name throws, so a misspelled test fails with that
// name instead of reading past the table.
const OperationInfo &operation(const InterfaceInfo &iface, const char *name)
{
    for (std::size_t i = 0; i < iface.operationCount; ++i)
        if (std::strcmp(iface.operations[i].name, name) == 0)
            return iface.operations[i];
    throw std::logic_error(name);
}

// The same lookup among the input-side parameters of one operation; outputs are reached through
// op.outputs instead.
const FieldInfo &param(const OperationInfo &op, const char *name)
{
    for (std::size_t i = 0; i < op.paramCount; ++i)
        if (std::strcmp(op.params[i].name, name) == 0)
            return op.params[i];
    throw std::logic_error(name);
}

/// An argument block of `op`, released on scope exit.
struct Args {
    // The block only points to the objects bound to it. Tests therefore declare those objects
    // before the Args, so that the block is destroyed first.
    explicit Args(const OperationInfo &op) : op(op), in(op.createIn()) {}
    ~Args() { op.destroyIn(in); }
    // Called again for an array parameter, it adds another item instead of replacing the first.
    void bind(const char *name, const void *object) { param(op, name).access.bind(in, object); }
    // T must be the storage type of the parameter, such as qint32 or QString, because the cast is
    // unchecked.
    template <class T> T &value(const char *name) { return *static_cast<T *>(param(op, name).access.storage(in)); }
    QByteArray write(WriteOptions options = {}) const
    {
        const InterfaceInfo *iface = nullptr;
        // The writer needs the interface as well as the operation. It is found by address: op lies
        // between the first and last entry of the operation table that it came from. An operation
        // of an interface outside this list leaves iface null, so a test of another interface has
        // to call EnvelopeWriter itself, as the AS_GetRecords test does.
        for (const auto *i : {&soap::ApisulLog::ISMP::info(), &soap::WS_PamCard::WSTransacional::info(),
                              &soap::WSIntegracaoRavex::SiviraFullWebServiceSoap::info(),
                              &soap::U_AverbacaoSeguroATM::ATMWebSvrPortType::info()})
            if (&op >= i->operations && &op < i->operations + i->operationCount)
                iface = i;
        return EnvelopeWriter(options).request(*iface, op, in);
    }
    const OperationInfo &op;
    void *in;
};

// Registers the units used below once for the suite, so that the names, namespaces and SOAP
// actions that the tests compare are known before the first test runs.
class SoapWire : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        soap::ApisulLog::initialize();
        soap::WS_PamCard::initialize();
        soap::WSIntegracaoRavex::initialize();
        soap::U_AverbacaoSeguroATM::initialize();
        soap::InvoiceCareServices1::initialize();
        soap::WSIntegracaoSafeTrace::initialize();
        soap::WS_MDE::initialize();
    }
};

// --- occurrence -------------------------------------------------------------

struct OptionalCase {
    const char *name;
    // Calls one setter on a fresh object, so one element is expected in the result.
    std::function<void(soap::RiskModelo::SMPPontoModeloIntegracao &)> write;
    const char *element;
    const char *text;   // expected text, or nullptr for nil
};

// Each case writes a value equal to the default of the field. What decides about the element is
// therefore the write itself and not the value: the same type without a write must give an item
// without children.
TEST_F(SoapWire, optional_field_is_written_only_after_a_write_whatever_the_value)
{
    const OptionalCase cases[] = {
        {"empty text", [](auto &p) { p.setApelido(QString()); }, "Apelido", ""},
        {"zero", [](auto &p) { p.setRaio(0); }, "Raio", "0"},
        {"zero byte", [](auto &p) { p.setIdTipoPontoSMP(0); }, "IdTipoPontoSMP", "0"},
        {"no object", [](auto &p) { p.setJanelaFinal(nullptr); }, "JanelaFinal", nullptr},
        {"empty array", [](auto &p) { p.setCoordenadas({}); }, "Coordenadas", ""},
    };
    const auto &op = operation(soap::ApisulLog::ISMP::info(), "InserePontoSMP");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        soap::RiskModelo::SMPPontoModeloIntegracao untouched, written;
        c.write(written);
        {
            Args args(op);
            args.bind("listPontoSMP", &untouched);
            // The parsed tree needs a name of its own because at() returns a pointer into it;
            // parsing inside the call to at() would leave the pointer dangling.
            const auto itemRoot = operationElement(args.write());
            const auto item = at(itemRoot, QStringLiteral("listPontoSMP/SMPPontoModeloIntegracao"));
            ASSERT_TRUE(item);
            EXPECT_TRUE(item->children.empty()) << childNames(*item).join(',').toStdString();
        }
        Args args(op);
        args.bind("listPontoSMP", &written);
        const auto itemRoot = operationElement(args.write());
        const auto item = at(itemRoot, QStringLiteral("listPontoSMP/SMPPontoModeloIntegracao"));
        ASSERT_TRUE(item);
        // Comparing the whole list also proves that writing one field does not set the marker of
        // another.
        ASSERT_EQ(childNames(*item), QStringList{QString::fromLatin1(c.element)});
        const auto &e = item->children.front();
        EXPECT_EQ(e.ns, modeloNs);
        EXPECT_EQ(e.nil, c.text == nullptr);
        if (c.text) {
            EXPECT_EQ(e.text, QString::fromUtf8(c.text));
        }
    }
}

// A required field is written even if it was never set. Dates and decimals are objects, so without
// one they are nil, while integers and booleans always have a value and appear as 0 and false.
TEST_F(SoapWire, required_member_without_object_is_nil_unless_empty_elements_are_left_out)
{
    const auto &op = operation(soap::WSIntegracaoRavex::SiviraFullWebServiceSoap::info(), "ImportarViagem");
    soap::Fleet::Viagem viagem;
    Args args(op);
    args.bind("Viagem", &viagem);
    args.value<QString>("Login") = QStringLiteral("user");

    const auto plainRoot = operationElement(args.write());

    const auto plain = at(plainRoot, QStringLiteral("Viagem"));
    ASSERT_TRUE(plain);
    // The required fields in descriptor order. Optional ones such as Entregas are absent because
    // nobody wrote them.
    const QStringList expected = {"EstimativaInicio", "EstimativaFim", "IdCliente", "IdEmbarcador", "IdUnidade",
                                  "IdCooperativa", "IdTransportadora", "TemperaturaMinima", "TemperaturaMaxima", "Peso",
                                  "Valor", "Cubagem", "ViagemPrioritaria", "QtdCaixas", "PossuiOrdemEspecial",
                                  "InicioCarregamento", "FimCarregamento", "InicioPreFrio"};
    EXPECT_EQ(childNames(*plain), expected);
    EXPECT_TRUE(at(*plain, QStringLiteral("Peso"))->nil);
    EXPECT_TRUE(at(*plain, QStringLiteral("EstimativaInicio"))->nil);
    EXPECT_FALSE(at(*plain, QStringLiteral("IdCliente"))->nil);
    EXPECT_EQ(at(*plain, QStringLiteral("IdCliente"))->text, QStringLiteral("0"));
    EXPECT_EQ(at(*plain, QStringLiteral("PossuiOrdemEspecial"))->text, QStringLiteral("false"));

    // With the option set, the eight nil dates and decimals drop out of the eighteen names and ten
    // remain. Zeros and false stay, since they are values and not empty elements.
    const auto omittedRoot = operationElement(args.write(WriteOptions{.omitEmptyElements = true}));

    const auto omitted = at(omittedRoot, QStringLiteral("Viagem"));
    ASSERT_TRUE(omitted);
    EXPECT_EQ(childNames(*omitted), (QStringList{"IdCliente", "IdEmbarcador", "IdUnidade", "IdCooperativa",
                                                 "IdTransportadora", "TemperaturaMinima", "TemperaturaMaxima",
                                                 "ViagemPrioritaria", "QtdCaixas", "PossuiOrdemEspecial"}));
}

// --- arrays -----------------------------------------------------------------

TEST_F(SoapWire, unbounded_array_repeats_the_field_without_wrapper_and_without_namespace)
{
    // Here the items follow each other directly below arg0 under the field name, without an
    // element around them, and all of them are unqualified although the operation element has a
    // namespace.
    const auto &op = operation(soap::WS_PamCard::WSTransacional::info(), "execute");
    soap::Freight::requestTO request;
    std::vector<std::unique_ptr<soap::Freight::fieldTO>> pairs;
    for (const char *k : {"a", "b", "c"}) {
        auto f = std::make_unique<soap::Freight::fieldTO>();
        f->setKey(QString::fromLatin1(k));
        f->setValue(QString::fromLatin1(k).toUpper());
        pairs.push_back(std::move(f));
    }
    request.setFields(std::move(pairs));
    Args args(op);
    args.bind("arg0", &request);
    const auto root = operationElement(args.write());
    EXPECT_EQ(root.ns, QStringLiteral("http://freight.example.com"));
    const auto *arg0 = at(root, QStringLiteral("arg0"));
    ASSERT_TRUE(arg0);
    EXPECT_TRUE(arg0->ns.isEmpty());
    EXPECT_EQ(childNames(*arg0), (QStringList{"fields", "fields", "fields"})); // context never written: absent
    for (const auto &f : arg0->children) {
        EXPECT_TRUE(f.ns.isEmpty());
        EXPECT_EQ(childNames(f), (QStringList{"key", "value"}));
        for (const auto &kv : f.children)
            EXPECT_TRUE(kv.ns.isEmpty());
    }
    // The third pair and its second child, the value: "c" was put in upper case when the request
    // was built.
    EXPECT_EQ(arg0->children[2].children[1].text, QStringLiteral("C"));

    // An array that was never set leaves no trace at all, because without a wrapper there is no
    // element that could show it as empty.
    soap::Freight::requestTO empty;
    Args none(op);
    none.bind("arg0", &empty);
    const auto noneRoot = operationElement(none.write());
    EXPECT_TRUE(at(noneRoot, QStringLiteral("arg0"))->children.empty());
}

// An array within a data contract is one element named after the field, with one child for each
// item. The test nests two such arrays, vehicles and their trackers, to show that the rule holds
// at each level.
TEST_F(SoapWire, other_arrays_have_a_wrapper_with_the_registered_item_names)
{
    const auto &op = operation(soap::ApisulLog::ISMP::info(), "InsereSMP");
    soap::RiskModelo::SMPModeloIntegracao smp;
    auto vehicle = std::make_unique<soap::RiskModelo::VeiculoModeloIntegracao>();
    std::vector<std::unique_ptr<soap::RiskModelo::RastreadorModeloIntegracao>> trackers;
    // The first tracker stays untouched and must still be written as an empty item; dropping it
    // would change the number and position of the items.
    trackers.push_back(std::make_unique<soap::RiskModelo::RastreadorModeloIntegracao>());
    trackers.push_back(std::make_unique<soap::RiskModelo::RastreadorModeloIntegracao>());
    trackers[1]->setNumero(QStringLiteral("T2"));
    vehicle->setRastreadores(std::move(trackers));
    std::vector<std::unique_ptr<soap::RiskModelo::VeiculoModeloIntegracao>> vehicles;
    vehicles.push_back(std::move(vehicle));
    smp.setVeiculos(std::move(vehicles));
    // Set after the vehicles on purpose: the list compared below has AnoSMP first, so the order on
    // the wire comes from the descriptor and not from the order of the calls.
    smp.setAnoSMP(2024);

    Args args(op);
    args.value<qint32>("token") = 7;
    args.bind("smp", &smp);
    const auto root = operationElement(args.write());
    EXPECT_EQ(root.ns, tns);
    EXPECT_EQ(childNames(root), (QStringList{"token", "smp"}));
    // The parameters stand in the namespace of the service, and the members of the object below
    // them in the namespace of its data contract.
    EXPECT_EQ(root.children[0].ns, tns);
    EXPECT_EQ(root.children[1].ns, tns);
    const auto *smpElement = at(root, QStringLiteral("smp"));
    EXPECT_EQ(childNames(*smpElement), (QStringList{"AnoSMP", "Veiculos"}));
    EXPECT_EQ(smpElement->children[0].ns, modeloNs);
    const auto *veiculos = at(*smpElement, QStringLiteral("Veiculos"));
    ASSERT_EQ(childNames(*veiculos), QStringList{"VeiculoModeloIntegracao"});
    const auto *rastreadores = at(*veiculos, QStringLiteral("VeiculoModeloIntegracao/Rastreadores"));
    ASSERT_TRUE(rastreadores);
    EXPECT_EQ(childNames(*rastreadores), (QStringList{"RastreadorModeloIntegracao", "RastreadorModeloIntegracao"}));
    EXPECT_EQ(rastreadores->children[1].ns, modeloNs);
    // The number must be found in the second item, which shows that the items keep their order.
    EXPECT_EQ(at(rastreadores->children[1], QStringLiteral("Numero"))->text, QStringLiteral("T2"));
}

// Also checks that nothing else is added to the operation element, as an exact list of children is
// compared.
TEST_F(SoapWire, operation_without_object_parameters_sends_only_its_plain_elements)
{
    const auto &op = operation(soap::ApisulLog::ISMP::info(), "BuscaListaSMP");
    Args args(op);
    args.value<qint32>("token") = 0; // a zero int32 is still written: it has no optional flag
    const auto root = operationElement(args.write());
    EXPECT_EQ(root.name, QStringLiteral("BuscaListaSMP"));
    ASSERT_EQ(childNames(root), QStringList{"token"});
    EXPECT_EQ(root.children[0].text, QStringLiteral("0"));
}

// The parameter element belongs to the service namespace, its items to the contract namespace, and
// the item name is that of the type.
TEST_F(SoapWire, array_parameter_items_take_the_registered_namespace_and_item_name)
{
    const auto &op = operation(soap::ApisulLog::ISMP::info(), "InserePontoSMP");
    soap::RiskModelo::SMPPontoModeloIntegracao a, b;
    Args args(op);
    args.bind("listPontoSMP", &a);
    args.bind("listPontoSMP", &b);
    // Larger than 2147483647, so the value would be damaged if it went through 32 bits anywhere on
    // its way.
    args.value<qint64>("idSMP") = 9000000000LL;
    const auto root = operationElement(args.write());
    // token was never set and is written all the same, in the place that the operation gives it.
    EXPECT_EQ(childNames(root), (QStringList{"token", "listPontoSMP", "idSMP"}));
    EXPECT_EQ(root.children[1].ns, tns);
    EXPECT_EQ(root.children[2].ns, tns);
    EXPECT_EQ(root.children[2].text, QStringLiteral("9000000000"));
    for (const auto &item : root.children[1].children) {
        EXPECT_EQ(item.name, QStringLiteral("SMPPontoModeloIntegracao"));
        EXPECT_EQ(item.ns, modeloNs);
    }
    EXPECT_EQ(root.children[1].children.size(), 2u);
}

// Without multiref output, a shared object would have to be written twice and would arrive as two.
// The writer refuses this, whereas two distinct objects with equal contents, as in the test
// before, are accepted.
TEST_F(SoapWire, one_object_twice_in_a_message_is_refused)
{
    const auto &op = operation(soap::ApisulLog::ISMP::info(), "InserePontoSMP");
    soap::RiskModelo::SMPPontoModeloIntegracao same;
    Args args(op);
    args.bind("listPontoSMP", &same);
    // The address counts here, not the contents: the very same object is bound a second time.
    args.bind("listPontoSMP", &same);
    try {
        args.write();
        FAIL() << "a graph was written";
    } catch (const SoapError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Must enable multiref output for objects when serializing a graph of objects - "
                                              "(SMPPontoModeloIntegracao)"));
    }
}

// --- namespace declarations -------------------------------------------------------

// Every namespace of an envelope is bound to one prefix, once, on the
// envelope; no default namespace is declared (it would pull unqualified and
// rpc elements into it), and every xsi:type value names a bound prefix.
void expectNamespacesBoundOnceOnTheEnvelope(const QByteArray &xml)
{
    // A streaming reader is used because it reports the declarations found on each element, which
    // this check is about.
    QXmlStreamReader r(xml);
    QHash<QString, QString> bound; // prefix -> namespace
    QSet<QString> uris;
    int elements = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        ++elements;
        const auto declarations = r.namespaceDeclarations();
        // The first start element is the envelope. All declarations are collected there, and from
        // the second element on any declaration is an error.
        if (elements == 1) {
            for (const auto &d : declarations) {
                EXPECT_FALSE(d.prefix().isEmpty()) << "default namespace " << d.namespaceUri().toString().toStdString();
                // Catches two prefixes for one namespace, which would be legal XML but breaks the
                // rule checked here.
                EXPECT_FALSE(uris.contains(d.namespaceUri().toString()))
                    << "bound twice: " << d.namespaceUri().toString().toStdString();
                uris.insert(d.namespaceUri().toString());
                bound.insert(d.prefix().toString(), d.namespaceUri().toString());
            }
        } else {
            // The text after << is evaluated only if the check fails, and then the list is not
            // empty, so first() has an element to return.
            EXPECT_TRUE(declarations.isEmpty()) << r.name().toString().toStdString() << " declares "
                                                << declarations.first().namespaceUri().toString().toStdString();
        }
        const QStringView type = r.attributes().value(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"),
                                                      QStringLiteral("type"));
        if (!type.isEmpty()) {
            // For "xsd:string" the prefix is "xsd". It must have been seen on the envelope, as no
            // later element may declare one.
            const QString prefix = type.left(type.indexOf(u':')).toString();
            EXPECT_TRUE(bound.contains(prefix)) << "xsi:type " << type.toString().toStdString();
        }
    }
    // atEnd() also becomes true after a syntax error, so the loop can end early; without this
    // check, broken XML would pass with the part read so far.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    // The envelope, the body, the operation and at least one parameter make four. Fewer would mean
    // that the checks above had next to nothing to look at.
    EXPECT_GT(elements, 3);
}

// Runs the check over four shapes of request: repeated items, nested objects, unqualified elements
// and rpc parameters.
TEST_F(SoapWire, each_namespace_is_bound_once_per_envelope)
{
    // Siblings and nested objects in the same data-contract namespace.
    {
        const auto &op = operation(soap::ApisulLog::ISMP::info(), "InserePontoSMP");
        soap::RiskModelo::SMPPontoModeloIntegracao a, b, c;
        Args args(op);
        args.bind("listPontoSMP", &a);
        args.bind("listPontoSMP", &b);
        // Three items of one type in a row, since a writer that declared the namespace on each
        // item would show it from the first item on.
        args.bind("listPontoSMP", &c);
        SCOPED_TRACE("InserePontoSMP");
        expectNamespacesBoundOnceOnTheEnvelope(args.write());
    }
    {
        const auto &op = operation(soap::ApisulLog::ISMP::info(), "InsereSMP");
        soap::RiskModelo::SMPModeloIntegracao smp;
        std::vector<std::unique_ptr<soap::RiskModelo::VeiculoModeloIntegracao>> vehicles;
        // Two vehicles with a tracker each put the contract namespace on several branches and
        // levels of the tree.
        for (int i = 0; i < 2; ++i) {
            auto vehicle = std::make_unique<soap::RiskModelo::VeiculoModeloIntegracao>();
            std::vector<std::unique_ptr<soap::RiskModelo::RastreadorModeloIntegracao>> trackers;
            trackers.push_back(std::make_unique<soap::RiskModelo::RastreadorModeloIntegracao>());
            vehicle->setRastreadores(std::move(trackers));
            vehicles.push_back(std::move(vehicle));
        }
        smp.setVeiculos(std::move(vehicles));
        Args args(op);
        args.bind("smp", &smp);
        SCOPED_TRACE("InsereSMP");
        const QByteArray xml = args.write();
        expectNamespacesBoundOnceOnTheEnvelope(xml);
        // The elements keep their namespaces.
        const auto root = operationElement(xml);
        // The prefixes are declared elsewhere now, so this confirms that the elements still
        // resolve to the namespace they had.
        EXPECT_EQ(root.ns, tns);
        EXPECT_EQ(at(root, QStringLiteral("smp"))->ns, tns);
    }
    // Unqualified elements stay in no namespace.
    {
        const auto &op = operation(soap::WS_PamCard::WSTransacional::info(), "execute");
        soap::Freight::requestTO request;
        request.setContext(QStringLiteral("ctx"));
        std::vector<std::unique_ptr<soap::Freight::fieldTO>> fields;
        for (int i = 0; i < 2; ++i) {
            fields.push_back(std::make_unique<soap::Freight::fieldTO>());
            // The value is never set, so a pair may hold just its key; the check is about
            // namespaces and not about complete data.
            fields.back()->setKey(QStringLiteral("k%1").arg(i));
        }
        request.setFields(std::move(fields));
        Args args(op);
        args.bind("arg0", &request);
        SCOPED_TRACE("execute");
        const QByteArray xml = args.write();
        expectNamespacesBoundOnceOnTheEnvelope(xml);
        const auto root = operationElement(xml);
        const auto *arg0 = at(root, QStringLiteral("arg0"));
        ASSERT_TRUE(arg0);
        EXPECT_TRUE(arg0->ns.isEmpty());
        for (const auto &child : arg0->children)
            EXPECT_TRUE(child.ns.isEmpty()) << child.name.toStdString();
    }
    // Rpc: unqualified parameters, each with an xsi:type that resolves.
    {
        const auto &op = operation(soap::U_AverbacaoSeguroATM::ATMWebSvrPortType::info(), "averbaNFe");
        Args args(op);
        // Two parameters are set and the rest keep the contents that createIn gave them; all of
        // them are subject to the check.
        args.value<QString>("usuario") = QStringLiteral("u");
        args.value<QString>("xmlNFe") = QStringLiteral("<NFe/>");
        SCOPED_TRACE("averbaNFe");
        const QByteArray xml = args.write();
        expectNamespacesBoundOnceOnTheEnvelope(xml);
        const auto root = operationElement(xml);
        for (const auto &child : root.children)
            EXPECT_TRUE(child.ns.isEmpty()) << child.name.toStdString();
    }
}

// --- namespaces of inherited fields ---------------------------------------------

TEST_F(SoapWire, inherited_fields_stand_in_the_namespace_of_their_base_type)
{
    // The result type adds NumeroSMP to fields that it inherits. Base fields must come first and
    // in the namespace of the base type, since a contract serializer that meets them in another
    // place or namespace does not find them.
    soap::RiskRetorno::RetornoInsereSMP result;
    result.setNumeroSMP(12);
    result.setTransacaoOk(true);
    std::vector<std::unique_ptr<soap::RiskModeloRetorno::RetornoMensagem>> errors;
    errors.push_back(std::make_unique<soap::RiskModeloRetorno::RetornoMensagem>());
    result.setMensagensErro(std::move(errors));
    result.setMensagensSucesso({});
    // Writes the object as a single element without an envelope, so the test can parse it
    // directly.
    const auto e = XmlElement::parse(EnvelopeWriter().element(result, tns, QStringLiteral("InsereSMPResult")));
    EXPECT_EQ(childNames(e), (QStringList{"MensagensErro", "TransacaoOk", "MensagensSucesso", "NumeroSMP"}));
    EXPECT_EQ(e.children[0].ns, modeloRetornoNs);
    // at(0) throws if the item is missing, so a wrong result ends in a clear failure and not in
    // undefined behaviour.
    EXPECT_EQ(e.children[0].children.at(0).ns, modeloRetornoNs);
    EXPECT_EQ(e.children[1].ns, modeloRetornoNs);
    EXPECT_EQ(e.children[2].ns, modeloRetornoNs);
    // Set first but written last: derived fields follow the fields of the base.
    EXPECT_EQ(e.children[3].ns, retornoNs);
}

// --- SOAP actions ------------------------------------------------------------

TEST_F(SoapWire, soap_action_is_the_template_with_the_operation_name)
{
    // The expected actions show different shapes: the name after "#", the name after a path, and
    // an empty action, where the operation name plays no part.
    struct Case {
        const InterfaceInfo &iface;
        const char *op;
        const char *action;
    } const cases[] = {
        {soap::U_AverbacaoSeguroATM::ATMWebSvrPortType::info(), "averbaNFe", "urn:ATMWebSvr#averbaNFe"},
        {soap::WS_MDE::ISDM::info(), "ConsultaNotasDestinadas", "urn:U_SDM-ISDM#ConsultaNotasDestinadas"},
        {soap::ApisulLog::ISMP::info(), "InsereSMP", "http://tempuri.org/ISMP/InsereSMP"},
        {soap::WSIntegracaoRavex::SiviraFullWebServiceSoap::info(), "Autenticar",
         "http://fleet.example.com/sivirafull/Service.asmx/Autenticar"},
        {soap::InvoiceCareServices1::InvoiceCareServicesSoap::info(), "ObterDadosNFe", "http://tempuri.org/ObterDadosNFe"},
        {soap::WS_PamCard::WSTransacional::info(), "execute", ""},
        {soap::WSIntegracaoSafeTrace::LeitorCarnesWS::info(), "xml", ""},
    };
    // Goes through the registry alone, without writing a request, so a wrong action shows up here
    // before any server sees it.
    for (const auto &c : cases)
        EXPECT_EQ(InvokableRegistry::instance().soapAction(c.iface, c.op), QString::fromLatin1(c.action)) << c.op;
}

// --- result lookup -------------------------------------------------------------

QByteArray envelope(const QByteArray &body)
{
    // Wraps a body in a SOAP 1.1 envelope. The prefixes xsi, xsd and NS2 are declared here because
    // some bodies use them on elements that do not declare them, such as shared values that stand
    // beside the response element.
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
           " xmlns:NS2=\"urn:U_SDM\"><s:Body>" + body + "</s:Body></s:Envelope>";
}

// Counterpart of Args for answers: creates the output block of an operation and destroys it on
// leaving the scope, together with what was read into it.
struct Outputs {
    explicit Outputs(const OperationInfo &op) : op(op), out(op.createOut()) {}
    ~Outputs() { op.destroyOut(out); }
    // May be called more than once on the same block, as the range test does.
    void read(const QByteArray &body) { EnvelopeReader().response(op, envelope(body), out); }
    // The first output is the return value of the function, and var and out parameters are looked
    // up by name. As in Args::value, T must be the exact storage type.
    template <class T> T &result() { return *static_cast<T *>(op.outputs[0].access.storage(out)); }
    const OperationInfo &op;
    void *out;
};

// The reader tries several ways to find the result. Each case is built so that the earlier ways
// cannot succeed, for example by adding siblings where the rule of the only child must not apply.
TEST_F(SoapWire, result_is_found_by_return_name_then_only_child_then_result_or_return)
{
    struct Case {
        const char *how;
        const InterfaceInfo &iface;
        const char *op;
        const char *body;
        const char *expected;
    } const cases[] = {
        {"only child", soap::WSIntegracaoSafeTrace::LeitorCarnesWS::info(), "xml",
         "<m:xmlResponse xmlns:m=\"http://meat.example.com/\"><m:whatever>ok 1</m:whatever></m:xmlResponse>", "ok 1"},
        {"Return among several, any case", soap::InvoiceCareServices1::InvoiceCareServicesSoap::info(), "ObterDadosNFe",
         "<r><a>x</a><RETURN>ok 2</RETURN><b/></r>", "ok 2"},
        {"Result among several", soap::U_AverbacaoSeguroATM::ATMWebSvrPortType::info(), "averbaNFe",
         "<r><a>x</a><result>ok 3</result></r>", "ok 3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        Outputs outputs(operation(c.iface, c.op));
        outputs.read(c.body);
        EXPECT_EQ(outputs.result<QString>(), QString::fromUtf8(c.expected));
    }

    // by the registered return name, without regard to case, among siblings
    Outputs insere(operation(soap::ApisulLog::ISMP::info(), "InsereSMP"));
    // The element is spelled with other capitals than the registered name and has a sibling, so
    // neither an exact comparison nor the rule of the only child would find it.
    insere.read("<InsereSMPResponse xmlns=\"http://tempuri.org/\"><Other/><insereSMPresult>"
                "<NumeroSMP xmlns=\"http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Retorno\">5</NumeroSMP>"
                "</insereSMPresult></InsereSMPResponse>");
    // The result is reached as a Remotable first and only then narrowed to its own type; the
    // reader creates the object from the descriptor of the output.
    const auto *r = static_cast<const soap::RiskRetorno::RetornoInsereSMP *>(
        static_cast<const Remotable *>(insere.op.outputs[0].access.object(insere.out)));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->NumeroSMP(), 5);
}

TEST_F(SoapWire, missing_result_fails_with_the_runtime_message_unless_it_is_an_object)
{
    Outputs text(operation(soap::InvoiceCareServices1::InvoiceCareServicesSoap::info(), "ObterDadosNFe"));
    try {
        // Two children, neither named like a result, so none of the rules applies. A text result
        // has no way to say "nothing came", hence the error, which quotes the packet for whoever
        // has to read the log.
        text.read("<r><a>1</a><b>2</b></r>");
        FAIL() << "no error";
    } catch (const SoapError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("SOAP Response Packet: element matching function return not found, "
                                              "received \"<r><a>1</a><b>2</b></r>\""));
    }
    Outputs object(operation(soap::ApisulLog::ISMP::info(), "BuscaListaSMP"));
    // The same situation with an object as result: a null pointer can express that nothing came,
    // so no error is raised.
    EXPECT_NO_THROW(object.read("<BuscaListaSMPResponse xmlns=\"http://tempuri.org/\"><a/><b/></BuscaListaSMPResponse>"));
    EXPECT_EQ(object.op.outputs[0].access.object(object.out), nullptr);
}

// Reads fields from two namespaces, an array and an element that no descriptor knows. The unknown
// one is skipped together with its contents, and reading goes on behind it.
TEST_F(SoapWire, fields_read_from_a_response_set_their_markers)
{
    Outputs outputs(operation(soap::ApisulLog::ISMP::info(), "InsereSMP"));
    outputs.read("<InsereSMPResponse xmlns=\"http://tempuri.org/\"><InsereSMPResult"
                 " xmlns:a=\"http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Retorno\""
                 " xmlns:b=\"http://schemas.datacontract.org/2004/07/ApisulLog.Modelo.Retorno\">"
                 "<b:MensagensErro><b:RetornoMensagem><b:Codigo>3</b:Codigo><b:Mensagem>falha</b:Mensagem></b:RetornoMensagem></b:MensagensErro>"
                 "<b:TransacaoOk>true</b:TransacaoOk><b:Unknown><deep/></b:Unknown><a:NumeroSMP>41</a:NumeroSMP>"
                 "</InsereSMPResult></InsereSMPResponse>");
    const auto *r = static_cast<const soap::RiskRetorno::RetornoInsereSMP *>(
        static_cast<const Remotable *>(outputs.op.outputs[0].access.object(outputs.out)));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->TransacaoOk_Specified());
    EXPECT_TRUE(r->TransacaoOk());
    EXPECT_TRUE(r->MensagensErro_Specified());
    ASSERT_EQ(r->MensagensErro().size(), 1u);
    EXPECT_EQ(r->MensagensErro()[0]->Codigo(), 3);
    EXPECT_EQ(r->MensagensErro()[0]->Mensagem(), QStringLiteral("falha"));
    EXPECT_TRUE(r->NumeroSMP_Specified());
    EXPECT_EQ(r->NumeroSMP(), 41);
    // Fields that did not arrive stay unmarked, so they can be told from fields that arrived with
    // a default value.
    EXPECT_FALSE(r->AnoSMP_Specified());
    EXPECT_FALSE(r->IdSMP_Specified());
    EXPECT_FALSE(r->MensagensAviso_Specified());
    // the response creates the type class, not the element class
    EXPECT_EQ(&r->typeInfo(), &soap::RiskRetorno::typeInfo_RetornoInsereSMP);
}

// 255 is the largest value of an unsigned byte and must be read; 256 would wrap to 0 if it were
// just cast, so it is refused instead.
TEST_F(SoapWire, values_out_of_range_in_a_response_are_refused_with_the_element_name)
{
    Outputs outputs(operation(soap::WS_MDE::ISDM::info(), "XmlArmazenado"));
    outputs.read("<r><return>255</return></r>");
    EXPECT_EQ(outputs.result<quint8>(), 255);
    try {
        outputs.read("<r><return>256</return></r>");
        FAIL() << "256 accepted as a byte";
    } catch (const SoapError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Value \"256\" of element return is not a valid unsignedByte"));
    }
}

TEST_F(SoapWire, a_response_that_refers_into_itself_or_nests_without_end_is_refused)
{
    // A document whose shared value contains a reference back to itself
    // describes no tree; following it would never end.
    Outputs cyclic(operation(soap::ApisulLog::ISMP::info(), "BuscaSMP"));
    try {
        // The value d1 has a list whose item refers to d1 again, so resolving the reference leads
        // back into the value being read.
        cyclic.read("<BuscaSMPResponse><BuscaSMPResult><SMP><Pontos><SMPPontoModeloIntegracao><Documentos>"
                    "<SMPPontoDocumentoSMPModeloIntegracao id=\"d1\"><Documento>NF 1</Documento><ListDocumentoSMP>"
                    "<SMPPontoDocumentoSMPModeloIntegracao href=\"#d1\"/>"
                    "</ListDocumentoSMP></SMPPontoDocumentoSMPModeloIntegracao>"
                    "</Documentos></SMPPontoModeloIntegracao></Pontos></SMP></BuscaSMPResult></BuscaSMPResponse>");
        FAIL() << "a cycle was read";
    } catch (const SoapError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Element SMPPontoDocumentoSMPModeloIntegracao refers to a value that contains it"));
    }

    // A value shared by two places without a cycle is still read at each.
    Outputs shared(operation(soap::ApisulLog::ISMP::info(), "BuscaSMP"));
    // The shared value stands beside the response element in the body, where both references find
    // it by its id.
    shared.read("<BuscaSMPResponse><BuscaSMPResult><SMP><Pontos><SMPPontoModeloIntegracao><Documentos>"
                "<SMPPontoDocumentoSMPModeloIntegracao href=\"#d1\"/><SMPPontoDocumentoSMPModeloIntegracao href=\"#d1\"/>"
                "</Documentos></SMPPontoModeloIntegracao></Pontos></SMP></BuscaSMPResult></BuscaSMPResponse>"
                "<d id=\"d1\"><Documento>NF 1</Documento></d>");
    const auto *smp = static_cast<const soap::RiskRetorno::RetornoBuscaSMP *>(
        static_cast<const Remotable *>(shared.op.outputs[0].access.object(shared.out)));
    ASSERT_TRUE(smp && smp->SMP());
    ASSERT_EQ(smp->SMP()->Pontos().size(), 1u);
    const auto &documentos = smp->SMP()->Pontos()[0]->Documentos();
    // Two entries are expected, since the list owns its items and each reference is read into one
    // of its own.
    ASSERT_EQ(documentos.size(), 2u);
    EXPECT_EQ(documentos[1]->Documento(), QStringLiteral("NF 1"));

    // Nesting far beyond any contract is refused before it is walked.
    QByteArray deep;
    // Opens and closes 100000 elements. The text is well-formed, so nothing but the depth can be
    // the reason for refusing it.
    for (int i = 0; i < 100000; ++i)
        deep += "<SMP>";
    for (int i = 0; i < 100000; ++i)
        deep += "</SMP>";
    Outputs nested(operation(soap::ApisulLog::ISMP::info(), "BuscaSMP"));
    try {
        nested.read("<BuscaSMPResponse><BuscaSMPResult>" + deep + "</BuscaSMPResult></BuscaSMPResponse>");
        FAIL() << "100000 levels read";
    } catch (const SoapError &e) {
        // The text goes on with the limit itself, which is left out here so that the limit can
        // change without breaking the test.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Response nests elements deeper than")));
    }
}

// The body holds a fault in place of a response element, and the reader has to throw it as
// SoapFault with code, text and detail kept. The code keeps its prefix, "s:Client".
TEST_F(SoapWire, fault_becomes_a_soap_fault_error)
{
    Outputs outputs(operation(soap::ApisulLog::ISMP::info(), "BuscaListaSMP"));
    try {
        outputs.read("<s:Fault><faultcode>s:Client</faultcode><faultstring>token inválido</faultstring>"
                     "<detail><x>1</x></detail></s:Fault>");
        FAIL() << "no fault";
    } catch (const SoapFault &f) {
        EXPECT_EQ(f.faultCode(), QStringLiteral("s:Client"));
        EXPECT_EQ(f.faultString(), QStringLiteral("token inválido"));
        EXPECT_TRUE(f.detail().contains(QStringLiteral("<x>1</x>")));
    }
}

// No interface asks for SOAP 1.2: an answer in its envelope (or any other)
// is never read as a result, while a SOAP 1.2 fault is still told.
TEST_F(SoapWire, an_envelope_of_another_soap_version_is_an_error_but_its_fault_is_read)
{
    const QByteArray answer = "<m:AutenticarResponse xmlns:m=\"http://fleet.example.com/sivirafull/Service.asmx\">"
                              "<m:AutenticarResult><m:Id>7</m:Id><m:Mensagem>ok</m:Mensagem></m:AutenticarResult>"
                              "</m:AutenticarResponse>";
    // The second member is the tail of the expected message after the opening quote. It includes
    // the closing quote and, for the namespace of SOAP 1.2, the version in brackets.
    const struct { const char *ns; const char *named; } envelopes[] = {
        {"http://www.w3.org/2003/05/soap-envelope", "http://www.w3.org/2003/05/soap-envelope\" (SOAP 1.2)"},
        {"urn:another-envelope", "urn:another-envelope\""},
    };
    for (const auto &e : envelopes) {
        SCOPED_TRACE(e.ns);
        Outputs outputs(operation(soap::WSIntegracaoRavex::SiviraFullWebServiceSoap::info(), "Autenticar"));
        try {
            // Calls the reader directly because Outputs::read would put the text into a SOAP 1.1
            // envelope.
            EnvelopeReader().response(outputs.op,
                                      "<e:Envelope xmlns:e=\"" + QByteArray(e.ns) + "\"><e:Body>" + answer
                                          + "</e:Body></e:Envelope>",
                                      outputs.out);
            FAIL() << "read as a result";
        } catch (const SoapFault &) {
            FAIL() << "taken for a fault";
        } catch (const SoapError &err) {
            EXPECT_EQ(err.message(), QStringLiteral("Response is no SOAP 1.1 envelope: its envelope is in namespace \"")
                                         + QLatin1String(e.named));
        }
    }

    // The same foreign envelope, this time around a fault. What the server has to say is worth
    // more to the caller than a complaint about the envelope, so SoapFault is expected.
    Outputs outputs(operation(soap::WSIntegracaoRavex::SiviraFullWebServiceSoap::info(), "Autenticar"));
    try {
        EnvelopeReader().response(
            outputs.op,
            "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><env:Fault>"
            "<env:Code><env:Value>env:Sender</env:Value><env:Subcode><env:Value>m:LoginInvalido</env:Value>"
            "</env:Subcode></env:Code><env:Reason><env:Text xml:lang=\"pt-BR\">Senha inválida</env:Text></env:Reason>"
            "<env:Detail><m:erro xmlns:m=\"urn:x\">42</m:erro></env:Detail></env:Fault></env:Body></env:Envelope>",
            outputs.out);
        FAIL() << "no fault";
    } catch (const SoapFault &f) {
        // SOAP 1.2 splits the code into a value and a nested subcode. Both are kept, joined by " /
        // ", so "env:Sender" and "m:LoginInvalido" give one text.
        EXPECT_EQ(f.faultCode(), QStringLiteral("env:Sender / m:LoginInvalido"));
        EXPECT_EQ(f.faultString(), QStringLiteral("Senha inválida"));
        EXPECT_TRUE(f.detail().contains(QStringLiteral("42")));
    }
}

// The return element holds just references; the structures stand as siblings of the response in
// the body and are found by their ids. The array must have them in the order of the references.
TEST_F(SoapWire, rpc_answers_with_encoded_arrays_and_shared_values_are_read)
{
    Outputs outputs(operation(soap::WS_MDE::ISDM::info(), "ConsultaNotasDestinadas"));
    outputs.read("<ns1:ConsultaNotasDestinadasResponse xmlns:ns1=\"urn:U_SDM-ISDM\""
                 " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
                 " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:NS2=\"urn:U_SDM\">"
                 "<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:NFeStruct[2]\">"
                 "<item href=\"#1\"/><item href=\"#2\"/></return></ns1:ConsultaNotasDestinadasResponse>"
                 "<NS2:NFeStruct id=\"1\" xsi:type=\"NS2:NFeStruct\"><chave xsi:type=\"xsd:string\">3524</chave>"
                 "<nnf xsi:type=\"xsd:int\">17</nnf></NS2:NFeStruct>"
                 "<NS2:NFeStruct id=\"2\" xsi:type=\"NS2:NFeStruct\"><chave>9999</chave><email>a@b.c</email></NS2:NFeStruct>");
    const auto &notes = outputs.result<std::vector<std::unique_ptr<soap::USDM::NFeStruct>>>();
    ASSERT_EQ(notes.size(), 2u);
    // The first structure has no email and the second no nnf, and the first carries types on its
    // members while the second leaves them out; both forms must be readable.
    EXPECT_EQ(notes[0]->chave(), QStringLiteral("3524"));
    EXPECT_EQ(notes[0]->nnf(), 17);
    EXPECT_EQ(notes[1]->email(), QStringLiteral("a@b.c"));
}

// Covers a var parameter, OwnerData, which is both sent and read back, and an out parameter,
// RecsOut, which is only read.
TEST_F(SoapWire, rpc_requests_carry_encoding_and_types_and_read_back_var_and_out_parameters)
{
    const auto &op = operation(soap::WS_MDE::ISDM::info(), "AS_GetRecords");
    // The block is handled by hand because Args::write does not list this interface.
    void *in = op.createIn();
    *static_cast<QString *>(param(op, "ProviderName").access.storage(in)) = QStringLiteral("dsp");
    *static_cast<qint32 *>(param(op, "Count").access.storage(in)) = -1;
    *static_cast<QVariant *>(param(op, "OwnerData").access.storage(in)) = QVariant(qlonglong(5));
    // The envelope is finished before the block is destroyed, so nothing below depends on the
    // block any more.
    const QByteArray request = EnvelopeWriter().request(soap::WS_MDE::ISDM::info(), op, in);
    op.destroyIn(in);
    const auto root = operationElement(request);
    EXPECT_EQ(root.ns, QStringLiteral("urn:U_SDM-ISDM"));
    // This attribute tells the receiver that the parameters follow the SOAP encoding; it is looked
    // for in the raw text because the check starts from the operation element otherwise.
    EXPECT_TRUE(request.contains("encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""));
    // parameters in order, unqualified, the out parameter not sent, nothing never set left as nil
    EXPECT_EQ(childNames(root), (QStringList{"ProviderName", "Count", "Options", "CommandText", "Params", "OwnerData"}));
    for (const auto &c : root.children)
        EXPECT_TRUE(c.ns.isEmpty()) << c.name.toStdString();
    EXPECT_EQ(root.children[1].typeName, QStringLiteral("int"));
    EXPECT_TRUE(at(root, QStringLiteral("Params"))->nil);
    // The type of a variant parameter follows its contents: a qlonglong is announced as long,
    // whereas the plain qint32 above it is announced as int.
    EXPECT_EQ(at(root, QStringLiteral("OwnerData"))->typeName, QStringLiteral("long"));

    Outputs outputs(op);
    // OwnerData comes back as an int although it was sent as a long, so the reader must take the
    // type of the variant from xsi:type and not from the request.
    outputs.read("<m:AS_GetRecordsResponse xmlns:m=\"urn:U_SDM-ISDM\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                 " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><return xsi:type=\"xsd:string\">data</return>"
                 "<OwnerData xsi:type=\"xsd:int\">6</OwnerData><RecsOut xsi:type=\"xsd:int\">12</RecsOut>"
                 "</m:AS_GetRecordsResponse>");
    EXPECT_EQ(outputs.result<QVariant>(), QVariant(QStringLiteral("data")));
    // Finds an output by name, as param() does for inputs, and throws if there is none.
    auto output = [&](const char *name) -> const FieldInfo & {
        for (std::size_t i = 0; i < op.outputCount; ++i)
            if (std::strcmp(op.outputs[i].name, name) == 0)
                return op.outputs[i];
        throw std::logic_error(name);
    };
    EXPECT_EQ(*static_cast<QVariant *>(output("OwnerData").access.storage(outputs.out)), QVariant(6));
    EXPECT_EQ(*static_cast<qint32 *>(output("RecsOut").access.storage(outputs.out)), 12);
}

// --- registration --------------------------------------------------------------

TEST_F(SoapWire, a_second_initialization_registers_nothing)
{
    // All units are registered before counting, so that later calls have nothing new to add and
    // any difference in size is a double registration.
    soap::initializeUnits(); // the load sequence: every unit once
    const auto types = TypeRegistry::instance().size();
    const auto invokables = InvokableRegistry::instance().size();
    soap::ApisulLog::initialize();
    soap::WSIntegracaoRavex::initialize();
    soap::initializeUnits();
    EXPECT_EQ(TypeRegistry::instance().size(), types);
    EXPECT_EQ(InvokableRegistry::instance().size(), invokables);
    // after a finalization the counter is back at zero; registering again still changes nothing
    soap::WS_PamCard::finalize();
    soap::WS_PamCard::initialize();
    EXPECT_EQ(TypeRegistry::instance().size(), types);
    EXPECT_EQ(InvokableRegistry::instance().size(), invokables);

    // a lookup by namespace and name yields the type class, registered before its element class
    EXPECT_EQ(TypeRegistry::instance().find(fleetNs, QStringLiteral("Retorno")), &soap::Fleet::typeInfo_Retorno);
    EXPECT_TRUE(TypeRegistry::instance().isRegistered(soap::Fleet::typeInfo_RetornoElement));
    EXPECT_EQ(TypeRegistry::instance().externalItemName(soap::Freight::typeInfo_requestTO, "fields"), QStringLiteral("fields"));
}

// --- ownership ------------------------------------------------------------------

TEST_F(SoapWire, destroying_the_root_gives_back_every_node_of_a_deep_tree)
{
    // Run once before counting: first uses allocate lasting caches (regular
    // expressions, time zone data) that are not part of the tree.
    auto buildWriteAndDestroy = [] {
        // Builds two Entrega with one NotaFiscal of three Item each, that is six Item, each with a
        // date and a decimal of its own. Children are completed first and then moved into their
        // parent, so in the end viagem alone owns the whole tree.
        auto viagem = std::make_unique<soap::Fleet::Viagem>();
        std::vector<std::unique_ptr<soap::Fleet::Entrega>> entregas;
        for (int e = 0; e < 2; ++e) {
            auto entrega = std::make_unique<soap::Fleet::Entrega>();
            std::vector<std::unique_ptr<soap::Fleet::NotaFiscal>> notas;
            auto nota = std::make_unique<soap::Fleet::NotaFiscal>();
            std::vector<std::unique_ptr<soap::Fleet::Item>> itens;
            for (int i = 0; i < 3; ++i) {
                auto item = std::make_unique<soap::Fleet::Item>();
                item->setValidoAte(std::make_unique<XSDateTime>(QDateTime::currentDateTimeUtc()));
                item->setQuantidade(std::make_unique<XSDecimal>(QStringLiteral("1.5")));
                itens.push_back(std::move(item));
            }
            nota->setItens(std::move(itens));
            notas.push_back(std::move(nota));
            entrega->setNotasFiscais(std::move(notas));
            entregas.push_back(std::move(entrega));
        }
        viagem->setEntregas(std::move(entregas));
        viagem->setPeso(std::make_unique<XSDecimal>(QStringLiteral("10")));

        // and the same tree written: two Entrega, each one NotaFiscal with three Item
        const auto &op = operation(soap::WSIntegracaoRavex::SiviraFullWebServiceSoap::info(), "ImportarViagem");
        {
            // The inner scope ends the argument block and the parsed tree before viagem goes;
            // writing must not take ownership of the tree or leave blocks behind.
            Args args(op);
            args.bind("Viagem", viagem.get());
            const auto root = operationElement(args.write());
            const auto *entregasElement = at(root, QStringLiteral("Viagem/Entregas"));
            ASSERT_TRUE(entregasElement);
            ASSERT_EQ(childNames(*entregasElement), (QStringList{"Entrega", "Entrega"}));
            for (const auto &e : entregasElement->children) {
                const auto *notas = at(e, QStringLiteral("NotasFiscais"));
                ASSERT_EQ(childNames(*notas), QStringList{"NotaFiscal"});
                EXPECT_EQ(childNames(*at(notas->children[0], QStringLiteral("Itens"))), (QStringList{"Item", "Item", "Item"}));
            }
        }
    };
    // This first run fills the caches and is not measured.
    buildWriteAndDestroy();
    const long before = g_liveBlocks;
    // Everything made in this run is local to the lambda, so the count must return exactly to its
    // former value. One lost node or one node freed twice would show as a difference.
    buildWriteAndDestroy();
    EXPECT_EQ(g_liveBlocks.load(), before);

    // a point document nested two levels deep
    const long again = g_liveBlocks;
    {
        // This type contains a list of itself. The root is on the stack here and owns the middle
        // object, which owns the leaf, so leaving the scope has to release both through the lists.
        soap::RiskModelo::SMPPontoDocumentoSMPModeloIntegracao top;
        std::vector<std::unique_ptr<soap::RiskModelo::SMPPontoDocumentoSMPModeloIntegracao>> level1;
        auto middle = std::make_unique<soap::RiskModelo::SMPPontoDocumentoSMPModeloIntegracao>();
        std::vector<std::unique_ptr<soap::RiskModelo::SMPPontoDocumentoSMPModeloIntegracao>> level2;
        level2.push_back(std::make_unique<soap::RiskModelo::SMPPontoDocumentoSMPModeloIntegracao>());
        level2.back()->setDocumento(QStringLiteral("leaf"));
        middle->setListDocumentoSMP(std::move(level2));
        level1.push_back(std::move(middle));
        top.setListDocumentoSMP(std::move(level1));
        const auto e = XmlElement::parse(EnvelopeWriter().element(top, modeloNs, QStringLiteral("Documento")));
        // The path steps twice through list and item, so it reaches the leaf only if both levels
        // were written.
        const auto *leaf = at(e, QStringLiteral("ListDocumentoSMP/SMPPontoDocumentoSMPModeloIntegracao/ListDocumentoSMP/"
                                                "SMPPontoDocumentoSMPModeloIntegracao/Documento"));
        ASSERT_TRUE(leaf);
        EXPECT_EQ(leaf->text, QStringLiteral("leaf"));
    }
    // The vectors, the tree and the parsed copy have all left scope by now.
    EXPECT_EQ(g_liveBlocks.load(), again);
}

// The schema document is shared, not owned by one object, so its release is observed through a
// weak pointer and not by counting blocks.
TEST_F(SoapWire, destroying_a_result_releases_its_schema_document)
{
    auto doc = std::make_shared<XmlDocument>("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>");
    std::weak_ptr<XmlDocument> watch = doc;
    {
        auto result = std::make_unique<soap::Fleet::sgrAdicionarProgramacaoResult>();
        auto dataset = std::make_unique<soap::Fleet::ReturnDataset>();
        dataset->setSchema(doc);
        result->setReturnDataset(std::move(dataset));
        // Gives up the share held by the test. That the document is still alive on the next line
        // proves that the data set holds a share of its own.
        doc.reset();
        EXPECT_FALSE(watch.expired());
    }
    // The result owned the data set, and the data set held the last share, so the end of the scope
    // must have destroyed the document.
    EXPECT_TRUE(watch.expired());
}

} // namespace
