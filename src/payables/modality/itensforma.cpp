/*
 * Holds the fixed payment-kind lists of eight paying banks and writes into the modality row what
 * choosing an item implies. EscolheItemForma turns a combo position into a kind, stores kind and
 * text in the row, then hands over to the rules of that bank. Those rules change the row through
 * LinhaForma and reach the user and the lookups through the AcoesForma callbacks, each tested for
 * presence before it is called. Within a rule the order of statements matters, because general
 * defaults are written first and later lines overwrite or clear them. FolhasHSBC also decides the
 * sheets to show, while the other banks return a Decisao that is empty or, for Itaú's PIX kinds,
 * holds one option to select.
 */
#include "itensforma.h"

namespace modalidade {

namespace {

using C = Controle;

// Texts go through fromUtf8 because they carry accents, which a Latin-1 conversion would garble;
// the kinds are plain digits. The order given is the order kept, and EscolheItemForma indexes the
// list by combo position.
std::vector<ItemForma> itens(std::initializer_list<std::pair<const char *, const char *>> lista)
{
    std::vector<ItemForma> r;
    for (const auto &[texto, kind] : lista)
        r.push_back({QString::fromUtf8(texto), QLatin1String(kind)});
    return r;
}

const std::vector<ItemForma> kBrasil = itens({
    {"Crédito em Conta Corrente", "01"},
    {"Crédito Administrativo", "02"},
    {"DOC/TED - Documento de Crédito", "03"},
    {"Cartão Salário", "04"},
    {"Crédito em Conta Poupança", "05"},
    {"OP à disposição", "10"},
    {"Liquidação de Títulos do próprio Banco", "30"},
    {"Pagamento de Títulos de outros Bancos", "31"},
    {"Pagamento de Contas e Tributos com Código de Barras", "11"},
    {"Tributo - DARF Normal", "16"},
    {"Tributo - GPS (Guia da Previdência Social)", "17"},
    {"Tributo - DARF Simples", "18"},
    {"Tributo - DARJ", "21"},
    {"Tributo - GARE-SP ICMS", "22"},
    {"Tributo - GARE-SP DR", "23"},
    {"Tributo - GARE-SP ITCMD", "24"},
});

// The order of this list is part of the rules: real() recognises the kinds without a payee by
// their position, so adding, removing or moving an item means adjusting the range there.
const std::vector<ItemForma> kReal = itens({
    {"Crédito em Conta Corrente", "01"},
    {"Cheque Pagamento / Administrativo", "02"},
    {"DOC / TED", "03"},
    {"Recibo (OP à Disposição)", "10"},
    {"Pagamento de Contas e Tributos com Código de Barras", "11"},
    {"Tributo - DARF Normal", "16"},
    {"Tributo - GPS (Guia da Previdência Social)", "17"},
    {"Tributo - DARF Simples", "18"},
    {"Pagamento com Autenticação", "20"},
    {"Tributo - GARE SP ICMS", "22"},
    {"Tributo - GARE SP DR", "23"},
    {"Tributo - GARE SP ITCMD", "24"},
    {"Tributo - IPVA SP", "25"},
    {"Tributo - Licenciamento SP", "26"},
    {"Tributo - DPVAT SP", "27"},
    {"Liquidação de Títulos do Próprio Banco", "30"},
    {"Pagamento de Títulos de Outros Bancos", "31"},
    {"TED - Outra Titularidade", "41"},
    {"TED - Mesma Titularidade", "43"},
});

// The same codes mean other things here than in the other lists: "01" pays into other banks and
// "02" into Unibanco itself, and "05" is a tax, not a savings credit. Rules cannot be shared
// between banks by kind alone.
const std::vector<ItemForma> kUnibanco = itens({
    {"Crédito em Conta Corrente de Outros Bancos (DOC / TED)", "01"},
    {"Crédito em Conta Corrente do Unibanco", "02"},
    {"OCT (Ordem de Créd. por Teleprocessamento)/Cobrança Especial", "03"},
    {"Ordem Pagamento/Cheque Administrativo", "04"},
    {"Liquidação de Títulos do Próprio Banco", "30"},
    {"Pagamento de Títulos de Outros Bancos", "31"},
    {"Tributo - DARF Simples", "05"},
    {"Tributo - DARF Normal", "06"},
    {"Tributo - GPS (Guia da Previdência Social)", "07"},
});

// Kinds have three digits here, and citibank() compares them as text, so the leading zero has to
// stay.
const std::vector<ItemForma> kCitibank = itens({
    {"DOC COMPE", "071"},
    {"Transf. de fundos de uma conta Citibank para outra conta Citibank", "072"},
    {"Cheque administrativo", "073"},
    {"Pagamento de título bancário (Ficha de Compensação)", "081"},
    {"TED (novo)", "083"},
});

const std::vector<ItemForma> kItau = itens({
    {"CRÉDITO EM CONTA CORRENTE NO ITAÚ", "01"},
    {"CHEQUE PAGAMENTO/ADMINISTRATIVO", "02"},
    {"DOC \"C\"", "03"},
    {"CRÉDITO EM CONTA POUPANÇA NO ITAÚ", "05"},
    {"CRÉDITO EM CONTA CORRENTE DE MESMA TITULARIDADE", "06"},
    {"DOC \"D\"", "07"},
    {"ORDEM DE PAGAMENTO À DISPOSIÇÃO", "10"},
    {"PAGAMENTO DE CONCESSIONÁRIAS", "13"},
    {"DARF NORMAL", "16"},
    {"GPS - GUIA DA PREVIDÊNCIA SOCIAL", "17"},
    {"DARF SIMPLES", "18"},
    {"IPTU", "19"},
    {"GARE - SP ICMS", "22"},
    {"IPVA", "25"},
    {"DPVAT", "27"},
    {"GR-PR - COM CÓDIGO DE BARRAS", "28"},
    {"PAGAMENTO DE TÍTULOS EM COBRANÇA NO ITAÚ", "30"},
    {"PAGAMENTO DE TÍTULOS EM COBRANÇA EM OUTROS BANCOS", "31"},
    {"TED - OUTRO TITULAR", "41"},
    {"TED - MESMO TITULAR", "43"},
    {"CARTÃO SALÁRIO", "60"},
    {"PIX TRANSFERÊNCIA", "45"},
    {"PIX QR-CODE", "47"},
});

// "01" must stay first: santander() proposes a supplier bank for positions above 0, while "01"
// takes bank 33 through CreditoNoProprioBanco.
const std::vector<ItemForma> kSantander = itens({
    {"Crédito em Conta Corrente", "01"},
    {"Transferências para outros bancos (DOC, TED CIP e TED STR)", "03"},
    {"Crédito em Conta Poupança", "05"},
    {"Ordem de Pagamento/Recibo", "10"},
    {"Pagamento de Contas e Tributos com Código de Barras", "11"},
    {"Tributo - DARF Normal", "16"},
    {"Tributo - GPS (Guia da Previdência Social)", "17"},
    {"Tributo - DARF Simples", "18"},
    {"Caixa \"Autenticação\"", "20"},
    {"Tributo - GARE SP ICMS", "22"},
    {"Tributo - GARE SP DR", "23"},
    {"Tributo - GARE SP ITCMD", "24"},
    {"Tributo - IPVA SP, RS e MG", "25"},
    {"Tributo - LICENCIAMENTO SP, RS e MG", "26"},
    {"Tributo - DPVAT SP, RS e MG", "27"},
    {"Liquidação de Títulos do Próprio Banco", "30"},
    {"Liquidação de Títulos outros Bancos", "31"},
    {"Ordem de Crédito por Teleprocessamento - OCT", "35"},
});

// The FEBRABAN payment forms, in alphabetical order.
const std::vector<ItemForma> kBradesco = itens({
    {"Cadastro de favorecidos", "99"},
    {"Cartão Salário", "04"},
    {"Cheque Pagamento / Administrativo", "02"},
    {"Crédito em Conta Corrente", "01"},
    {"Crédito em Conta Poupança", "05"},
    {"Débito em Conta Corrente", "50"},
    {"Depósito Judicial em Conta Corrente", "71"},
    {"Depósito Judicial em Poupança", "72"},
    {"DOC/TED", "03"},
    {"Extrato de Conta Corrente", "40"},
    {"Extrato de Conta Investimento", "73"},
    {"Extrato para Gestão de Caixa", "70"},
    {"Liquidação de Títulos do Próprio Banco", "30"},
    {"OP à Disposição", "10"},
    {"Pagamento com Autenticação", "20"},
    {"Pagamento de Contas e Tributos com Código de Barras", "11"},
    {"Pagamento de Títulos de Outros Bancos", "31"},
    {"Pix QR-CODE", "47"},
    {"Pix Transferência", "45"},
    {"TED - Mesma Titularidade", "43"},
    {"TED - Outra Titularidade", "41"},
    {"TED para Transferência de Conta Investimento", "44"},
    {"Tributo - DARF Normal", "16"},
    {"Tributo - DARF Simples", "18"},
    {"Tributo - DARJ", "21"},
    {"Tributo - DPVAT", "27"},
    {"Tributo - GARE-SP DR", "23"},
    {"Tributo - GARE-SP ICMS", "22"},
    {"Tributo - GARE-SP ITCMD", "24"},
    {"Tributo - GPS (Guia da Previdência Social)", "17"},
    {"Tributo - IPTU - Prefeituras", "19"},
    {"Tributo - IPVA", "25"},
    {"Tributo - Licenciamento", "26"},
});

// Choosing one of these items stores kind and description and nothing more, since EscolheItemForma
// applies the bank 237 rules just for the CNAB 240 layout.
const std::vector<ItemForma> kBradescoAntigo = itens({
    {"Crédito Conta Corrente", "01"},
    {"Cheque OP - Ordem Pagamento", "02"},
    {"DOC - Documento Ordem de Crédito", "03"},
    {"Crédito Conta Corrente Real Time", "05"},
    {"TED CIP", "07"},
    {"TED STR", "08"},
    {"Título de Terceiro (Boleto Bancário)", "31"},
    {"Rastreamento de Titulo (DDA)", "30"},
});

// The last item is blank. Choosing it stores a null kind and an empty description, and FolhasHSBC
// then leaves the sheets as they are.
const std::vector<ItemForma> kHSBC = itens({
    {"Crédito Conta Corrente", "01"},
    {"Crédito Administrativo", "02"},
    {"DOC - Documento de Crédito", "03"},
    {"Crédito em Conta Poupança", "05"},
    {"Emissão de Cheque Salário", "07"},
    {"Arrecadação de Tributos Federais", "34"},
    {"Liquidação de Títulos em Carteira de Cobrança no HSBC", "30"},
    {"Liquidação de Títulos em Carteira em outros Bancos", "31"},
    {"", ""},
});

// itensForma returns a reference, so banks without a fixed list need an empty list that outlives
// the call.
const std::vector<ItemForma> kNenhum;

// A default for new rows: a person type already filled in is kept, and rows being edited are not
// touched.
void pessoaFisica(LinhaForma &linha)
{
    if (linha.inserindo() && linha.vazio(QStringLiteral("TIPO_PESSOA_FAVORECIDO")))
        linha.define(QStringLiteral("TIPO_PESSOA_FAVORECIDO"), QStringLiteral("F"));
}

void limpaInss(LinhaForma &linha)
{
    linha.limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
}

void limpaContribuinte(LinhaForma &linha)
{
    linha.limpa({"TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE"});
}

// Writes empty strings where limpa() writes nulls; vazio() treats both as empty. Bank and agency
// stay, unlike in limpaAgenciaConta and limpaBancoEConta.
void esvaziaConta(LinhaForma &linha)
{
    linha.define(QStringLiteral("CONTA_CORRENTE_FORNECEDOR"), QString());
    linha.define(QStringLiteral("DIGITO_CONTA_FORNECEDOR"), QString());
}

void limpaAgenciaConta(LinhaForma &linha)
{
    linha.limpa({"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR",
                 "DIGITO_CONTA_FORNECEDOR"});
}

// The bank's name goes together with its code, so the row does not keep the name of a bank it no
// longer has.
void limpaBancoEConta(LinhaForma &linha)
{
    linha.limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO"});
    limpaAgenciaConta(linha);
}

// Overwrites whatever the field holds, without testing for empty, so the last call in a rule wins.
// Rows being edited keep their value.
void finalidadeAoInserir(LinhaForma &linha, const char *valor)
{
    if (linha.inserindo())
        linha.define(QStringLiteral("FINALIDADE_DOC"), QLatin1String(valor));
}

// The supplier's PIX key fills an empty key and key type.
void padroesPix(LinhaForma &linha, const AcoesForma &a)
{
    // Nothing is looked up when both fields are filled, which spares the callback. With one of
    // them empty the lookup runs and fills just that one.
    if (!a.pixFornecedor || (!linha.vazio(QStringLiteral("CHAVE_PIX")) && !linha.vazio(QStringLiteral("TIPO_CHAVE"))))
        return;
    const auto [tipo, chave] = a.pixFornecedor();
    if (linha.vazio(QStringLiteral("CHAVE_PIX")))
        linha.define(QStringLiteral("CHAVE_PIX"), chave);
    if (linha.vazio(QStringLiteral("TIPO_CHAVE")))
        linha.define(QStringLiteral("TIPO_CHAVE"), tipo);
}

// Kind "18" on a new row shows the layering: FINALIDADE_DOC becomes "20", then "98" in the last
// branch, and the revenue code and accumulated gross revenue get their defaults. An empty kind
// stops after the general defaults.
void brasil(const QString &kind, LinhaForma &linha, const AcoesForma &a)
{
    limpaInss(linha);
    pessoaFisica(linha);
    finalidadeAoInserir(linha, "20");
    if (kind == u"01") {
        CreditoNoProprioBanco(1, linha, a);
        limpaContribuinte(linha);
    } else if (kind == u"02") {
        esvaziaConta(linha);
        limpaContribuinte(linha);
    } else if (kind == u"03") {
        limpaContribuinte(linha);
    } else if (kind == u"04") {
        // Written when editing as well, so it replaces a value the row already had, unlike the
        // insert-only defaults around it.
        linha.define(QStringLiteral("FINALIDADE_DOC"), QStringLiteral("30"));
        limpaContribuinte(linha);
    } else if (kind == u"05") {
        finalidadeAoInserir(linha, "20");
    } else if (kind == u"10") {
        limpaBancoEConta(linha);
    } else if (!kind.isEmpty()) {
        // Reached by the slips and taxes, that is "11", "16" to "18", "21" to "24", "30" and "31".
        // The contributor fields are left alone here, while most of the branches above clear them.
        finalidadeAoInserir(linha, "98");
        if (kind == u"18" && linha.inserindo()) {
            linha.define(QStringLiteral("CODIGO_RECEITA_TRIBUTO"), QStringLiteral("6106"));
            linha.define(QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA"), 0);
        }
    }
}

// The tests are independent, not an else chain, so one kind can pass several. Kind "10" first gets
// bank 356, then has its account emptied, then loses the contributor fields.
void real(int indice, const QString &kind, LinhaForma &linha, const AcoesForma &a)
{
    limpaInss(linha);
    if (linha.inserindo()) {
        pessoaFisica(linha);
        linha.define(QStringLiteral("TIPO_CONTRIBUINTE"), QStringLiteral("2"));
        linha.define(QStringLiteral("FINALIDADE_DOC"), QStringLiteral("20"));
    }
    if (naLista(kind, {"01", "10"}))
        CreditoNoProprioBanco(356, linha, a);
    if (naLista(kind, {"02", "10"}))
        esvaziaConta(linha);
    // Must come after the insert defaults, since it removes the contributor type "2" that they
    // have just written for these kinds.
    if (naLista(kind, {"01", "02", "03", "10", "31", "41", "43"}))
        limpaContribuinte(linha);
    // An empty PAGAMENTO_FGTS reads as 0 and so gives "98"; a nonzero one gives "22". Both replace
    // the "20" set above.
    if (kind == u"11" && linha.inserindo())
        linha.define(QStringLiteral("FINALIDADE_DOC"),
                     linha.inteiro(QStringLiteral("PAGAMENTO_FGTS")) == 0 ? QStringLiteral("98") : QStringLiteral("22"));
    if (naLista(kind, {"16", "17", "18", "22", "23", "24", "25"}))
        finalidadeAoInserir(linha, "22");
    if (kind == u"18" && linha.inserindo()) {
        linha.define(QStringLiteral("CODIGO_RECEITA_TRIBUTO"), QStringLiteral("6106"));
        linha.define(QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA"), 0);
    }
    if (naLista(kind, {"26", "27"}))
        linha.define(QStringLiteral("FINALIDADE_DOC"), QStringLiteral("22"));
    if (kind == u"27")
        linha.define(QStringLiteral("NUMERO_PARCELA_NOTIFICACAO"), QStringLiteral("5"));
    if (naLista(kind, {"30", "31"}))
        linha.define(QStringLiteral("FINALIDADE_DOC"), QStringLiteral("98"));
    // The taxes carry no payee.
    if (indice < 0 || (indice >= 5 && indice <= 14)) {
        // Positions 5 to 14 of kReal run from kind "16" to kind "27", with "20" at position 8
        // among them. No item chosen counts the same. This has to follow pessoaFisica, whose "F"
        // would otherwise remain on a row without a payee name.
        linha.define(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), QString());
        linha.define(QStringLiteral("TIPO_PESSOA_FAVORECIDO"), QString());
    }
}

void unibanco(const QString &kind, LinhaForma &linha, const AcoesForma &a)
{
    limpaInss(linha);
    if (linha.inserindo()) {
        pessoaFisica(linha);
        linha.define(QStringLiteral("CODIGO_COMPENSACAO"), QStringLiteral("5"));
    }
    if (naLista(kind, {"01", "02", "03", "04", "30", "31"}))
        limpaContribuinte(linha);
    if (naLista(kind, {"01", "02"}))
        finalidadeAoInserir(linha, "2");
    // "01" is left out because in this list it credits other banks, so the supplier bank may
    // differ from 409.
    if (naLista(kind, {"02", "03", "04"}))
        CreditoNoProprioBanco(409, linha, a);
    // Empties the purpose in edit mode too, so a value left by a previously chosen kind does not
    // stay.
    if (kind == u"03")
        linha.define(QStringLiteral("FINALIDADE_DOC"), QString());
    if (kind == u"04")
        finalidadeAoInserir(linha, "7");
    if (kind == u"31")
        linha.define(QStringLiteral("FINALIDADE_DOC"), QStringLiteral("9"));
    // For the taxes both values are written in edit mode too, so switching an existing row to a
    // tax replaces what the earlier kind left.
    if (naLista(kind, {"05", "06", "07"})) {
        linha.define(QStringLiteral("TIPO_CONTRIBUINTE"), QStringLiteral("1"));
        linha.define(QStringLiteral("FINALIDADE_DOC"), QStringLiteral("6"));
    }
    if (kind == u"05" && linha.inserindo())
        linha.define(QStringLiteral("CODIGO_RECEITA_TRIBUTO"), QStringLiteral("6106"));
}

// Purpose and clearing code are cleared for each kind, whatever the mode. The branch code survives
// for "073" alone; choosing no item clears it as well.
void citibank(const QString &kind, LinhaForma &linha)
{
    limpaInss(linha);
    linha.limpa({"FINALIDADE_DOC", "CODIGO_COMPENSACAO"});
    pessoaFisica(linha);
    if (kind != u"073")
        linha.limpa(QStringLiteral("CODIGO_FILIAL"));
}

void itau(const QString &kind, LinhaForma &linha, const AcoesForma &a, Decisao &d)
{
    if (linha.inserindo()) {
        pessoaFisica(linha);
        linha.define(QStringLiteral("TIPO_CONTRIBUINTE"), QStringLiteral("2"));
        linha.define(QStringLiteral("FINALIDADE_DOC"), QStringLiteral("20"));
    }
    if (naLista(kind, {"02", "10"}))
        limpaAgenciaConta(linha);
    if (naLista(kind, {"45", "47"})) {
        // The two PIX kinds exclude each other's data: "45" pays by key and drops the QR code,
        // "47" pays by QR code and drops key and key type. Neither uses a bank account, so bank,
        // agency and account go in both cases.
        if (kind == u"45")
            padroesPix(linha, a);
        limpaBancoEConta(linha);
        if (kind == u"45")
            linha.limpa(QStringLiteral("PIX_QRCODE"));
        else
            linha.limpa({"TIPO_CHAVE", "CHAVE_PIX"});
        // Positions count from 0, so this selects the third option. The row is not written here;
        // the choice travels back in the Decisao.
        d.escolhe[C::GrupoFinalidadePix] = 2;
    }
    // The INSS parameters survive for "16" alone, so moving from that kind to another does not
    // leave them behind.
    if (kind != u"16")
        limpaInss(linha);
}

void santander(int indice, const QString &kind, LinhaForma &linha, const AcoesForma &a)
{
    limpaInss(linha);
    // Position 0 is skipped because its kind "01" settles the bank below. For the others, for
    // example position 1 with kind "03", a non-null proposal replaces the row's bank even if one
    // was filled in; a null one leaves it.
    if (linha.editando() && indice > 0 && a.bancoProposto) {
        const QVariant proposto = a.bancoProposto();
        if (!proposto.isNull()) {
            linha.define(QStringLiteral("CODIGO_BANCO_FORNECEDOR"), proposto);
            linha.define(QStringLiteral("BANCO_CREDITO"), a.nomeBanco ? a.nomeBanco(proposto) : QString());
        }
    }
    finalidadeAoInserir(linha, "20");
    // The clearing code is set for "01" and "03" in both modes; other kinds keep what the row has.
    if (kind == u"01") {
        linha.define(QStringLiteral("CODIGO_COMPENSACAO"), QStringLiteral("000"));
        CreditoNoProprioBanco(33, linha, a,
                              QStringLiteral("Atenção !\r\n\r\nÉ necessário que o fornecedor, possua uma conta no "
                                             "Banco Santander para efetuar o pagamento!!"));
    } else if (kind == u"03") {
        linha.define(QStringLiteral("CODIGO_COMPENSACAO"), QStringLiteral("700"));
    } else if (kind == u"10") {
        limpaAgenciaConta(linha);
    }
    if (kind != u"16")
        limpaInss(linha);
    // These kinds can carry the title's remark. For the rest the user is told that it will not be
    // sent, but the choice stands and the row is not changed by the warning.
    const bool permiteObservacao = naLista(kind, {"01", "03", "05", "10", "20"});
    if (!permiteObservacao && !a.observacaoPagfor.trimmed().isEmpty() && a.avisa)
        a.avisa(QStringLiteral("Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade selecionada não "
                               "permite o envio.\r\nPor Favor verificar."));
}

// Runs for the CNAB 240 layout. Kind "02" drops agency and account but keeps the bank, whereas the
// PIX kinds drop the bank too.
void bradesco(const QString &kind, LinhaForma &linha, const AcoesForma &a)
{
    if (linha.inserindo()) {
        pessoaFisica(linha);
        linha.define(QStringLiteral("TIPO_CONTRIBUINTE"), QStringLiteral("2"));
        linha.define(QStringLiteral("FINALIDADE_DOC"), QStringLiteral("01"));
    }
    if (kind == u"02")
        limpaAgenciaConta(linha);
    if (kind == u"47") {
        limpaBancoEConta(linha);
        linha.limpa({"TIPO_CHAVE", "CHAVE_PIX"});
    } else if (kind == u"45") {
        // Fills key and key type from the supplier before the account data is cleared. The two
        // steps touch different fields, so a key typed by the user survives both.
        padroesPix(linha, a);
        limpaBancoEConta(linha);
        linha.limpa(QStringLiteral("PIX_QRCODE"));
    }
    if (kind != u"16")
        limpaInss(linha);
}

} // namespace

// The layout flag matters for bank 237 alone. The references point at constants of this file, so
// callers may keep them.
const std::vector<ItemForma> &itensForma(int banco, bool cnab240)
{
    switch (banco) {
    case 1: return kBrasil;
    case 33: return kSantander;
    case 237: return cnab240 ? kBradesco : kBradescoAntigo;
    case 341: return kItau;
    case 356: return kReal;
    case 399: return kHSBC;
    case 409: return kUnibanco;
    case 745: return kCitibank;
    default: return kNenhum;
    }
}

// The text is searched through the whole list before the kind is tried, so the description wins
// when they disagree: for bank 1, "Cartão Salário" with kind "01" gives 3, not 0. The text must
// match exactly, case included, after trimming the row's side. Empty values are not compared, so a
// row without both gives -1, not HSBC's blank item.
int itemDaLinha(const std::vector<ItemForma> &itens, const QString &descricao, const QString &kind)
{
    const QString d = descricao.trimmed();
    for (std::size_t i = 0; i < itens.size(); ++i)
        if (!d.isEmpty() && itens[i].texto == d)
            return int(i);
    for (std::size_t i = 0; i < itens.size(); ++i)
        if (!kind.isEmpty() && itens[i].kind == kind)
            return int(i);
    return -1;
}

// HSBC is the exception because FolhasHSBC has already returned its sheets. Both layouts of bank
// 237 get the same answer, hence the unused flag.
bool chamaEscolhedor(int banco, bool cnab240)
{
    Q_UNUSED(cnab240);
    return banco != 399;
}

// The row ends in one of three states: bank set with agency and account kept (it had none),
// untouched (same bank, or the user declined), or bank set with agency and account cleared. The
// caller is not told which, and its remaining rules run in each case.
void CreditoNoProprioBanco(int banco, LinhaForma &linha, const AcoesForma &a, const QString &aviso)
{
    const QString atual = linha.texto(QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
    // Code and name are written together so they cannot disagree; without a name lookup the name
    // is emptied.
    auto troca = [&] {
        linha.define(QStringLiteral("CODIGO_BANCO_FORNECEDOR"), banco);
        linha.define(QStringLiteral("BANCO_CREDITO"), a.nomeBanco ? a.nomeBanco(banco) : QString());
    };
    // Text that is not a number also converts to 0, so it is replaced without a question.
    if (atual.isEmpty() || atual.toInt() == 0) {
        troca();
        return;
    }
    // Compared as numbers, so a stored "033" matches bank 33 and no question is asked.
    if (atual.toInt() == banco)
        return;
    QString texto = aviso.isEmpty()
        ? QStringLiteral("Esta forma de lançamento credita uma conta do próprio banco pagador (%1).").arg(banco)
        : aviso;
    // The arguments apply to this literal alone, before it is appended, so a percent sign in the
    // caller's notice stays as it is. With a row at 341 and paying bank 33, both "%1" become 341
    // and "%2" becomes 33.
    texto += QStringLiteral("\r\n\r\nO banco do favorecido é %1. Trocar pelo banco %2? A agência e a conta do banco "
                            "%1 serão apagadas.")
                 .arg(atual)
                 .arg(banco);
    // Without a question callback the answer counts as No, so data the user entered is not erased
    // unasked.
    if (!a.pergunta || !a.pergunta(texto, QStringLiteral(".:: Somente Transferência Bancária ::.")))
        return;
    troca();
    // Agency and account belonged to the replaced bank and would point at a wrong account under
    // the new one.
    limpaAgenciaConta(linha);
}

// Codes are compared as text after trimming: "001" finds SÃO PAULO, but "1" finds nothing.
QString FilialCitibank(const QString &codigo)
{
    static const std::pair<const char *, const char *> filiais[] = {
        {"001", "SÃO PAULO"}, {"003", "RIO DE JANEIRO"}, {"004", "CAMPINAS"},      {"006", "RECIFE"},
        {"007", "SALVADOR"},  {"008", "BRASILIA"},       {"009", "BELO HORIZONTE"}, {"010", "CURITUBA"},
        {"011", "PORTO ALEGRE"}, {"016", "RIBEIRÃO PRETO"}, {"021", "CAMPO GRANDE"}};
    const QString c = codigo.trimmed();
    for (const auto &[k, nome] : filiais)
        if (c == QLatin1String(k))
            return QString::fromUtf8(nome);
    return {};
}

// Unlike pessoaFisica this also acts on rows being edited, and requires a payee name, so a row
// without a payee gets no person type.
void FavorecidoSaida(LinhaForma &linha)
{
    if (linha.editando() && !linha.vazio(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"))
        && linha.vazio(QStringLiteral("TIPO_PESSOA_FAVORECIDO")))
        linha.define(QStringLiteral("TIPO_PESSOA_FAVORECIDO"), QStringLiteral("F"));
}

// An empty or unknown kind returns the default Decisao, whose escolheFolha is false, so the window
// keeps its current sheets.
Decisao FolhasHSBC(const QString &kind, LinhaForma &linha, const AcoesForma &a)
{
    Decisao d;
    if (kind.isEmpty())
        return d;
    const bool boleto = naLista(kind, {"30", "31"});
    // Fills an empty bank and leaves a filled one alone, without the question
    // CreditoNoProprioBanco would ask. The name is not written here; consultaBanco asks the window
    // to show it.
    const auto bancoHsbc = [&] {
        if (linha.editando() && linha.vazio(QStringLiteral("CODIGO_BANCO_FORNECEDOR"))) {
            linha.define(QStringLiteral("CODIGO_BANCO_FORNECEDOR"), 399);
            d.consultaBanco = true;
        }
    };
    static const std::map<QString, QString> titulos = {
        {"01", "Crédito em Conta Corrente"},
        {"02", "Crédito Administrativo"},
        {"03", "DOC - Documento de Ordem de Crédito"},
        {"05", "Crédito em Conta Poupança"},
        {"07", "Emissão de Cheque Salário"},
        {"34", "Arrecadação de Tributos Federeais"},
        {"30", "Liquidação de Títulos em Carteira de Cobrança no HSBC"},
        {"31", "Liquidação de Títulos em Carteira de Cobrança em outros Bancos"}};
    const auto t = titulos.find(kind);
    if (t == titulos.end())
        return d;
    d.escolheFolha = true;
    d.folhas = {boleto ? QStringLiteral("TabSheet2") : QStringLiteral("TabSheet1")};
    d.tituloFolha = t->second;
    if (!boleto) {
        // The two edits are enabled separately: "02" takes an agency without an account, "05" an
        // account without an agency, "07" and "34" neither.
        d.habilitado[C::Agencia] = naLista(kind, {"01", "02", "03"});
        d.habilitado[C::Conta] = naLista(kind, {"01", "03", "05"});
        d.habilitado[C::GrupoTipoServico] = kind != u"34";
        d.visivel[C::PainelCodigoPagamento] = kind == u"34";
        if (kind != u"34")
            limpaInss(linha);
        // For "01" the account type is a default for new rows, so an edited row keeps its own;
        // "05" forces "2" in both modes.
        if (linha.editando()) {
            if (kind == u"01" && linha.inserindo())
                linha.define(QStringLiteral("TIPO_CONTA"), QStringLiteral("1"));
            if (kind == u"05")
                linha.define(QStringLiteral("TIPO_CONTA"), QStringLiteral("2"));
            if (kind == u"34")
                linha.define(QStringLiteral("FINALIDADE_DOC"), QStringLiteral("95"));
        }
        // A DOC credits an account at another bank, so 399 is not proposed for it.
        if (kind != u"03")
            bancoHsbc();
    } else if (linha.editando()) {
        linha.define(QStringLiteral("TIPO_CONTA"), QStringLiteral("1"));
        linha.define(QStringLiteral("FINALIDADE_DOC"), QStringLiteral("1"));
        // Kind "30" settles slips held at HSBC, so an empty bank becomes 399. Kind "31" is for
        // other banks: a row still holding 399, perhaps from "30", loses it, while one holding 341
        // keeps it.
        if (kind == u"30")
            bancoHsbc();
        else if (linha.inteiro(QStringLiteral("CODIGO_BANCO_FORNECEDOR")) == 399)
            linha.limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO"});
    }
    Q_UNUSED(a);
    return d;
}

// A position outside the list, such as -1, gives an empty kind. Nothing is stored as kind or
// description then, but the bank's rules still run, so their general defaults and clearings apply.
Decisao EscolheItemForma(int banco, bool cnab240, int indice, LinhaForma &linha, const AcoesForma &acoes)
{
    const std::vector<ItemForma> &lista = itensForma(banco, cnab240);
    const bool valido = indice >= 0 && indice < int(lista.size());
    const QString kind = valido ? lista[std::size_t(indice)].kind : QString();
    if (valido && linha.editando()) {
        // The blank item stores null instead of an empty string.
        linha.define(QStringLiteral("MODALIDADE_PAGAMENTO"), kind.isEmpty() ? QVariant() : QVariant(kind));
        linha.define(QStringLiteral("DESCRICAO_MODALIDADE"), lista[std::size_t(indice)].texto);
    }
    Decisao d;
    switch (banco) {
    case 1: brasil(kind, linha, acoes); break;
    case 33: santander(indice, kind, linha, acoes); break;
    case 237:
        if (cnab240)
            bradesco(kind, linha, acoes);
        break;
    case 341: itau(kind, linha, acoes, d); break;
    case 356: real(indice, kind, linha, acoes); break;
    // Returns at once because the HSBC rules produce a complete Decisao. Of the other banks, just
    // Itaú receives d to fill.
    case 399: return FolhasHSBC(kind, linha, acoes);
    case 409: unibanco(kind, linha, acoes); break;
    case 745: citibank(kind, linha); break;
    default: break;
    }
    return d;
}

} // namespace modalidade
