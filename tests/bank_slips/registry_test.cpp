/*
 * Checks how a bank code leads to its rule, which message a caller gets when the bank or the
 * wanted operation is missing, and how the banks answer file operations. Lookups go through one
 * registry shared by the whole process, so a rule registered in one test is still there for the
 * next. The made-up banks 990, 991 and 993 differ in what they offer. The last test swaps the rule
 * of bank 341 and has to put the plain one back, because other tests expect that bank to offer no
 * file operations.
 */
#include "bankruleregistry.h"
#include "bankslipserror.h"
#include "bsCobranca.h"
#include "testtitles.h"
#include "bsCob341.h"

#include <gtest/gtest.h>

using namespace bank_slips;

namespace {

// Gives the text of the BankSlipError the call throws, or "<no error>" when it returns normally,
// so one comparison covers both outcomes. An unrelated exception passes through and fails the
// test.
QString messageOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const BankSlipError &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// Three one-character lines, as a file holds them.
FileLines tresLinhas()
{
    FileLines lines;
    // The views appended below do not own their characters, so they point into a buffer obtained
    // from the list itself; a local array would be gone once the function returns.
    char *bytes = lines.addBuffer(3);
    std::copy_n("abc", 3, bytes);
    for (int i = 0; i < 3; ++i)
        lines.append(QLatin1StringView(bytes + i, 1));
    return lines;
}

TbsTitulo tituloDoBanco(const QString &codigo)
{
    TbsTitulo t;
    t.Cedente.ContaBancaria.Banco.setCodigo(codigo);
    t.NossoNumero = "123";
    t.DataVencimento = QDate(2024, 5, 17);
    return t;
}

// A bank of the tests' own, offering what it is told to.
class TestRule : public BankRule
{
public:
    // The set given here decides what the bank offers, not the functions overridden below: 990
    // gets an empty set and its name is then refused, although GetNomeBanco would return one.
    TestRule(QString code, Operations_t ops) : m_code(std::move(code)), m_ops(ops) {}
    QString ClassName() const override { return "TbsBanco" + m_code; }
    Operations_t Operations() const override { return m_ops; }
    QString GetNomeBanco() const override { return "Banco de teste"; }
    void digitoNossoNumero(const TbsTitulo &, FieldBuffer &out) const override { out.ch('7'); }
    void campoLivre(const TbsTitulo &, FieldBuffer &out) const override { out.literal("12345"); }

private:
    QString m_code;
    Operations_t m_ops;
};

// Starts as an Operations_t so that the flags joined to it build a set. Bank 991 gets the five
// operations, and 993 the same set with OpLerRetorno masked out.
const BankRule::Operations_t kAll = BankRule::Operations_t(BankRule::OpGetNomeBanco)
    | BankRule::OpCalcularDigitoNossoNumero | BankRule::OpGetCampoLivreCodigoBarra | BankRule::OpGerarRemessa
    | BankRule::OpLerRetorno;

// Each test that uses the made-up banks calls this first, so it also works when run alone or in
// another order. The static flag makes later calls return at once; registering again would replace
// the rule objects.
void registerTestRules()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto &r = BankRuleRegistry::instance();
    r.registerRule(std::make_shared<TestRule>("990", BankRule::Operations_t()));
    r.registerRule(std::make_shared<TestRule>("991", kAll));
    r.registerRule(std::make_shared<TestRule>("993", kAll & ~BankRule::Operations_t(BankRule::OpLerRetorno)));
}

} // namespace

TEST(BankRuleRegistry, holds_the_28_banks_under_their_class_names)
{
    for (const QString &code : test::codigosBancos()) {
        SCOPED_TRACE(code.toStdString());
        const BankRule *rule = BankRuleRegistry::instance().find(code);
        // Stops the test on a null rule, since the lines below dereference it; the codes later in
        // the list are then not tried.
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->ClassName(), "TbsBanco" + code);
        EXPECT_EQ(BankRuleRegistry::instance().findClass(QString("TbsBanco" + code)), rule);
        EXPECT_TRUE(rule->Offers(BankRule::OpGetNomeBanco));
        EXPECT_TRUE(rule->Offers(BankRule::OpCalcularDigitoNossoNumero));
        EXPECT_TRUE(rule->Offers(BankRule::OpGetCampoLivreCodigoBarra));
    }
    // Unknown codes give a null pointer and no exception, even when the text is not a number. 229
    // has no rule of its own, and 000 is the code an unset bank reports.
    EXPECT_EQ(BankRuleRegistry::instance().find(u"229"), nullptr);
    EXPECT_EQ(BankRuleRegistry::instance().find(u"000"), nullptr);
    EXPECT_EQ(BankRuleRegistry::instance().find(u"AB1"), nullptr);
}

TEST(BankRuleRegistry, reports_a_missing_bank_with_the_callers_message)
{
    TbsBanco semBanco;
    EXPECT_EQ(messageOf([&] { semBanco.Nome(); }), "O banco 000 não está disponível");
    TbsBanco b41;
    // A short code is filled with zeros in front, so "41" is reported as 041.
    b41.setCodigo("41");
    EXPECT_EQ(messageOf([&] { b41.Nome(); }), "O banco 041 não está disponível");

    TbsTitulo t = tituloDoBanco("999");
    EXPECT_EQ(messageOf([&] { t.DigitoNossoNumero(); }), "Os boletos para o banco 999 não estão disponíveis");
    EXPECT_EQ(messageOf([&] { t.CodigoBarra(); }), "Os boletos para o banco 999 não estão disponíveis");

    // Bank 229 is looked up as itself but named 237 in the title's messages.
    TbsTitulo t229 = tituloDoBanco("229");
    EXPECT_EQ(messageOf([&] { t229.CalcularDigitoNossoNumero(); }),
              "Os boletos para o banco 237 não estão disponíveis");
    EXPECT_EQ(messageOf([&] { t229.CodigoBarra(); }), "Os boletos para o banco 237 não estão disponíveis");
    EXPECT_EQ(messageOf([&] { t229.Cedente.ContaBancaria.Banco.Nome(); }), "O banco 229 não está disponível");
    EXPECT_TRUE(t229.ChaveASBACE.isEmpty());
}

TEST(BankRuleRegistry, reports_a_missing_operation_with_the_callers_message)
{
    registerTestRules();
    TbsBanco b;
    b.setCodigo("990");
    EXPECT_EQ(messageOf([&] { b.Nome(); }), "O nome do banco 990 não está disponível");
    TbsTitulo t = tituloDoBanco("990");
    // A marker value: CodigoBarra fails below, and finding the marker afterwards shows that the
    // failure neither cleared nor replaced the key.
    t.ChaveASBACE = "antes";
    EXPECT_EQ(messageOf([&] { t.DigitoNossoNumero(); }),
              "O cálculo do dígito do nosso número para o banco 990 não está disponível");
    EXPECT_EQ(messageOf([&] { t.CodigoBarra(); }),
              "A geração de código de barras para títulos do banco 990 não está disponível");
    EXPECT_EQ(t.ChaveASBACE, "antes");

}

TEST(BankRuleRegistry, file_dispatch_names_a_missing_bank_or_file_operation)
{
    registerTestRules();
    using namespace Mensagens;
    // Of the two texts passed on, the first is for a code without a rule and the second for a rule
    // that lacks the operation. The %1 in them takes the bank code.
    const auto remessa = [](const char16_t *code) {
        return messageOf([code] {
            regraParaOperacao(QStringView(code), BankRule::OpGerarRemessa, ArquivosIndisponiveis, RemessaIndisponivel);
        });
    };
    const auto retorno = [](const char16_t *code) {
        return messageOf([code] {
            regraParaOperacao(QStringView(code), BankRule::OpLerRetorno, ArquivosIndisponiveis, RetornoIndisponivel);
        });
    };
    EXPECT_EQ(remessa(u"998"), "Processamento de arquivos remessa / retorno para o banco 998 não está disponível");
    EXPECT_EQ(retorno(u"998"), "Processamento de arquivos remessa / retorno para o banco 998 não está disponível");
    EXPECT_EQ(remessa(u"990"), "A geração de arquivo remessa para o banco 990 não está disponível");
    EXPECT_EQ(retorno(u"993"), "O processamento de arquivo retorno do banco 993 não está disponível");
    // 993 lacks just the return operation, so the same bank passes here and is refused above.
    EXPECT_EQ(remessa(u"993"), "<no error>");
    // The three characters read from a file are used as they stand.
    EXPECT_EQ(retorno(u" 41"), "Processamento de arquivos remessa / retorno para o banco  41 não está disponível");
    // Without the CNAB library's classes, banks 104, 341 and 653 offer no files.
    EXPECT_EQ(remessa(u"341"), "A geração de arquivo remessa para o banco 341 não está disponível");
    EXPECT_EQ(retorno(u"104"), "O processamento de arquivo retorno do banco 104 não está disponível");
}

TEST(BankRuleRegistry, finds_the_bank_by_its_formatted_code)
{
    registerTestRules();
    TbsBanco b;
    b.setCodigo("0991");
    EXPECT_EQ(b.Nome(), "Banco de teste");
    // Addresses are compared, so the dispatch must hand out the registry's own object and not a
    // copy.
    EXPECT_EQ(&regraParaOperacao(u"991", BankRule::OpGetNomeBanco, "", ""),
              BankRuleRegistry::instance().find(u"991"));
    // A four-digit code is the bank of its last three; five digits are refused.
    EXPECT_EQ(messageOf([] { regraParaOperacao(u"1234", BankRule::OpGetNomeBanco, "%1", "%1"); }), "234");
    // Here the message is the field formatter's and not "%1": five digits fail to fit four places,
    // so the call ends before a missing bank is reported.
    EXPECT_EQ(messageOf([] { regraParaOperacao(u"12345", BankRule::OpGetNomeBanco, "%1", "%1"); }),
              "O valor \"12345\" não cabe em um campo numérico de 4 posições");
}

TEST(BankRuleRegistry, bank_names_and_file_operations_follow_the_bank_table)
{
    // Nada: the file calls return without error and change nothing. Recusa: both throw.
    // RecusaRetornoComoRemessa: both throw, but the text for the return file speaks of a
    // remittance. Cnab: the rule does not offer the operations, so they are not called.
    enum Arquivo { Nada, Recusa, RecusaRetornoComoRemessa, Cnab };
    // codigoMensagem is the code expected in the refusal, which need not be the bank's own: 275
    // refuses as 356, yet under its own name. It is empty in rows whose branch compares no
    // message. Names must match to the character, including the space in front of 212's.
    const struct { const char *code; const char *nome; Arquivo arquivo; const char *codigoMensagem; } rows[] = {
        {"001", "Banco do Brasil SA", Recusa, "001"},
        {"004", "BANCO DO NORDESTE", Recusa, "004"},
        {"021", "BANESTES", Recusa, "021"},
        {"033", "Santander", Recusa, "033"},
        {"094", "Banco FINAXIS", Nada, ""},
        {"104", "Caixa Econ. Federal", Cnab, ""},
        {"212", " Banco Original S/A", Recusa, "212"},
        {"224", "BANCO FIBRA", Nada, ""},
        {"237", "BRADESCO S.A.", Nada, ""},
        {"246", "ABC do Brasil", Recusa, "246"},
        {"275", "Banco Real S.A.", Recusa, "356"},
        {"329", "QI SCD", Nada, ""},
        {"341", "Banco Itaú S.A.", Cnab, ""},
        {"347", "SUDAMERIS", RecusaRetornoComoRemessa, "347"},
        {"356", "Banco Real ABN AMRO", Recusa, "356"},
        {"399", "HSBC", Recusa, "399"},
        {"409", "UNIBANCO", Recusa, "409"},
        {"422", "Banco Safra", Recusa, "422"},
        {"453", "BANCO RURAL", Recusa, "453"},
        {"457", "UY3", Nada, ""},
        {"479", "Bank Boston", Recusa, "479"},
        {"604", "BANCO INDUSTRIAL DO BRASIL", RecusaRetornoComoRemessa, "604"},
        {"643", "Banco Pine S/A", Recusa, "643"},
        {"653", "Banco Indusval S. A. - Voiter", Cnab, ""},
        {"707", "DAYCOVAL", Nada, ""},
        {"745", "CITIBANK", Recusa, "745"},
        {"748", "SICREDI", Nada, ""},
        {"756", "SICOOB", Nada, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.code);
        const BankRule *rule = BankRuleRegistry::instance().find(QString::fromLatin1(row.code));
        ASSERT_NE(rule, nullptr);
        TbsBanco b;
        b.setCodigo(row.code);
        EXPECT_EQ(b.Nome(), QString::fromUtf8(row.nome));

        TbsCobranca c;
        c.Titulos.Add(tituloDoBanco(row.code));
        FileRecords lines;
        lines.append("kept");
        const QString nome = QString::fromUtf8(row.nome);
        const QString codigo = QString::fromLatin1(row.codigoMensagem);
        switch (row.arquivo) {
        case Nada:
            // The list starts empty so that anything GerarRemessa wrote would show. The title is
            // removed before LerRetorno for the same reason: a title read from the three lines
            // would raise the count.
            lines.clear();
            EXPECT_FALSE(rule->GerarRemessa(c, lines));
            EXPECT_TRUE(lines.isEmpty());
            c.Titulos.Clear();
            rule->LerRetorno(c, tresLinhas());
            EXPECT_EQ(c.Titulos.Count(), 0);
            break;
        case Recusa:
        case RecusaRetornoComoRemessa:
            // The rule is called directly, without regraParaOperacao, so this refusal comes from
            // the bank's own function and not from the dispatch.
            EXPECT_EQ(messageOf([&] { rule->GerarRemessa(c, lines); }),
                      QString("Geração de arquivo remessa não está disponível para o banco %1 - %2").arg(codigo, nome));
            EXPECT_EQ(c.Titulos.Count(), 1);
            EXPECT_EQ(messageOf([&] { rule->LerRetorno(c, tresLinhas()); }),
                      QString(row.arquivo == Recusa
                                  ? "Processamento de arquivo retorno não está disponível para o banco %1 - %2"
                                  : "Processamento de arquivo remessa não está disponível para o banco %1 - %2")
                          .arg(codigo, nome));
            break;
        case Cnab:
            // Written and read by the CNAB library, which registers its own class.
            EXPECT_FALSE(rule->Offers(BankRule::OpGerarRemessa));
            EXPECT_FALSE(rule->Offers(BankRule::OpLerRetorno));
            break;
        }
    }
}

namespace {
// What a library that adds file operations to a bank does: derive from the
// bank's rule and register under the same name.
class Itau341ComArquivos : public TbsBanco341
{
public:
    // The flag is needed besides the override: the dispatch goes by the offered set and would
    // otherwise report the operation as unavailable. Joining it to the base set keeps what the
    // bank already offers.
    Operations_t Operations() const override { return TbsBanco341::Operations() | OpGerarRemessa; }
    bool GerarRemessa(TbsCobranca &, FileRecords &remessa) const override
    {
        remessa.append("REMESSA");
        return true;
    }
};
} // namespace

TEST(BankRuleRegistry, a_rule_registered_under_an_existing_name_replaces_it)
{
    auto &registry = BankRuleRegistry::instance();
    registry.registerRule(std::make_shared<Itau341ComArquivos>());
    const BankRule &rule = regraParaOperacao(u"341", BankRule::OpGerarRemessa, Mensagens::ArquivosIndisponiveis,
                                             Mensagens::RemessaIndisponivel);
    TbsCobranca c;
    FileRecords lines;
    EXPECT_TRUE(rule.GerarRemessa(c, lines));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.at(0), "REMESSA");
    EXPECT_EQ(registry.findClass(u"TbsBanco341"), &rule);
    EXPECT_EQ(rule.GetNomeBanco(), QStringLiteral("Banco Itaú S.A.")); // the rest stays the bank's
    // Puts the plain rule back for the other tests. From here on the reference above belongs to
    // the replaced object, so the last check asks the registry afresh.
    registry.registerRule(std::make_shared<TbsBanco341>());
    EXPECT_FALSE(registry.find(u"341")->Offers(BankRule::OpGerarRemessa));
}
