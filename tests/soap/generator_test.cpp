// The description compiler: awkward names reach the wire exactly as written,
// faulty descriptions stop the build with file and line, and the output does
// not depend on the run.

#include "xmltree.h"

#include "platform/soap/envelopewriter.h"
#include "platform/soap/invokableregistry.h"

#include "soap/Odd.h"
#include "soap/unit_OddUnit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::soap;

namespace {

TEST(SoapGenerator, awkward_names_travel_exactly_as_described)
{
    soap::OddUnit::initialize();
    const InterfaceInfo &iface = soap::OddUnit::IStrange::info();
    ASSERT_EQ(iface.operationCount, 1u);
    const OperationInfo &op = iface.operations[0];
    EXPECT_STREQ(op.name, "AtualizarPLPeObejtoPostalCorreios");
    // The misspelt "Obejto" is part of the name that travels. Correcting it in this test or in the
    // description alone would break the match, for the action is the prefix "urn:odd-names#" plus
    // the name as written.
    EXPECT_EQ(InvokableRegistry::instance().soapAction(iface, op.name),
              QStringLiteral("urn:odd-names#AtualizarPLPeObejtoPostalCorreios"));

    // Setters and enumerators bear names that C++ accepts, such as setClass_, setDelete__ and
    // switch_. The checks on the envelope below expect the described names instead: class, delete
    // and switch.
    soap::Odd::Obejto obj;
    obj.setClass_(QStringLiteral("c"));
    obj.setNumero(QStringLiteral("nº 7"));
    obj.setDelete__(true);
    obj.setEnd(soap::Odd::TipoConta::LancamentoDeLinhas);
    obj.setNumeroOrgemServico({soap::Odd::TipoConta::Poupanca, soap::Odd::TipoConta::switch_});

    // The parameter block is untyped and is reached only through each parameter's access
    // functions: bind for the object, storage for the plain value. It has to be released with
    // destroyIn, so no ASSERT, which would return early, stands between the two calls.
    void *in = op.createIn();
    op.params[0].access.bind(in, static_cast<const Remotable *>(&obj));
    // The enumerator is copied into its slot as the bytes of an int, which relies on the slot
    // being as wide as an int.
    const int value = int(soap::Odd::TipoConta::Atrazada);
    std::memcpy(op.params[1].access.storage(in), &value, sizeof value);
    const QByteArray envelope = EnvelopeWriter().request(iface, op, in);
    op.destroyIn(in);

    const auto root = soap::testing::operationElement(envelope);
    EXPECT_EQ(root.ns, QStringLiteral("urn:odd-names:svc"));
    // The list is compared in order, so the elements must follow the order of the parameters:
    // params[0] is "operator" and params[1] is "template".
    EXPECT_EQ(soap::testing::childNames(root), (QStringList{"operator", "template"}));
    const auto *operatorElement = soap::testing::at(root, QStringLiteral("operator"));
    // Six children are expected although only five setters were called. The field "int" was never
    // set and must be written all the same, in its described position.
    EXPECT_EQ(soap::testing::childNames(*operatorElement),
              (QStringList{"class", "int", QStringLiteral("número"), "delete", "end", "numeroOrgemServico"}));
    EXPECT_EQ(soap::testing::at(*operatorElement, QStringLiteral("end"))->text, QStringLiteral("LançamentoDeLinhas"));
    const auto *orgem = soap::testing::at(*operatorElement, QStringLiteral("numeroOrgemServico"));
    // Each value of the list becomes an element named "tipo" of its own, in the order given to the
    // setter.
    EXPECT_EQ(soap::testing::childNames(*orgem), (QStringList{"tipo", "tipo"}));
    EXPECT_EQ(orgem->children[0].text, QStringLiteral("Poupança"));
    EXPECT_EQ(orgem->children[1].text, QStringLiteral("switch"));
    EXPECT_EQ(soap::testing::at(root, QStringLiteral("template"))->text, QStringLiteral("Atrazada"));
}

// One faulty description and the complaint it must cause. The message is compared as a beginning
// only, so a row may stop before a part that changes from run to run, such as the path after
// "first at ".
struct BrokenCase {
    const char *what;
    const char *types;   // the .types file
    const char *unit;    // the .unit file, or nullptr
    const char *error;   // expected message (after "file:line: error: ")
    const char *file;    // which file the error names
    int line;
};

const BrokenCase brokenCases[] = {
    {"unresolved reference",
     "namespace A = \"urn:a\"\nexpect types 1 arrays 0 enums 0\ntype T\n  field f : Missing\nend\n", nullptr,
     "unresolved reference to Missing", "a.types", 4},
    {"ambiguous reference from a unit",
     "namespace A = \"urn:a\"\nexpect types 1 arrays 0 enums 0\ntype T\nend\n",
     "unit U\nexpect types 1 arrays 0 enums 0 itemnames 0\ninterface I\n  namespace \"urn:i\"\n  encoding none\n"
     "  action \"\"\n  style document\n  operation Op\n    param p : T\n  end\nend\n",
     "ambiguous reference to T; qualify it as one of A:T B:T", "u.unit", 9},
    {"type declared twice",
     "namespace A = \"urn:a\"\nexpect types 1 arrays 0 enums 0\ntype T\nend\ntype T\nend\n", nullptr,
     "\"T\" declared twice in namespace A (first at ", "a.types", 5},
    {"type left out of a namespace",
     "namespace A = \"urn:a\"\nexpect types 2 arrays 0 enums 0\ntype T\nend\n", nullptr,
     "namespace A: expected 2 types, the files declare 1", "a.types", 2},
    {"type left out of a unit",
     "namespace A = \"urn:a\"\nexpect types 1 arrays 0 enums 0\ntype T\nend\n",
     "unit U\nexpect types 2 arrays 0 enums 0 itemnames 0\ninterface I\n  namespace \"urn:i\"\n  encoding none\n"
     "  action \"\"\n  style document\n  operation Op\n    param p : A:T\n  end\nend\n",
     "unit U: expected 2 types, the files declare 1", "u.unit", 2},
    {"enumeration count",
     "namespace A = \"urn:a\"\nexpect types 0 arrays 0 enums 1\nenum E expect 3\n  X \"Y\"\nend\n", nullptr,
     "enumeration E: expected 3 values, found 2", "a.types", 3},
    {"names that collide in C++",
     "namespace A = \"urn:a\"\nexpect types 2 arrays 0 enums 0\ntype a-b\nend\ntype a_b\nend\n", nullptr,
     "\"a_b\" maps to the C++ name a_b, already taken by the declaration at ", "a.types", 5},
    {"array without array type",
     "namespace A = \"urn:a\"\nexpect types 1 arrays 0 enums 0\ntype T\n  field f : array of text optional\nend\n", nullptr,
     "no array type is declared for these items; declare one or name it with \"as\"", "a.types", 4},
    {"unknown occurrence word",
     "namespace A = \"urn:a\"\nexpect types 1 arrays 0 enums 0\ntype T\n  field f : text optinal\nend\n", nullptr,
     "unknown occurrence word \"optinal\"", "a.types", 4},
};

// Runs the generator as a separate process, waiting up to 60 seconds, and returns what it wrote to
// standard error. The exit code goes out through the pointer, which must not be null. Trimming
// drops the line end after the last message.
QString run(const QStringList &args, int *exitCode)
{
    QProcess p;
    p.start(QStringLiteral(SOAPGEN), args);
    p.waitForFinished(60000);
    *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardError()).trimmed();
}

TEST(SoapGenerator, faulty_descriptions_stop_with_file_and_line)
{
    for (const auto &c : brokenCases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh directory, so no file or output folder of an earlier case can
        // influence the next one. It is removed at the end of the iteration.
        QTemporaryDir dir;
        // The file object is closed when the lambda returns, which puts the text on disk before
        // the generator starts. The lambda returns nothing, as ASSERT_TRUE demands of the function
        // it is used in.
        auto write = [&](const char *name, const char *text) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        write("a.types", c.types);
        QStringList files{dir.filePath(QStringLiteral("a.types"))};
        if (c.unit) {
            // Declares a second T in namespace B. That is what makes a bare "T" in a unit
            // ambiguous, and why the other unit case writes A:T to reach its own error.
            write("b.types", "namespace B = \"urn:b\"\nexpect types 1 arrays 0 enums 0\ntype T\nend\n");
            write("u.unit", c.unit);
            files << dir.filePath(QStringLiteral("b.types")) << dir.filePath(QStringLiteral("u.unit"));
        }
        int exitCode = 0;
        const QString err = run(QStringList{QStringLiteral("--out"), dir.filePath(QStringLiteral("out"))} + files, &exitCode);
        EXPECT_EQ(exitCode, 1);
        // Gives, for example, ".../a.types:4: error: ". The arg() call applies to the literal
        // alone, so a percent sign in the temporary path cannot be taken for a placeholder.
        const QString prefix = dir.filePath(QString::fromLatin1(c.file)) + QStringLiteral(":%1: error: ").arg(c.line);
        EXPECT_TRUE(err.startsWith(prefix + QString::fromUtf8(c.error))) << err.toStdString();
        EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("out"))).exists()) << "a failed run wrote files";
    }
}

// Reduces a directory tree to one hash. The paths are sorted because QDirIterator promises no
// order, and they are hashed without the root so that trees in two different temporary directories
// can be equal. As names go in as well as contents, a renamed, missing or additional file changes
// the result.
QByteArray digestOf(const QString &root)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const auto &f : files) {
        QFile file(f);
        file.open(QIODevice::ReadOnly);
        hash.addData(f.mid(root.size()).toUtf8());
        hash.addData(file.readAll());
    }
    return hash.result();
}

TEST(SoapGenerator, output_is_the_same_on_every_run)
{
    // The build passes the description files as one comma-separated string, so a path that
    // contains a comma would be torn apart.
    const QStringList descriptions = QString::fromUtf8(SOAP_DESCRIPTIONS).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Without any descriptions there would be no output whose sameness could be tested.
    ASSERT_FALSE(descriptions.isEmpty());
    QTemporaryDir first, second;
    int exitCode = 0;
    run(QStringList{QStringLiteral("--out"), first.path()} + descriptions, &exitCode);
    ASSERT_EQ(exitCode, 0);
    // the reverse file order must not matter either
    QStringList reversed(descriptions.rbegin(), descriptions.rend());
    run(QStringList{QStringLiteral("--out"), second.path()} + reversed, &exitCode);
    ASSERT_EQ(exitCode, 0);
    // Equal digests mean the same set of relative file names with the same bytes, so a timestamp
    // or an absolute output path in a generated file would show up here.
    EXPECT_EQ(digestOf(first.path()), digestOf(second.path()));
}

} // namespace
