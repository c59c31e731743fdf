// Facts of the cargo-management contract that counts cannot catch: the
// service's own spellings of operations, elements and enumeration values, and
// the element order of the booking messages, which is not name order.

#include "cargounits.h"

#include "soap/CargoEmbarcadorCarga.h"
#include "soap/CargoEmbarcadorEnumeradores.h"
#include "soap/CargoEmbarcadorPessoas.h"
#include "soap/CargoWebServiceCarga.h"
#include "soap/CargoWebServiceMDFe.h"

#include "platform/soap/envelopewriter.h"
#include "platform/soap/typeregistry.h"
#include "platform/soap/xmlelement.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::soap;
using soap::cargotest::CargoUnit;
using soap::cargotest::cargoUnits;
namespace enums = soap::CargoEmbarcadorEnumeradores;

// The common beginning of the .NET data contract namespaces; the tables below give just the part
// after it.
const QString kDc = QStringLiteral("http://schemas.datacontract.org/2004/07/");

// Looks a type up by namespace and name together, since the same name can occur in several
// namespaces. The types must have been registered first, which calling cargoUnits() sees to. The
// callers check for null before using the result.
const TypeInfo *typeAt(const char *ns, const char *name)
{
    return TypeRegistry::instance().find(kDc + QLatin1String(ns), QString::fromUtf8(name));
}

// Compares names byte for byte, so a difference of case or one letter counts as not found and
// gives null. Otherwise the pointer leads into the unit's own table of operations.
const OperationInfo *operationOf(const CargoUnit &unit, const char *name)
{
    for (std::size_t i = 0; i < unit.info->operationCount; ++i)
        if (qstrcmp(unit.info->operations[i].name, name) == 0)
            return &unit.info->operations[i];
    return nullptr;
}

/// The request of an operation whose one parameter is `object`.
QByteArray requestWith(const CargoUnit &unit, const OperationInfo &op, const Remotable &object)
{
    // The argument block is untyped, and the operation that creates it must also destroy it, after
    // the envelope has been written. The operation needs at least one parameter, and the object
    // must be of the type that parameter expects, as nothing here checks either.
    void *in = op.createIn();
    op.params[0].access.bind(in, &object);
    const QByteArray xml = EnvelopeWriter().request(*unit.info, op, in);
    op.destroyIn(in);
    return xml;
}

TEST(CargoContract, EnumerationValuesKeepTheServicesSpelling)
{
    // Called for its effect: it registers the types that typeAt looks up.
    cargoUnits();
    // The count pins the size of the enumeration and the zero-based index pins the place of the
    // value. A value added, dropped or moved is therefore noticed even when the spelling is
    // intact.
    struct Case {
        const char *ns;
        const char *enumeration;
        std::size_t count;
        std::size_t index;
        const char *value;
    };
    const char *const emb = "Dominio.ObjetosDeValor.Embarcador.Enumeradores";
    const char *const dom = "Dominio.Enumeradores";
    // Do not correct these strings: they are compared byte for byte with the registered values,
    // including accents, underscores and the case of the first letter, as in porNotaFiscal. An
    // index one below the count, as in 117 and 116, checks the last value.
    const Case cases[] = {
        {emb, "TipoContaBanco", 4, 2, "Poupança"},
        {emb, "TipoEmbarcacao", 56, 50, "LançamentoDeLinhas"},
        {emb, "TipoIntegracao", 117, 116, "Deca"},
        {emb, "ParametroRateioFormula", 12, 3, "porNotaFiscal"},
        {emb, "ParametroRateioFormula", 12, 0, "todos"},
        {emb, "TipoComponenteFrete", 13, 2, "PEDAGIO"},
        {emb, "SituacaoFilial", 9, 0, "SemSitaucao"},
        {emb, "SituacaoFilial", 9, 1, "RecibidoDeMRDR"},
        {emb, "SituacaoDigitalizacaoCanhoto", 6, 2, "AgAprovocao"},
        {emb, "SituacaoFatura", 9, 0, "EmAntamento"},
        {emb, "StatusTitulo", 7, 2, "Atrazada"},
        {emb, "TipoCalculoCargaFracionada", 3, 2, "MetroCubito"},
        {emb, "SituacaoCarga", 17, 5, "PendeciaDocumentos"},
        {emb, "TipoPropostaMultimodal", 9, 6, "TAkePayCabotagem"},
        {emb, "StatusEXP", 8, 5, "EXPEXPParcialDistrib"},
        {emb, "Vazio", 3, 2, "Volta"},
        {dom, "TipoPagamento", 3, 1, "A_Pagar"},
        {dom, "UnidadeMedida", 7, 6, "M3_ST"},
        {"Dominio.ObjetosDeValor.Enumerador", "OrgaoEmissorRG", 17, 16, "SEJUSP"},
    };
    for (const Case &c : cases) {
        const TypeInfo *t = typeAt(c.ns, c.enumeration);
        // These three stop the test in order: the pointer before it is followed, the category
        // before the values are read, and the count before the index is used.
        ASSERT_NE(t, nullptr) << c.enumeration;
        ASSERT_EQ(t->category, TypeCategory::Enum) << c.enumeration;
        ASSERT_EQ(t->valueCount, c.count) << c.enumeration;
        EXPECT_STREQ(t->values[c.index], c.value) << c.enumeration;
    }
}

TEST(CargoContract, OperationsAndElementsKeepTheServicesSpelling)
{
    // Units are taken by position, so the order of cargoUnits() matters: 0 is the cargo service, 1
    // the CTe service and 3 the MDFe service in this file.
    const CargoUnit &cargas = cargoUnits().at(0);
    for (const char *op : {"AtualizarPLPeObejtoPostalCorreios", "InformarSinitroAvariaCarga", "BuscaTiposDeOperacao"})
        EXPECT_NE(operationOf(cargas, op), nullptr) << op;
    const OperationInfo *averbar = operationOf(cargas, "AverbarCarga");
    ASSERT_NE(averbar, nullptr);
    // Looks for the parameter at any position, unlike the check of AnularCTe below, which compares
    // the whole list.
    bool orgem = false;
    for (std::size_t i = 0; i < averbar->paramCount; ++i)
        orgem = orgem || qstrcmp(averbar->params[i].name, "numeroOrgemServico") == 0;
    EXPECT_TRUE(orgem);

    const CargoUnit &cte = cargoUnits().at(1);
    const OperationInfo *anular = operationOf(cte, "AnularCTe");
    ASSERT_NE(anular, nullptr);
    QStringList names;
    for (std::size_t i = 0; i < anular->paramCount; ++i)
        names << QString::fromUtf8(anular->params[i].name);
    // Comparing whole lists fixes the number and the order of the parameters as well as their
    // spelling.
    EXPECT_EQ(names, (QStringList{QStringLiteral("protocoloCTe"), QStringLiteral("dataEventoDesacordo"),
                                  QStringLiteral("valorCTeSustituicao"), QStringLiteral("cnpjTomador"),
                                  QStringLiteral("observacaoCTeAnulacao"), QStringLiteral("observacaoCTeSustituicao")}));

    // Names one element of one type. Only its presence is checked, so its place among the fields
    // is free here.
    struct Field {
        const char *ns;
        const char *type;
        const char *field;
    };
    const Field fields[] = {
        {"Dominio.ObjetosDeValor.WebService.Carga", "CargaIntegracao", "ExecaoCab"},
        {"Dominio.ObjetosDeValor.WebService.Carga", "CargaIntegracao", "FreeDeten"},
        {"Dominio.ObjetosDeValor.WebService.Carga", "Pedido", "ExecaoCap"},
        {"Dominio.ObjetosDeValor.WebService.Carga", "CargaCancelamento", "UsuarioDodovuvididur"},
        {"Dominio.ObjetosDeValor.WebService.Carga", "NavioViagem", "DataDeadLCarga"},
        {"Dominio.ObjetosDeValor.WebService.Carga", "DadosTransporteMaritimo", "SegundaDataDeadLineDraf"},
        {"Dominio.ObjetosDeValor.WebService.Carga", "BookingPortageRoutingInformation", "PortOfoadingLocation"},
        {"Dominio.ObjetosDeValor.WebService.CargaCancelamento", "JustificativaCancelamento", "CodigoIntegradao"},
    };
    for (const Field &f : fields) {
        const TypeInfo *t = typeAt(f.ns, f.type);
        ASSERT_NE(t, nullptr) << f.type;
        bool found = false;
        for (std::size_t i = 0; i < t->fieldCount; ++i)
            found = found || qstrcmp(t->fields[i].name, f.field) == 0;
        EXPECT_TRUE(found) << f.type << '.' << f.field;
    }
}

TEST(CargoContract, ABookingIsSentWholeInTheContractsOrder)
{
    // The booking messages have no optional element: even an empty booking
    // carries all of them, in the order of the contract, not in name order.
    const CargoUnit &cargas = cargoUnits().at(0);
    const OperationInfo *op = operationOf(cargas, "RecebimentoBooking");
    ASSERT_NE(op, nullptr);
    soap::CargoWebServiceCarga::Booking booking;
    // The status is present but has nothing set, whereas Portage is left out altogether. The
    // checks below rely on that difference: one must be written as an element with children, the
    // other as nil.
    auto status = std::make_unique<soap::CargoWebServiceCarga::BookingStatus>();
    booking.setStatus(std::move(status));
    const XmlElement envelope = XmlElement::parse(requestWith(cargas, *op, booking));
    // Goes from the body to the operation's element and on to its one parameter, the booking. A
    // missing child makes at() throw, which fails the test.
    const XmlElement &bookingElement = envelope.child(QStringLiteral("Body"))->children.at(0).children.at(0);
    QStringList order;
    for (const XmlElement &c : bookingElement.children)
        order << c.name;
    // By name, Container would come second, right after ClientReference; in the contract it is
    // last.
    EXPECT_EQ(order, (QStringList{QStringLiteral("ProtocolReferenceIntegration"), QStringLiteral("ClientReference"),
                                  QStringLiteral("Reference"), QStringLiteral("ModeOfTransport"),
                                  QStringLiteral("TypeOfTransport"), QStringLiteral("Status"),
                                  QStringLiteral("Portage"), QStringLiteral("Container")}));
    // An unset value is still written, as its zero, while an unset object is written as nil.
    EXPECT_EQ(bookingElement.child(QStringLiteral("ModeOfTransport"))->text, QStringLiteral("0"));
    EXPECT_TRUE(bookingElement.child(QStringLiteral("Portage"))->nil);

    const XmlElement *statusElement = bookingElement.child(QStringLiteral("Status"));
    // Stops here because the two checks after it follow the pointer.
    ASSERT_NE(statusElement, nullptr);
    EXPECT_FALSE(statusElement->nil);
    EXPECT_FALSE(statusElement->children.empty()) << "the status's own required elements are written too";
}

TEST(CargoContract, ValuesWithACedillaTravelAsUtf8)
{
    const CargoUnit &mdfe = cargoUnits().at(3);
    const OperationInfo *emissao = operationOf(mdfe, "SolicitarEmissaoMDFe");
    const OperationInfo *aquaviario = operationOf(mdfe, "EnviarMDFeAquaviario");
    ASSERT_NE(emissao, nullptr);
    ASSERT_NE(aquaviario, nullptr);

    // The objects are built from the inside out: account, driver, list, manifest. Each unique_ptr
    // is moved into its owner, so an object has to be filled before the move, after which the
    // local pointer is empty.
    soap::CargoWebServiceMDFe::MDFeManual manifesto;
    auto motorista = std::make_unique<soap::CargoEmbarcadorCarga::Motorista>();
    auto conta = std::make_unique<soap::CargoEmbarcadorPessoas::DadosBancarios>();
    conta->setTipoContaBanco(enums::TipoContaBanco::Poupanca);
    motorista->setDadosBancarios(std::move(conta));
    std::vector<std::unique_ptr<soap::CargoEmbarcadorCarga::Motorista>> motoristas;
    motoristas.push_back(std::move(motorista));
    manifesto.setMotoristas(std::move(motoristas));
    // The two bytes c3 a7 are the cedilla in UTF-8. The literal is split after them because the
    // "a" that follows is also a hexadecimal digit and would be read as part of the escape. The
    // angle brackets make sure the value is the element's whole text.
    EXPECT_TRUE(requestWith(mdfe, *emissao, manifesto).contains(">Poupan\xc3\xa7" "a</"));

    soap::CargoWebServiceMDFe::MDFeAquaviario viagemAquaviaria;
    auto viagem = std::make_unique<soap::CargoEmbarcadorCarga::Viagem>();
    auto navio = std::make_unique<soap::CargoEmbarcadorCarga::Navio>();
    // The constant is spelt without the cedilla; the text sent must have it, as with Poupanca
    // above.
    navio->setTipoEmbarcacao(enums::TipoEmbarcacao::LancamentoDeLinhas);
    viagem->setNavio(std::move(navio));
    viagemAquaviaria.setViagem(std::move(viagem));
    // Split for the same reason: "amento" begins with a hexadecimal digit.
    EXPECT_TRUE(requestWith(mdfe, *aquaviario, viagemAquaviaria).contains(">Lan\xc3\xa7" "amentoDeLinhas</"));
}

} // namespace
