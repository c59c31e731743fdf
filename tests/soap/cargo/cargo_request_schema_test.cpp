// Every operation of the four cargo-management clients writes a request that
// the schemas generated for its unit accept: with nothing set (nil and empty
// elements), with only the required fields, and with every field set, arrays
// of two items and objects nested below the parameters. Each envelope is
// validated whole by xmllint, the body element strictly against the unit's XSD.

#include "cargounits.h"
#include "requestfiller.h"

#include "platform/soap/envelopewriter.h"
#include "platform/soap/invokableregistry.h"
#include "platform/soap/typeregistry.h"
#include "platform/soap/xmlelement.h"
#include "platform/soap/xsdatetime.h"
#include "platform/soap/xsdecimal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace platform::soap;
using soap::cargotest::CargoUnit;
using soap::cargotest::cargoUnits;
using soap::cargotest::schemaDir;
using soap::testing::RequestFiller;

// How much of a request is filled. Nothing is handled inside requestFor itself, while the other
// two are left to RequestFiller.
enum class Fill { Nothing, Required, Everything };

// The names end up in the names of the parameterized tests, where GoogleTest takes only letters,
// digits and underscores.
const char *fillName(Fill f)
{
    switch (f) {
    case Fill::Nothing: return "nothing";
    case Fill::Required: return "required";
    case Fill::Everything: return "everything";
    }
    // Reached just for a value outside the enumeration; the compiler wants a return here.
    return "";
}

// Builds the arguments of one operation and returns its envelope as bytes. Both paths follow the
// same order: create the argument block, write the request, then give the block back to the
// operation that knows its type.
QByteArray requestFor(const CargoUnit &unit, const OperationInfo &op, Fill fill)
{
    EnvelopeWriter writer;
    if (fill == Fill::Nothing) {
        // Everything left empty except what the contract insists on: a
        // dateTime or decimal element without the nillable flag must carry a
        // value (the runtime would write nil, which its schema refuses).
        static const XSDateTime date(QDateTime(QDate(2025, 1, 31), QTime(8, 0), Qt::UTC));
        static const XSDecimal amount(QStringLiteral("0"));
        void *in = op.createIn();
        for (std::size_t i = 0; i < op.paramCount; ++i) {
            const FieldInfo &p = op.params[i];
            // A nillable parameter may stay unset, since its schema accepts nil.
            if (p.flags & Nillable)
                continue;
            // Just these two kinds are given a value; parameters of other kinds stay unset, which
            // is the point of this fill.
            if (p.kind == Kind::DateTime)
                p.access.bind(in, &date);
            else if (p.kind == Kind::Decimal)
                p.access.bind(in, &amount);
        }
        QByteArray xml = writer.request(*unit.info, op, in);
        op.destroyIn(in);
        return xml;
    }
    // The first value says whether optional fields are filled too, and the second is the length of
    // the arrays, which the last test in this file checks as two drivers.
    RequestFiller filler({fill == Fill::Everything, 2, 3});
    void *in = filler.arguments(op);
    QByteArray xml = writer.request(*unit.info, op, in);
    op.destroyIn(in);
    return xml;
}

/// A schema that brings the SOAP envelope and the unit's service schema together.
QString writeDriverSchema(const QDir &dir, const CargoUnit &unit)
{
    const QString path = dir.filePath(QStringLiteral("driver.xsd"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    const QString envelope = QStringLiteral(XARVO_FIXTURES_DIR "/soap/cargo/soap-envelope.xsd");
    const QString service = schemaDir(unit.unit) + QLatin1Char('/') + QLatin1String(unit.interface)
                            + QStringLiteral(".xsd");
    f.write(QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                "  <xs:import namespace=\"http://schemas.xmlsoap.org/soap/envelope/\" schemaLocation=\"%1\"/>\n"
                "  <xs:include schemaLocation=\"%2\"/>\n"
                "</xs:schema>\n")
                .arg(QUrl::fromLocalFile(envelope).toString(), QUrl::fromLocalFile(service).toString())
                .toUtf8());
    // The file is flushed and closed as f goes out of scope, before xmllint opens it.
    return path;
}

/// Runs xmllint once over all files; returns, per file that failed, its messages.
std::map<QString, QString> validate(const QString &schema, const QStringList &files, QString *error)
{
    QProcess lint;
    lint.setProcessChannelMode(QProcess::SeparateChannels);
    lint.start(QStringLiteral("xmllint"), QStringList{QStringLiteral("--noout"), QStringLiteral("--schema"), schema} + files);
    // False both when the time runs out and when xmllint could not be started; the error string
    // tells which.
    if (!lint.waitForFinished(240000)) {
        *error = QStringLiteral("xmllint did not finish: ") + lint.errorString();
        return {};
    }
    // xmllint writes its verdicts to stderr; both channels are joined so that nothing it says is
    // lost.
    const QString out = QString::fromUtf8(lint.readAllStandardError() + lint.readAllStandardOutput());
    std::map<QString, QString> failed;
    int validated = 0;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // A good file gives "x.xml validates". The line for a bad one ends in "fails to validate",
        // without the s, and so goes on to the search below.
        if (line.endsWith(QLatin1String(" validates"))) {
            ++validated;
            continue;
        }
        // Messages begin with the path of the file they are about; lines that do not, such as
        // quoted source, are dropped. The paths all end in .xml, so none is the beginning of
        // another.
        for (const QString &file : files)
            if (line.startsWith(file)) {
                failed[file] += line + QLatin1Char('\n');
                break;
            }
    }
    // Guards against a silent pass: if the schema itself does not compile, no file is reported on,
    // and an empty map alone would look like success. With 50 files, 48 validated and 1 failed,
    // the sum of 49 shows that one is unaccounted for.
    if (validated + int(failed.size()) != files.size())
        *error = QStringLiteral("xmllint did not report on every file:\n") + out.left(4000);
    return failed;
}

// The parameter is the position of the unit in cargoUnits() and the degree of filling.
class CargoRequestSchema : public ::testing::TestWithParam<std::tuple<int, Fill>>
{
};

TEST_P(CargoRequestSchema, EveryOperationWritesAValidRequest)
{
    const CargoUnit &unit = cargoUnits().at(std::get<0>(GetParam()));
    const Fill fill = std::get<1>(GetParam());
    // Holds the driver schema and the requests, and removes them when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString schema = writeDriverSchema(QDir(dir.path()), unit);
    ASSERT_FALSE(schema.isEmpty());

    QStringList files;
    // Leads from a file's path back to its operation, so that a failure names the operation.
    std::map<QString, QString> operationOf;
    for (std::size_t i = 0; i < unit.info->operationCount; ++i) {
        const OperationInfo &op = unit.info->operations[i];
        QByteArray xml;
        // An exception is noted for its operation and the loop goes on, so one run shows all
        // operations that cannot be written. The count after the loop then stops the test before
        // xmllint is started.
        try {
            xml = requestFor(unit, op, fill);
        } catch (const std::exception &e) {
            ADD_FAILURE() << op.name << ": " << e.what();
            continue;
        }
        const QString path = dir.filePath(QString::fromLatin1(op.name) + QStringLiteral(".xml"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is closed at the end of this pass of the loop, so its content is complete when
        // it is validated.
        f.write(xml);
        files << path;
        operationOf[path] = QString::fromLatin1(op.name);
    }
    // Without this, operations that wrote no file would simply be missing from the check.
    ASSERT_EQ(files.size(), qsizetype(unit.info->operationCount));

    QString error;
    const auto failed = validate(schema, files, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    for (const auto &[file, messages] : failed)
        ADD_FAILURE() << unit.interface << '.' << operationOf[file].toStdString() << " (" << fillName(fill)
                      << "):\n" << messages.left(3000).toStdString();
}

// Range(0, 4) yields the positions 0 to 3, which with three fills makes twelve tests. Each is
// named after its unit and fill, ending for example in "_nothing". A unit added to cargoUnits() is
// not covered until the range grows with it.
INSTANTIATE_TEST_SUITE_P(
    AllUnits, CargoRequestSchema,
    ::testing::Combine(::testing::Range(0, 4), ::testing::Values(Fill::Nothing, Fill::Required, Fill::Everything)),
    [](const ::testing::TestParamInfo<std::tuple<int, Fill>> &info) {
        return std::string(cargoUnits().at(std::get<0>(info.param)).unit) + "_" + fillName(std::get<1>(info.param));
    });

TEST(CargoRegistration, EveryOperationTakesItsActionFromTheInterfaceTemplate)
{
    for (const CargoUnit &unit : cargoUnits()) {
        const auto entry = InvokableRegistry::instance().find(*unit.info);
        // The entry is an optional and is followed in the lines below, so the test stops here
        // without one.
        ASSERT_TRUE(entry.has_value()) << unit.interface;
        EXPECT_TRUE(entry->document) << unit.interface;
        EXPECT_EQ(entry->ns, QStringLiteral("http://tempuri.org/"));
        EXPECT_EQ(entry->encoding, QStringLiteral("utf-8"));
        for (std::size_t i = 0; i < unit.info->operationCount; ++i) {
            const OperationInfo &op = unit.info->operations[i];
            EXPECT_EQ(InvokableRegistry::instance().soapAction(*unit.info, op.name),
                      QStringLiteral("http://tempuri.org/%1/%2").arg(QLatin1String(unit.interface), QLatin1String(op.name)));
            // The element that carries the result is the operation's name with "Result" after it,
            // so AdicionarCarga is answered by AdicionarCargaResult.
            EXPECT_EQ(QString::fromUtf8(op.returnName), QLatin1String(op.name) + QStringLiteral("Result"));
        }
    }
}

TEST(CargoRegistration, ANameIsLookedUpWithItsNamespaceAndYieldsTheTypeClass)
{
    cargoUnits();
    const QString dc = QStringLiteral("http://schemas.datacontract.org/2004/07/");
    // Two types are called Protocolos. Finding each under its own namespace, as different entries,
    // shows that the name alone is not the key.
    const TypeInfo *protocolos = TypeRegistry::instance().find(dc + QStringLiteral("Dominio.ObjetosDeValor.WebService.Carga"),
                                                               QStringLiteral("Protocolos"));
    ASSERT_NE(protocolos, nullptr);
    EXPECT_EQ(protocolos->elementOf, nullptr) << "a response must create the type class, not the element class";
    EXPECT_EQ(QString::fromUtf8(protocolos->fields[protocolos->fieldCount - 1].name), QStringLiteral("protocoloIntegracaoPedido"));

    const TypeInfo *documentos = TypeRegistry::instance().find(dc + QStringLiteral("Dominio.ObjetosDeValor.Embarcador.Documentos"),
                                                               QStringLiteral("Protocolos"));
    ASSERT_NE(documentos, nullptr);
    EXPECT_NE(documentos, protocolos);

    // Here the shared name stands for an enumeration in one namespace and a class in the other, so
    // a mix-up would also change how the value is written.
    const TypeInfo *unidadeEnum = TypeRegistry::instance().find(dc + QStringLiteral("Dominio.Enumeradores"), QStringLiteral("UnidadeMedida"));
    const TypeInfo *unidadeType = TypeRegistry::instance().find(dc + QStringLiteral("Dominio.ObjetosDeValor.Embarcador.CTe"), QStringLiteral("UnidadeMedida"));
    ASSERT_NE(unidadeEnum, nullptr);
    ASSERT_NE(unidadeType, nullptr);
    EXPECT_EQ(unidadeEnum->category, TypeCategory::Enum);
    EXPECT_EQ(unidadeType->category, TypeCategory::Class);
}

TEST(CargoRegistration, ASecondInitialisationRegistersNothing)
{
    cargoUnits();
    // Both sizes are taken after the first initialisation, so growth after the second could come
    // only from entries registered twice.
    const std::size_t types = TypeRegistry::instance().size();
    const std::size_t invokables = InvokableRegistry::instance().size();
    for (const CargoUnit &unit : cargoUnits())
        unit.initialize();
    EXPECT_EQ(TypeRegistry::instance().size(), types);
    EXPECT_EQ(InvokableRegistry::instance().size(), invokables);
}

TEST(CargoRequest, AnOperationWithoutRequestElementsSendsItsElementEmpty)
{
    const CargoUnit &cargas = cargoUnits().at(0);
    // Even the fullest fill has nothing to set for these two. The body must still hold exactly one
    // element, in the service's namespace, because that element is what names the operation.
    for (const char *name : {"BuscarCargasPorTransportador", "BuscarCargasAgrupadasAguardandoIntegracao"}) {
        const OperationInfo *op = nullptr;
        for (std::size_t i = 0; i < cargas.info->operationCount; ++i)
            if (qstrcmp(cargas.info->operations[i].name, name) == 0)
                op = &cargas.info->operations[i];
        ASSERT_NE(op, nullptr) << name;
        EXPECT_EQ(op->paramCount, 0u);
        const XmlElement envelope = XmlElement::parse(requestFor(cargas, *op, Fill::Everything));
        const XmlElement *body = envelope.child(QStringLiteral("Body"));
        ASSERT_NE(body, nullptr);
        // Checked before the first child is indexed.
        ASSERT_EQ(body->children.size(), 1u);
        EXPECT_EQ(body->children[0].name, QLatin1String(name));
        EXPECT_EQ(body->children[0].ns, QStringLiteral("http://tempuri.org/"));
        EXPECT_TRUE(body->children[0].children.empty());
    }
}

// Counts the levels under an element: 0 for one without children, otherwise one more than its
// deepest child. For a chain of three nested elements the outermost gives 2.
int depthBelow(const XmlElement &e)
{
    int depth = 0;
    for (const XmlElement &c : e.children)
        depth = std::max(depth, 1 + depthBelow(c));
    return depth;
}

TEST(CargoRequest, TheFullRequestNestsObjectsAndArrays)
{
    // Guards the walk above: a filler that stopped at the parameters would
    // make every schema check trivially true.
    const CargoUnit &cargas = cargoUnits().at(0);
    const OperationInfo *op = nullptr;
    for (std::size_t i = 0; i < cargas.info->operationCount; ++i)
        if (qstrcmp(cargas.info->operations[i].name, "AdicionarCarga") == 0)
            op = &cargas.info->operations[i];
    ASSERT_NE(op, nullptr);
    const XmlElement envelope = XmlElement::parse(requestFor(cargas, *op, Fill::Everything));
    const XmlElement &operation = envelope.child(QStringLiteral("Body"))->children.at(0);
    // Four levels are, for example, cargaIntegracao, Remetente, Endereco and a field of the
    // address; the checks below follow that very path.
    EXPECT_GE(depthBelow(operation), 4);
    const XmlElement *carga = operation.child(QStringLiteral("cargaIntegracao"));
    ASSERT_NE(carga, nullptr);
    const XmlElement *remetente = carga->child(QStringLiteral("Remetente"));
    ASSERT_NE(remetente, nullptr);
    const XmlElement *endereco = remetente->child(QStringLiteral("Endereco"));
    ASSERT_NE(endereco, nullptr);
    EXPECT_FALSE(endereco->children.empty());
    const XmlElement *motoristas = carga->child(QStringLiteral("Motoristas"));
    ASSERT_NE(motoristas, nullptr);
    // Two is the array length requestFor gives the filler.
    ASSERT_EQ(motoristas->children.size(), 2u);
    EXPECT_EQ(motoristas->children[0].name, QStringLiteral("Motorista"));
    // An item of the list is named after its own type and carries that type's namespace, not the
    // one of the cargo around it.
    EXPECT_EQ(motoristas->children[0].ns,
              QStringLiteral("http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Carga"));
}

} // namespace
