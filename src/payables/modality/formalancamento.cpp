/*
 * Decides from the bank number and the kind in MODALIDADE_PAGAMENTO which sheet opens and which
 * controls are shown, enabled, preset or limited. MostraFormaLancamento picks the routine of the
 * bank, which tests the kind against lists and collects the result in a Montagem; the returned
 * Decisao is for the caller to apply. Several routines also write defaults into the row, so a call
 * can change data. Banks 41, 422, 637 and 756 go through bancoNovo, which chooses the sheet first
 * and then resets the fields of a row being inserted. PadroesFavorecido is a separate step that
 * fills in payee, drawer and payer.
 */
#include "formalancamento.h"

namespace modalidade {

// The comparison is exact, so "1" doesn't match "01". An empty kind matches no list, and rules
// that want to include it must test for it themselves.
bool naLista(const QString &kind, std::initializer_list<const char *> lista)
{
    if (kind.isEmpty())
        return false;
    for (const char *k : lista)
        if (kind == QLatin1String(k))
            return true;
    return false;
}

namespace {

using C = Controle;

const QString kDDMMAAAA = QStringLiteral("Exercício (DDMMAAAA)");
const QString kMMAAAA = QStringLiteral("Exercício (MMAAAA)");

// The decision being built, with the small verbs the tables use.
struct Montagem {
    // A control that no rule mentions gets no entry. For one mentioned twice the later call wins,
    // so the order of calls within a bank's routine matters.
    Decisao d;
    // Replaces the list of sheets and the title, so a second call discards the first.
    void folha(const QString &nome, const QString &titulo = {})
    {
        d.escolheFolha = true;
        d.folhas = {nome};
        d.tituloFolha = titulo;
    }
    // Appends to the list, so it has to follow folha, which would otherwise drop the extra sheet.
    void tambem(const QString &nome) { d.folhas << nome; }
    void mostra(std::initializer_list<C> cs, bool v = true)
    {
        for (C c : cs)
            d.visivel[c] = v;
    }
    void esconde(std::initializer_list<C> cs) { mostra(cs, false); }
    void habilita(std::initializer_list<C> cs, bool v = true)
    {
        for (C c : cs)
            d.habilitado[c] = v;
    }
    // A maximum of 0 records no length limit and leaves just the caption and the visible panel.
    void exercicio(const QString &rotulo, int maximo = 0)
    {
        d.visivel[C::PainelExercicio] = true;
        d.rotulo[C::RotuloExercicio] = rotulo;
        if (maximo > 0)
            d.maximo[C::Exercicio] = maximo;
    }
    // Both panels get an entry either way: false hides a panel explicitly instead of leaving it as
    // it was.
    void favorecido(bool nome, bool dados) { mostra({C::PainelFavorecido}, nome), mostra({C::PainelDadosFavorecido}, dados); }
};

// Gives one number per rule in the order of the rules, 1 when the kind is in that list and 0 when
// it isn't. The position in the result stands for the option, so a rule can't be moved or dropped
// without shifting the ones after it.
std::vector<int> opcoesPorKind(const QString &kind, const std::vector<std::initializer_list<const char *>> &regras)
{
    std::vector<int> r;
    for (const auto &lista : regras)
        r.push_back(naLista(kind, lista) ? 1 : 0);
    return r;
}

// The eight (and nine) service types of the Itaú and newer Bradesco credit
// sheets; the ninth follows the first rule left after the eighth.
std::vector<int> tiposServicoItauBradesco(const QString &kind, bool bradesco)
{
    // Kind "05" gives 1,0,1,0,0,1,0,0,1 here, and "04", found in the fifth list alone, gives
    // 0,0,0,0,1,0,0,0,0.
    if (bradesco)
        return opcoesPorKind(kind, {{"01", "02", "03", "05", "10", "41"},
                                    {"01", "02", "03", "10", "41"},
                                    {"01", "02", "03", "05", "10", "30", "31", "41", "43"},
                                    {"16", "17", "18", "19", "21", "22", "25", "27"},
                                    {"01", "02", "03", "04", "10", "41"},
                                    {"01", "02", "03", "05", "10", "41"},
                                    {"01", "02", "03", "10", "41"},
                                    {"01", "02", "03", "10", "41"},
                                    {"01", "02", "03", "05", "10", "41"}});
    // Differs from the Bradesco lists in three places: the third also has "06", "07" and "13", the
    // fourth "28" and "29", and the fifth has "60" in place of "04".
    return opcoesPorKind(kind, {{"01", "02", "03", "05", "10", "41"},
                                {"01", "02", "03", "10", "41"},
                                {"01", "02", "03", "05", "06", "07", "10", "13", "30", "31", "41", "43"},
                                {"16", "17", "18", "19", "21", "22", "25", "27", "28", "29"},
                                {"01", "02", "03", "10", "41", "60"},
                                {"01", "02", "03", "05", "10", "41"},
                                {"01", "02", "03", "10", "41"},
                                {"01", "02", "03", "10", "41"},
                                {"01", "02", "03", "05", "10", "41"}});
}

// The two variants differ in the first rule: "13" gives 1,1,0 for Itaú and 0,1,0 otherwise.
std::vector<int> tiposServicoDup(const QString &kind, bool itau)
{
    if (itau)
        return opcoesPorKind(kind, {{"13", "30", "31"}, {"13", "30", "31"}, {"19", "28"}});
    return opcoesPorKind(kind, {{"30", "31"}, {"13", "30", "31"}, {"19", "28"}});
}

// The tax sheet of Itaú and the newer Bradesco tab.
void tributoItauBradesco(Montagem &m, const QString &kind)
{
    // Both callers come here with "16", "17", "18" or "22" only, so "17" and "22" are the ones
    // that get month and year.
    m.exercicio(naLista(kind, {"16", "18"}) ? kDDMMAAAA : kMMAAAA);
    const bool k22 = kind == u"22";
    // Recorded as hidden for the other kinds, so going from "22" to "17" takes these four panels
    // away again.
    m.mostra({C::PainelParcela, C::PainelInscricaoEstadual, C::PainelDividaAtiva, C::PainelHonorario}, k22);
    m.mostra({C::PainelReceitaBruta}, kind == u"18");
    m.mostra({C::PainelOutrasEntidades}, naLista(kind, {"16", "17", "18"}));
    m.mostra({C::PainelCodigoPagamento, C::PainelReferencia}, kind == u"16");
    m.mostra({C::PainelTipoServicoTributo});
}

void brasil(Montagem &m, const QString &kind, LinhaForma &linha)
{
    // The flag changes what kind "11" opens; the other kinds ignore it.
    const bool fgts = linha.inteiro(QStringLiteral("PAGAMENTO_FGTS")) == 1;
    if (naLista(kind, {"01", "02", "03", "04", "05", "10"})) {
        m.folha(QStringLiteral("TabCreditoCCBB"));
        m.favorecido(true, true);
    } else if (naLista(kind, {"30", "31"})) {
        m.folha(QStringLiteral("TabDupBancariaBB"));
        m.favorecido(true, true);
        m.d.camposBoleto = true;
    } else if (kind == u"11") {
        m.folha(QStringLiteral("TabDupBancariaBB"));
        // An FGTS payment needs both sheets: the slip sheet for the bar code and the tax sheet for
        // its FGTS panel. The other tax panels listed below are hidden, so that panel is what the
        // second sheet is opened for.
        if (fgts)
            m.tambem(QStringLiteral("TabTributoBB"));
        m.favorecido(true, false);
        m.mostra({C::PainelFGTS}, fgts);
        m.esconde({C::PainelExercicio, C::PainelParcela, C::PainelReceita, C::PainelOutrasEntidades,
                   C::PainelInscricaoEstadual, C::PainelDividaAtiva, C::PainelTipoServicoTributo});
        // This writes to the row and not just to the decision, and it happens each time the
        // routine runs for a kind "11" without FGTS.
        if (!fgts)
            linha.define(QStringLiteral("FINALIDADE_DOC"), QStringLiteral("98"));
        m.d.camposBoleto = true;
    } else if (naLista(kind, {"16", "17", "18", "21", "22", "23", "24"})) {
        m.folha(QStringLiteral("TabTributoBB"));
        m.favorecido(false, false);
        m.esconde({C::PainelFGTS, C::PainelReceita, C::PainelTipoServicoTributo});
        m.mostra({C::PainelReceitaBruta}, kind == u"18");
        if (naLista(kind, {"16", "17", "18"})) {
            m.exercicio(kind == u"16" ? kDDMMAAAA : kMMAAAA);
            m.mostra({C::PainelOutrasEntidades});
            m.esconde({C::PainelParcela, C::PainelInscricaoEstadual, C::PainelDividaAtiva});
        } else if (kind == u"21") {
            // The caption asks for the period or the parcel number in one field, which is why the
            // separate parcel panel is hidden for this kind.
            m.exercicio(QStringLiteral("Exercício (MMAAAA) / N° Parcela"));
            m.mostra({C::PainelInscricaoEstadual});
            m.esconde({C::PainelParcela, C::PainelOutrasEntidades, C::PainelDividaAtiva});
        } else {
            // Reached by "22", "23" and "24", the kinds left of the outer list.
            m.exercicio(kMMAAAA);
            m.mostra({C::PainelParcela, C::PainelOutrasEntidades, C::PainelInscricaoEstadual, C::PainelDividaAtiva});
        }
    }
    // From here on the rules run for each kind, also for one that opened no sheet. With "02" the
    // supplier bank can be edited while branch and account are locked; with "10" all three are
    // locked.
    m.habilita({C::BancoFornecedor}, kind != u"10");
    m.habilita({C::Agencia, C::Conta}, !naLista(kind, {"02", "10"}));
    // A list with a single entry: 0 for "05", 1 for the other kinds, an empty one included.
    m.d.opcoes[C::GrupoTipoServico] = {kind != u"05" ? 1 : 0};
    m.habilita({C::GrupoTipoServicoDup}, naLista(kind, {"30", "31"}));
    m.mostra({C::PainelTipoServico}, kind != u"04");
    m.mostra({C::CheckFGTS}, kind == u"11");
}

void santander(Montagem &m, const QString &kind, const ContextoForma &c, LinhaForma &linha)
{
    // The text chosen in the combo has priority, since the row may still hold the description of
    // the earlier choice; the row's text serves when the combo gives none.
    const QString texto = c.textoCombo.isEmpty() ? linha.texto(QStringLiteral("DESCRICAO_MODALIDADE")) : c.textoCombo;
    const QString tributo = QStringLiteral("Tributos e Impostos SEM código de barras - ") + texto;
    // Collected in a variable and written once at the end, so the note panel is explicitly hidden
    // for each kind that doesn't ask for it.
    bool observacao = false;
    if (naLista(kind, {"01", "05", "10", "20", "03", "35"})) {
        m.folha(QStringLiteral("TabCreditoCCSantander"), texto);
        m.favorecido(true, true);
        m.mostra({C::PainelTipoConta, C::PainelCamaraCompensacao}, kind == u"03");
        m.mostra({C::PainelTipoServico});
        // Of the kinds on the credit sheet, "35" is the one without a note.
        observacao = kind != u"35";
    } else if (kind == u"11") {
        m.folha(QStringLiteral("TabContasTributosComCodigoBarrasSantander"), texto);
        m.favorecido(true, true);
        // "B" makes the bar code the editable part of the sheet instead of the blocks of the typed
        // line.
        m.d.leiauteConta = QStringLiteral("B");
        linha.define(QStringLiteral("FINALIDADE_DOC"), QStringLiteral("98"));
        m.d.camposBoleto = true;
    } else if (naLista(kind, {"16", "17", "18"})) {
        m.folha(QStringLiteral("TabTributoSantander"), tributo);
        m.favorecido(false, false);
        m.esconde({C::PainelFGTS, C::PainelParcela, C::PainelInscricaoEstadual, C::PainelDividaAtiva});
        // Month and year for "17", the full date for "16" and "18".
        m.exercicio(kind == u"17" ? QStringLiteral("Exercício (\"MMAAAA\")") : QStringLiteral("Exercício (\"DDMMAAAA\")"));
        m.mostra({C::PainelOutrasEntidades, C::PainelTipoServicoTributo});
        m.mostra({C::PainelReceita}, kind == u"18");
        // The reference is editable for "16" and locked for "17". Kind "18" records nothing about
        // it and shows the revenue panel instead.
        if (kind != u"18")
            m.habilita({C::Referencia}, kind == u"16");
    } else if (naLista(kind, {"22", "23", "24"})) {
        m.folha(QStringLiteral("TabTributoSantander"), tributo);
        m.favorecido(false, false);
        m.esconde({C::PainelFGTS, C::PainelReceita, C::PainelOutrasEntidades});
        m.exercicio(QStringLiteral("Exercício (\"MMAAAA\")"));
        m.mostra({C::PainelTipoServicoTributo, C::PainelParcela, C::PainelInscricaoEstadual, C::PainelDividaAtiva});
    } else if (naLista(kind, {"25", "26", "27"})) {
        m.folha(QStringLiteral("TabIpvaSantander"), tributo);
        m.favorecido(false, false);
    } else if (naLista(kind, {"30", "31"})) {
        m.folha(QStringLiteral("TabDupBancariaSantander"), texto);
        m.favorecido(true, true);
        m.d.camposBoleto = true;
    }
    m.mostra({C::PainelObservacao}, observacao);
    // A title with a payee code has its bank copied from the payee by PadroesFavorecido, so the
    // edit is locked then, whatever the kind.
    m.habilita({C::BancoFornecedor}, kind != u"01" && c.codigoFavorecido == 0);
}

void itau(Montagem &m, const QString &kind)
{
    if (naLista(kind, {"01", "02", "03", "05", "06", "07", "10", "41", "43", "60"})) {
        m.folha(QStringLiteral("TabCreditoCCItau"));
        m.favorecido(true, true);
    } else if (naLista(kind, {"13", "19", "28", "30", "31"})) {
        m.folha(QStringLiteral("TabDupBancariaItau"));
        m.favorecido(true, true);
        // "13", "19" and "28" share this sheet, but the payer panel is hidden for them.
        m.mostra({C::PainelPagador}, naLista(kind, {"30", "31"}));
        m.d.camposBoleto = true;
    } else if (naLista(kind, {"16", "17", "18", "22"})) {
        m.folha(QStringLiteral("TabTributoItau"));
        m.favorecido(true, false);
        tributoItauBradesco(m, kind);
    } else if (naLista(kind, {"25", "27"})) {
        m.folha(QStringLiteral("TabIpvaItau"));
        m.favorecido(true, false);
    } else if (naLista(kind, {"45", "47"})) {
        m.folha(QStringLiteral("tbPIX"));
        // Key and QR code exclude each other: "45" opens the key and its type, "47" the QR code,
        // and the other side is locked.
        const bool chave = kind == u"45";
        m.habilita({C::TipoChave, C::Chave}, chave);
        m.habilita({C::QRCode}, !chave);
        m.d.escolhe[C::GrupoFinalidadePix] = 2;
    }
    // These last three rules don't depend on the branch taken, so a kind without a sheet gets its
    // option lists as well.
    m.habilita({C::Agencia, C::Conta}, !naLista(kind, {"02", "10"}));
    m.d.opcoes[C::GrupoTipoServico] = tiposServicoItauBradesco(kind, false);
    m.d.opcoes[C::GrupoTipoServicoDup] = tiposServicoDup(kind, true);
}

void real(Montagem &m, const QString &kind, LinhaForma &linha)
{
    // As for bank 1, the flag matters for kind "11": it adds the tax sheet and its FGTS panel, and
    // without it FINALIDADE_DOC is set to "98".
    const bool fgts = linha.inteiro(QStringLiteral("PAGAMENTO_FGTS")) == 1;
    if (naLista(kind, {"01", "02", "03", "10", "20", "41", "43"})) {
        m.folha(QStringLiteral("TabCreditoCCReal"));
        m.favorecido(true, true);
    } else if (kind == u"11") {
        m.folha(QStringLiteral("TabDupBancariaReal"));
        if (fgts)
            m.tambem(QStringLiteral("TabTributoReal"));
        m.favorecido(true, false);
        m.mostra({C::PainelFGTS}, fgts);
        m.esconde({C::PainelExercicio, C::PainelParcela, C::PainelReceita, C::PainelOutrasEntidades,
                   C::PainelInscricaoEstadual, C::PainelDividaAtiva, C::PainelTipoServicoTributo,
                   C::PainelReceitaBruta});
        if (!fgts)
            linha.define(QStringLiteral("FINALIDADE_DOC"), QStringLiteral("98"));
        m.d.camposBoleto = true;
    } else if (naLista(kind, {"16", "17", "18"})) {
        m.folha(QStringLiteral("TabTributoReal"));
        m.favorecido(false, false);
        m.esconde({C::PainelFGTS, C::PainelParcela, C::PainelInscricaoEstadual, C::PainelDividaAtiva});
        // Here "17" alone takes month and year; "16" and "18" take the full date.
        m.exercicio(kind == u"17" ? QStringLiteral("Exercício (\"MMAAAA\")") : QStringLiteral("Exercício (\"DDMMAAAA\")"));
        m.mostra({C::PainelOutrasEntidades, C::PainelTipoServicoTributo});
        m.mostra({C::PainelReceita}, kind == u"18");
    } else if (kind == u"19") {
        // Uses the tax sheet with the listed panels all hidden and just the service type left to
        // choose.
        m.folha(QStringLiteral("TabTributoReal"));
        m.favorecido(false, false);
        m.esconde({C::PainelFGTS, C::PainelExercicio, C::PainelParcela, C::PainelReceita, C::PainelOutrasEntidades,
                   C::PainelInscricaoEstadual, C::PainelDividaAtiva});
        m.mostra({C::PainelTipoServicoTributo});
    } else if (naLista(kind, {"22", "23", "24"})) {
        m.folha(QStringLiteral("TabTributoReal"));
        m.favorecido(false, false);
        m.esconde({C::PainelFGTS, C::PainelReceita, C::PainelOutrasEntidades});
        m.exercicio(QStringLiteral("Exercício (\"MMAAAA\")"));
        m.mostra({C::PainelParcela, C::PainelInscricaoEstadual, C::PainelDividaAtiva, C::PainelTipoServicoTributo});
    } else if (naLista(kind, {"25", "26", "27"})) {
        m.folha(QStringLiteral("TabIpvaReal"));
        m.favorecido(false, false);
    } else if (naLista(kind, {"30", "31"})) {
        m.folha(QStringLiteral("TabDupBancariaReal"));
        m.favorecido(true, true);
        m.d.camposBoleto = true;
    }
    // Runs for all kinds and hides the parcel for "27" only, so "25" and "26" on the same vehicle
    // tax sheet keep it.
    m.mostra({C::PainelParcelaIpva}, kind != u"27");
    m.habilita({C::BancoFornecedor}, kind != u"01");
    // Only the account is locked for "02" and "10"; the branch isn't mentioned, in contrast to
    // banks 1, 341 and 237.
    m.habilita({C::Conta}, !naLista(kind, {"02", "10"}));
    m.habilita({C::GrupoTipoServicoDup}, naLista(kind, {"30", "31"}));
    m.mostra({C::CheckFGTS}, kind == u"11");
}

void unibanco(Montagem &m, const QString &kind)
{
    if (naLista(kind, {"01", "02", "03", "04"})) {
        m.folha(QStringLiteral("TabCreditoCCUnb"));
        m.favorecido(true, true);
    } else if (naLista(kind, {"30", "31"})) {
        m.folha(QStringLiteral("TabDupBancariaUnb"));
        m.favorecido(true, true);
        m.d.camposBoleto = true;
    } else if (naLista(kind, {"05", "06", "07"})) {
        m.folha(QStringLiteral("TabTributoUnb"));
        m.favorecido(true, false);
        m.esconde({C::PainelFGTS, C::PainelParcela, C::PainelInscricaoEstadual, C::PainelDividaAtiva});
        m.mostra({C::PainelOutrasEntidades, C::PainelTipoServicoTributo});
        m.mostra({C::PainelTipoDocumentoTributo}, kind == u"07");
        // This bank puts the year first, unlike the captions of the other banks: "07" takes year
        // and month, "05" and "06" the full date.
        m.exercicio(kind == u"07" ? QStringLiteral("Exercício (AAAAMM)") : QStringLiteral("Exercício (AAAAMMDD)"));
        m.habilita({C::Referencia}, kind != u"05");
    }
    m.mostra({C::PainelReceitaBruta}, kind == u"05");
    m.mostra({C::PainelCodigoPagamento}, kind == u"07");
    // Just the third option depends on the kind: "01" gives -1,-1,1 and any other kind -1,-1,0.
    m.d.opcoes[C::GrupoCamara] = {-1, -1, kind == u"01" ? 1 : 0};
    const int credito = naLista(kind, {"01", "02"}) ? 1 : 0;
    // The empty kind has to be tested by itself, because naLista refuses it. It is treated like
    // "04".
    const int ordem = (kind == u"04" || kind.isEmpty()) ? 1 : 0;
    // The first four options share one value and the last two the other: "01" gives 1,1,1,1,0,0,
    // "04" gives 0,0,0,0,1,1 and "03" gives six zeros.
    m.d.opcoes[C::GrupoTipoServico] = {credito, credito, credito, credito, ordem, ordem};
}

void bradescoAntigo(Montagem &m, const QString &kind, LinhaForma &linha)
{
    const bool inserindo = linha.inserindo();
    // Takes whether the value may be edited and stores the opposite, since the decision keeps a
    // read-only flag. A kind that doesn't call it leaves no entry for the value.
    const auto valor = [&m](bool editavel) { m.d.somenteLeitura[C::Valor] = !editavel; };
    if (naLista(kind, {"01", "05"})) {
        const bool tempoReal = kind == u"05";
        m.folha(QStringLiteral("TabSheet_cc"), tempoReal ? QStringLiteral("Crédito em Conta Corrente Real Time")
                                                         : QStringLiteral("Crédito em Conta Corrente"));
        valor(true);
        m.mostra({C::TipoDocumentoCredito}, !tempoReal);
        m.mostra({C::HoraSaldoCredito}, tempoReal);
        // The instruction is emptied each time this kind is shown, not only on a new row. The
        // document type "05" ("Outros" on the sheet) is set while inserting, so an existing row
        // keeps its own.
        if (!tempoReal) {
            linha.define(QStringLiteral("INSTRUCAO"), QString());
            if (inserindo)
                linha.define(QStringLiteral("TIPO_DOCUMENTO"), QStringLiteral("05"));
        }
    } else if (kind == u"02") {
        m.folha(QStringLiteral("TabSheet_ChequeOp"));
        valor(false);
    } else if (naLista(kind, {"03", "07", "08"})) {
        m.folha(QStringLiteral("TabSheet_doc"), kind == u"03"   ? QStringLiteral("DOC - Documento de Ordem de Crédito")
                                                : kind == u"07" ? QStringLiteral("TED CIP")
                                                                : QStringLiteral("TED STR"));
        // Only the "07" transfer has its value locked; "03" and "08" can be edited.
        valor(kind != u"07");
        m.habilita({C::GruposDoc});
        m.mostra({C::HoraSaldoDoc}, kind != u"03");
        // "C" is the button for another holder. A saved row keeps the type it has.
        if (kind == u"07" && inserindo)
            linha.define(QStringLiteral("CAMPO_LIVRE"), QStringLiteral("C"));
    } else if (kind == u"31") {
        m.folha(QStringLiteral("TabSheet_terceiro"));
        valor(false);
    } else if (kind == u"30") {
        m.folha(QStringLiteral("TabDDA"), QStringLiteral("Rastreamento de Titulos (DDA)"));
        // The panel is for slips of other banks. A blank bank hides it, and the number is compared
        // as an integer, so "0237" counts as 237 and hides it too, while "001" shows it.
        const QString banco = linha.texto(QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
        m.mostra({C::PainelDDA}, !banco.isEmpty() && banco.toInt() != 237);
    }
    // Shown for each kind, even one that matched no branch and chose no sheet.
    m.mostra({C::PaginasFormaLancamento});
}

void bradescoCnab240(Montagem &m, const QString &kind)
{
    if (naLista(kind, {"01", "02", "03", "04", "05", "10", "41", "43"})) {
        m.folha(QStringLiteral("TabCreditoCCBradesco"));
        m.favorecido(true, true);
    } else if (kind == u"11") {
        m.folha(QStringLiteral("TabContasTributosComCodigoBarras"));
        m.favorecido(true, true);
        // Opens the sheet with the bar code editable and not the typed-line blocks.
        m.d.leiauteConta = QStringLiteral("B");
    } else if (naLista(kind, {"19", "30", "31"})) {
        m.folha(QStringLiteral("TabDupBancariaBradesco"));
        m.favorecido(true, true);
        m.d.camposBoleto = true;
    } else if (naLista(kind, {"16", "17", "18", "22"})) {
        m.folha(QStringLiteral("TabTributoBradesco"));
        m.favorecido(true, false);
        tributoItauBradesco(m, kind);
    } else if (naLista(kind, {"25", "27"})) {
        m.folha(QStringLiteral("TabIpvaBradeco"));
        m.favorecido(true, false);
    } else if (naLista(kind, {"45", "47"})) {
        m.folha(QStringLiteral("TabPix"));
        // Only the name panel is mentioned here; the data panel gets no entry, unlike on the
        // sheets above that call favorecido.
        m.mostra({C::PainelFavorecido});
        const bool chave = kind == u"45";
        m.habilita({C::TipoChave, C::Chave}, chave);
        // Locks the QR code for "45" and opens it for "47", the reverse of the key controls.
        m.habilita({C::QRCode}, !chave);
        m.d.escolhe[C::GrupoTipoPagamentoPix] = 0;
    }
    m.habilita({C::Agencia, C::Conta}, !naLista(kind, {"02", "10"}));
    m.d.opcoes[C::GrupoTipoServico] = tiposServicoItauBradesco(kind, true);
    // The false selects the lists in which "13" matches the second rule alone.
    m.d.opcoes[C::GrupoTipoServicoDup] = tiposServicoDup(kind, false);
}

void citibank(Montagem &m, const QString &kind)
{
    // The kinds of this bank have three characters, so none of the two-character lists used
    // elsewhere would match them.
    if (naLista(kind, {"071", "072", "073", "083"})) {
        m.folha(QStringLiteral("TabCreditoCCCtb"));
        m.favorecido(true, true);
        // Set for all four credit kinds, whereas the branch panel below is shown for "073" alone
        // and hidden for the others.
        m.d.filialCitibank = true;
    } else if (kind == u"081") {
        m.folha(QStringLiteral("TabDupBancariaCtb"));
        m.favorecido(true, true);
        m.d.camposBoleto = true;
    }
    m.mostra({C::PainelFilial}, kind == u"073");
}

// ------------------------------------------------------------ newer banks

// The tax sheet of banks 41, 637 and 756.
void tributoNovo(Montagem &m, const QString &kind)
{
    // These three are hidden first so that the test at the end can bring two of them back for
    // "16"; the payee panel, which bancoNovo had shown, stays hidden.
    m.esconde({C::PainelReferencia, C::PainelCodigoPagamento, C::PainelFavorecido});
    // The limit follows the caption: eight characters for DDMMAAAA, six for MMAAAA. Bank 637 also
    // sends "19" to "27" here, and they all take the short form.
    if (naLista(kind, {"16", "18"}))
        m.exercicio(kDDMMAAAA, 8);
    else
        m.exercicio(kMMAAAA, 6);
    if (kind == u"16")
        m.mostra({C::PainelReferencia, C::PainelCodigoPagamento});
}

void leiauteConta(Montagem &m, const ContextoForma &c)
{
    // Only 1 selects the typed line; any other stored number falls back to the bar code.
    m.d.leiauteConta = c.leiauteTributos == 1 ? QStringLiteral("L") : QStringLiteral("B");
}

void folhaBoletoNova(Montagem &m, const QString &nome, LinhaForma &linha, const QString &titulo = {})
{
    m.folha(nome, titulo);
    m.d.camposBoleto = true;
    // Asks the caller to look up the bank just when there is one to look up. The test here is for
    // a blank field, while the account sheets require a number above zero.
    if (!linha.vazio(QStringLiteral("CODIGO_BANCO_FORNECEDOR")))
        m.d.consultaBanco = true;
}

// Shared by the account sheets of banks 637 and 756. The last argument lists the kinds whose
// clearing code is dictated by the kind and can't be chosen.
void contaCorrenteNova(Montagem &m, const QString &nome, const QString &kind, LinhaForma &linha,
                       std::initializer_list<const char *> compensacaoFixa)
{
    m.folha(nome);
    m.habilita({C::GrupoCamara});
    if (linha.inteiro(QStringLiteral("CODIGO_BANCO_FORNECEDOR")) > 0)
        m.d.consultaBanco = true;
    // For a listed kind the group is locked and the code written: "03" gives "700", the rest of
    // the list, such as "41", gives "018". The lock applies to a row that is merely displayed too,
    // but its stored code isn't touched.
    if (naLista(kind, compensacaoFixa)) {
        m.habilita({C::GrupoCamara}, false);
        if (linha.editando())
            linha.define(QStringLiteral("CODIGO_COMPENSACAO"), kind == u"03" ? QStringLiteral("700") : QStringLiteral("018"));
    } else if (linha.editando()) {
        // For the other kinds the code is cleared each time this runs on a row in edit, and the
        // group stays open for a choice.
        linha.limpa(QStringLiteral("CODIGO_COMPENSACAO"));
    }
}

void folhaBanrisul(Montagem &m, const QString &kind, const ContextoForma &c, LinhaForma &linha)
{
    if (naLista(kind, {"01", "03", "05", "10", "41", "43", "45"})) {
        m.folha(QStringLiteral("tabBanrisulContaCorrente"));
        const bool pix = kind == u"45";
        // Of the kinds on this sheet, "01" and "10" are left with a free choice of clearing
        // chamber.
        m.habilita({C::GrupoCamara}, !pix && !naLista(kind, {"03", "05", "41", "43"}));
        m.habilita({C::BancoFornecedor, C::Agencia, C::Conta});
        m.habilita({C::PainelPix, C::TipoChave, C::TipoContaPix, C::Chave}, pix);
        if (linha.inteiro(QStringLiteral("CODIGO_BANCO_FORNECEDOR")) > 0)
            m.d.consultaBanco = true;
        // "03" and "05" get "700", "41" and "43" get "018", PIX gets "009". Nothing is written for
        // "01" and "10", so the code in the row is kept, in contrast to contaCorrenteNova, which
        // clears it.
        if (linha.editando()) {
            if (naLista(kind, {"03", "05"}))
                linha.define(QStringLiteral("CODIGO_COMPENSACAO"), QStringLiteral("700"));
            else if (naLista(kind, {"41", "43"}))
                linha.define(QStringLiteral("CODIGO_COMPENSACAO"), QStringLiteral("018"));
            else if (pix)
                linha.define(QStringLiteral("CODIGO_COMPENSACAO"), QStringLiteral("009"));
        }
        // Requested for each kind on this sheet and not just for PIX.
        m.d.cliqueTipoChave = true;
    } else if (naLista(kind, {"20", "30", "31"})) {
        folhaBoletoNova(m, QStringLiteral("tabBanrisulTT"), linha);
    } else if (kind == u"11") {
        m.folha(QStringLiteral("tabBanrisulContasTributosComCodigoBarras"));
        leiauteConta(m, c);
    } else if (naLista(kind, {"16", "17", "18"})) {
        m.folha(QStringLiteral("tabBanrisulTributo"));
        tributoNovo(m, kind);
    }
}

void folhaSafra(Montagem &m, const QString &kind, LinhaForma &linha)
{
    if (naLista(kind, {"CC", "DOC", "TED", "CHQ"})) {
        const bool cheque = kind == u"CHQ";
        m.folha(QStringLiteral("tabSafraContaCorrente"),
                cheque ? QStringLiteral("Cheque Administrativo") : QStringLiteral("DOC / TED / Crédito em Conta"));
        m.mostra({C::PainelCamaraCompensacao}, !cheque);
        // "DOC" selects 0, "TED" 1, and both "CC" and "CHQ" fall to 2. The kind has then settled
        // the matter, so the group is locked on the next line.
        m.d.escolhe[C::GrupoCamara] = kind == u"DOC" ? 0 : kind == u"TED" ? 1 : 2;
        m.habilita({C::GrupoCamara}, false);
        m.habilita({C::BancoFornecedor, C::Agencia, C::Conta});
        if (linha.inteiro(QStringLiteral("CODIGO_BANCO_FORNECEDOR")) > 0)
            m.d.consultaBanco = true;
        if (linha.editando()) {
            // Both fields are overwritten whenever the row is in edit. The slip branch below fills
            // in the same defaults but tests each field first and so respects a value already
            // there.
            linha.define(QStringLiteral("TIPO_DOCUMENTO"), QStringLiteral("OUT"));
            linha.define(QStringLiteral("INDICATIVO_FORMA_PAGAMENTO"), QStringLiteral("01"));
        }
    } else if (naLista(kind, {"CAB", "COB"})) {
        folhaBoletoNova(m, QStringLiteral("tabSafraTitulo"), linha, QStringLiteral("Liquidação de cobrança"));
        if (linha.editando()) {
            if (linha.vazio(QStringLiteral("TIPO_DOCUMENTO")))
                linha.define(QStringLiteral("TIPO_DOCUMENTO"), QStringLiteral("OUT"));
            if (linha.vazio(QStringLiteral("INDICATIVO_FORMA_PAGAMENTO")))
                linha.define(QStringLiteral("INDICATIVO_FORMA_PAGAMENTO"), QStringLiteral("01"));
        }
    }
}

void folhaSofisa(Montagem &m, const QString &kind, const ContextoForma &c, LinhaForma &linha)
{
    // "03", "41", "43" and "44" fix the clearing code; "01", "04", "05", "50" and "70" leave it to
    // the user.
    if (naLista(kind, {"01", "03", "04", "05", "41", "43", "44", "50", "70"}))
        contaCorrenteNova(m, QStringLiteral("tabSofisaContaCorrente"), kind, linha, {"03", "41", "43", "44"});
    else if (naLista(kind, {"30", "31"}))
        folhaBoletoNova(m, QStringLiteral("tabSofisaTT"), linha);
    else if (kind == u"11") {
        m.folha(QStringLiteral("tabSofisaContasTributosComCodigoBarras"));
        leiauteConta(m, c);
    } else if (naLista(kind, {"16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27"})) {
        m.folha(QStringLiteral("tabSofisaTributo"));
        tributoNovo(m, kind);
    } else if (naLista(kind, {"45", "47"})) {
        m.folha(QStringLiteral("tabSofisaPIX"));
        // Either the key with its type or the QR code can be edited, depending on the kind.
        m.habilita({C::TipoChave, C::Chave}, kind == u"45");
        m.habilita({C::QRCode}, kind == u"47");
        m.d.escolhe[C::GrupoTipoPagamentoPix] = 0;
    }
}

void folhaSicoob(Montagem &m, const QString &kind, const ContextoForma &c, LinhaForma &linha)
{
    // "03", "41" and "43" fix the clearing code here, so "01" and "05" leave it open.
    if (naLista(kind, {"01", "03", "05", "41", "43"}))
        contaCorrenteNova(m, QStringLiteral("TbSCreditoCCSicoob"), kind, linha, {"03", "41", "43"});
    else if (naLista(kind, {"30", "31"}))
        folhaBoletoNova(m, QStringLiteral("TbSDupBancariaSicoob"), linha);
    else if (kind == u"11") {
        m.folha(QStringLiteral("TbSContasTributosComCodigoBarrasSicoob"));
        leiauteConta(m, c);
    } else if (naLista(kind, {"16", "17", "18"})) {
        m.folha(QStringLiteral("TbSTributoSicoob"));
        tributoNovo(m, kind);
    }
}

// The slip, FGTS and tax fields are cleared as groups by the rules below, so a new field of one of
// these sheets belongs in its list, or it would keep its value after a change of kind.
const char *const kCamposBoleto[] = {"CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BOLETO", "LINHA_DIGITAVEL_BLOCO1",
                                     "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4",
                                     "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"};
const char *const kCamposFgts[] = {"ID_FGTS", "NUMERO_LACRE_CONECT_SOCIAL", "DIGITO_LACRE_CONECT_SOCIAL"};
const char *const kCamposTributo[] = {"CODIGO_RECEITA_TRIBUTO", "NUMERO_REFERENCIA_TRIBUTO", "TIPO_CONTRIBUINTE",
                                      "ID_CONTRIBUINTE", "NOME_CONTRIBUINTE", "EXERCICIO", "VALOR_OUTRAS_ENTIDADES",
                                      "CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS",
                                      "DESCRICAO_PARAMETRO_PAG_INSS"};

// The array length is deduced from the argument, so the lists can grow without a count to
// maintain.
template <std::size_t N>
void limpaTodos(LinhaForma &linha, const char *const (&campos)[N])
{
    for (const char *c : campos)
        linha.limpa(QLatin1String(c));
}

// The same fields as kCamposBoleto except CODIGO_BARRA_BOLETO, which is left as it is.
void limpaBlocosEDatas(LinhaForma &linha)
{
    linha.limpa({"LINHA_DIGITAVEL_BOLETO", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
                 "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"});
}

void limpaContaFornecedor(LinhaForma &linha)
{
    linha.limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                 "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"});
}

// The rule routines of the newer banks: field resets and defaults of a new row.
void regrasNovas(Montagem &m, int banco, const QString &kind, const ContextoForma &c, LinhaForma &linha)
{
    // A saved row is neither cleared nor given defaults, whatever kind it is shown with.
    if (!linha.inserindo())
        return;
    // Copied before guarda can overwrite it, because the account branch compares the kind of the
    // last run with the present one.
    QString anterior = c.vModalidade ? *c.vModalidade : QString();
    // Each branch that calls this remembers its kind for the next run. Kind "11" and the PIX kinds
    // of bank 637 don't, so the kind before them remains the one remembered.
    auto guarda = [&] {
        if (c.vModalidade)
            *c.vModalidade = kind;
    };
    if (linha.vazio(QStringLiteral("TIPO_PESSOA_FAVORECIDO")))
        linha.define(QStringLiteral("TIPO_PESSOA_FAVORECIDO"), QStringLiteral("F"));
    // Set on each run, but the account and slip branches clear it again with kCamposTributo. It
    // therefore stays for taxes, for "11" and for the PIX kinds of bank 637.
    linha.define(QStringLiteral("TIPO_CONTRIBUINTE"), QStringLiteral("2"));
    // A bank number of zero is turned into an empty field, so that later tests for a blank bank
    // see it as missing.
    if (!linha.vazio(QStringLiteral("CODIGO_BANCO_FORNECEDOR")) && linha.inteiro(QStringLiteral("CODIGO_BANCO_FORNECEDOR")) == 0)
        linha.limpa(QStringLiteral("CODIGO_BANCO_FORNECEDOR"));

    // A function and not a flag, because it is asked about the present kind and about the
    // remembered one. The default serves bank 422, the one caller left after the three cases.
    const auto contas = [&](const QString &k) {
        switch (banco) {
        case 41: return naLista(k, {"01", "03", "10", "41", "43", "45"});
        case 637: return naLista(k, {"01", "03", "05", "41", "43", "44", "50", "70"});
        case 756: return naLista(k, {"01", "03", "05", "41", "43"});
        default: return naLista(k, {"CC", "DOC", "TED", "CHQ"});
        }
    };
    // The slip kinds are "20", "30" and "31" for bank 41, "CAB" and "COB" for 422, and "30" and
    // "31" for the other two.
    const bool boleto = banco == 41 ? naLista(kind, {"20", "30", "31"})
        : banco == 422              ? naLista(kind, {"CAB", "COB"})
                                    : naLista(kind, {"30", "31"});
    // Bank 422 has no tax kinds, hence the plain false.
    const bool tributo = banco == 637 ? naLista(kind, {"16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27"})
        : banco == 422                ? false
                                      : naLista(kind, {"16", "17", "18"});
    // An account payment carries no slip, FGTS or tax data, so what an earlier kind left in those
    // fields is removed and the grid of bar-code fields is closed.
    if (contas(kind)) {
        limpaTodos(linha, kCamposBoleto);
        linha.limpa(QStringLiteral("VALOR_DOCUMENTO"));
        m.d.limpaCodigoBarra = true;
        limpaTodos(linha, kCamposFgts);
        limpaTodos(linha, kCamposTributo);
        m.d.fechaGrade = true;
        // Bank 422 ends here with its own defaults. The purposes, service type and clearing code
        // further down are for the other three banks.
        if (banco == 422) {
            linha.define(QStringLiteral("INDICATIVO_FORMA_PAGAMENTO"), QStringLiteral("01"));
            linha.define(QStringLiteral("TIPO_DOCUMENTO"), QStringLiteral("OUT"));
            linha.limpa(QStringLiteral("FINALIDADE_DOC"));
            guarda();
            return;
        }
        linha.define(QStringLiteral("INDICATIVO_FORMA_PAGAMENTO"), QStringLiteral("01"));
        // The bar-code type is dropped when the row comes from a kind outside the account group.
        // After "30", a change to "01" clears it; after "03", or with nothing remembered, it
        // stays.
        if (!anterior.isEmpty() && !contas(anterior)) {
            linha.limpa(QStringLiteral("ID_TIPO_CODBAR"));
            m.d.limpaRotulosTipo = true;
        }
        // Bank 41 fills just the blank ones of the three defaults; banks 637 and 756 overwrite
        // them on each run.
        const bool soVazios = banco == 41;
        const std::pair<const char *, const char *> padroes[] = {
            {"FINALIDADE_TED", "5"}, {"FINALIDADE_DOC", "20"}, {"COMP_TIPO_SERVICO", "01"}};
        for (const auto &[campo, v] : padroes)
            if (!soVazios || linha.vazio(QLatin1String(campo)))
                linha.define(QLatin1String(campo), QLatin1String(v));
        // For bank 41 the list includes "10", which folhaBanrisul leaves open. As this runs later,
        // a new row of that kind ends with the group locked and "018" stored, while a saved one
        // keeps the free choice.
        const bool fixa = banco == 41 ? naLista(kind, {"03", "41", "43", "10"})
            : banco == 637            ? naLista(kind, {"03", "41", "43", "44"})
                                      : naLista(kind, {"03", "41", "43"});
        if (banco == 41 && kind == u"45") {
            linha.define(QStringLiteral("CODIGO_COMPENSACAO"), QStringLiteral("009"));
            if (linha.texto(QStringLiteral("TIPO_CHAVE")) != u"05") {
                limpaContaFornecedor(linha);
                linha.limpa({"TIPO_CHAVE", "CHAVE_PIX"});
            }
            linha.limpa(QStringLiteral("PIX_QRCODE"));
            limpaBlocosEDatas(linha);
            // The supplier's key is asked for when either field is blank, and each field is then
            // filled only if it is blank itself. An empty answer is stored as null and not as an
            // empty text.
            if (c.pixFornecedor && (linha.vazio(QStringLiteral("CHAVE_PIX")) || linha.vazio(QStringLiteral("TIPO_CHAVE")))) {
                const auto [tipo, chave] = c.pixFornecedor();
                if (linha.vazio(QStringLiteral("CHAVE_PIX")))
                    linha.define(QStringLiteral("CHAVE_PIX"), chave.isEmpty() ? QVariant() : QVariant(chave));
                if (linha.vazio(QStringLiteral("TIPO_CHAVE")))
                    linha.define(QStringLiteral("TIPO_CHAVE"), tipo.isEmpty() ? QVariant() : QVariant(tipo));
            }
            m.d.cliqueTipoChave = true;
        } else if (fixa) {
            m.habilita({C::GrupoCamara}, false);
            linha.define(QStringLiteral("CODIGO_COMPENSACAO"), kind == u"03" ? QStringLiteral("700") : QStringLiteral("018"));
        } else {
            // The kinds with a free choice start without a clearing code.
            linha.limpa(QStringLiteral("CODIGO_COMPENSACAO"));
        }
        guarda();
    } else if (boleto) {
        // A slip has no clearing chamber or TED purpose. VALOR_DOCUMENTO is kept and the grid
        // isn't closed, unlike in the account and tax branches.
        linha.limpa({"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED"});
        limpaTodos(linha, kCamposFgts);
        limpaTodos(linha, kCamposTributo);
        limpaTodos(linha, kCamposBoleto);
        m.d.limpaCodigoBarra = true;
        // Bank 422 starts a slip without purpose and bar-code type. The other banks start with
        // purpose "3" and keep the bar-code type.
        if (banco == 422) {
            linha.limpa({"FINALIDADE_DOC", "ID_TIPO_CODBAR"});
            m.d.limpaRotulosTipo = true;
        } else {
            linha.limpa(QStringLiteral("INDICATIVO_FORMA_PAGAMENTO"));
            linha.define(QStringLiteral("FINALIDADE_DOC"), QStringLiteral("3"));
        }
        guarda();
    } else if (tributo) {
        // The tax fields themselves aren't cleared as a group here, since they are what the sheet
        // is for.
        linha.limpa({"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED", "INDICATIVO_FORMA_PAGAMENTO",
                     "ID_TIPO_CODBAR", "VALOR_DOCUMENTO"});
        limpaTodos(linha, kCamposBoleto);
        m.d.limpaCodigoBarra = true;
        m.d.limpaRotulosTipo = true;
        m.d.fechaGrade = true;
        // Reference and payment code have their panels for "16" only, so any other tax kind must
        // not carry values the user can't see.
        if (kind != u"16")
            linha.limpa({"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS",
                         "DESCRICAO_PARAMETRO_PAG_INSS"});
        linha.define(QStringLiteral("FINALIDADE_DOC"), QStringLiteral("3"));
        guarda();
    } else if (banco == 637 && naLista(kind, {"45", "47"})) {
        // A PIX row starts without supplier account, key and QR code. The slip's bar code isn't
        // among the fields cleared.
        limpaContaFornecedor(linha);
        linha.limpa({"TIPO_CHAVE", "CHAVE_PIX", "PIX_QRCODE"});
        limpaBlocosEDatas(linha);
    }
}

void bancoNovo(Montagem &m, int banco, const QString &kind, const ContextoForma &c, LinhaForma &linha)
{
    // Sheet routine: everything hidden, then the kind's sheet.
    m.d.escolheFolha = true;
    // Shown by default; tributoNovo hides it again for the tax kinds, which works because the
    // sheet routine runs afterwards.
    m.mostra({C::PainelFavorecido});
    // Must come before the sheet routine, which may write the clearing code of the kind, such as
    // "700" for "03"; clearing later would wipe it.
    if ((banco == 41 || banco == 422) && linha.inserindo())
        linha.limpa({"CODIGO_COMPENSACAO", "TIPO_CHAVE"});
    switch (banco) {
    case 41: folhaBanrisul(m, kind, c, linha); break;
    case 422: folhaSafra(m, kind, linha); break;
    case 637: folhaSofisa(m, kind, c, linha); break;
    case 756: folhaSicoob(m, kind, c, linha); break;
    default: break;
    }
    // A kind without a sheet hides the pages altogether, instead of showing the one selected
    // before.
    m.d.visivel[C::PaginasFormaLancamento] = !m.d.folhas.isEmpty();
    // Runs last, so that its locks and row values override those of the sheet routine on a new
    // row.
    regrasNovas(m, banco, kind, c, linha);
}

} // namespace

Decisao MostraFormaLancamento(const ContextoForma &c, LinhaForma &linha)
{
    Montagem m;
    const QString kind = linha.texto(QStringLiteral("MODALIDADE_PAGAMENTO"));
    // A bank without a case returns the decision as it was constructed and leaves the row
    // unchanged.
    switch (c.banco) {
    case 1: brasil(m, kind, linha); break;
    case 33: santander(m, kind, c, linha); break;
    case 341: itau(m, kind); break;
    case 356: real(m, kind, linha); break;
    case 409: unibanco(m, kind); break;
    case 237:
        // The same bank has two unrelated sets of sheets, and the file layout in use decides
        // between them.
        if (c.cnab240)
            bradescoCnab240(m, kind);
        else
            bradescoAntigo(m, kind, linha);
        break;
    case 41:
    case 422:
    case 637:
    case 756: bancoNovo(m, c.banco, kind, c, linha); break;
    case 745: citibank(m, kind); break;
    default: break;
    }
    return m.d;
}

// Goes from weak to strong: blanks are filled from the supplier, a payee code then overwrites
// them, and finally the fields the bank doesn't use are emptied. Apart from the Itaú blocks, which
// also work on an existing row in edit, this concerns rows being inserted.
void PadroesFavorecido(const TituloFavorecido &t, const PainelFavorecidoVisivel &v,
                       const std::function<EmpresaPagadora()> &empresa, LinhaForma &linha)
{
    const bool inserindo = linha.inserindo();
    if (inserindo && linha.vazio(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")) && v.nome)
        linha.define(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), t.razaoFornecedor);
    if (v.itau && linha.editando()) {
        // Copies the payee's name, so it has to come after the default above; on a new row the
        // drawer then receives the supplier's name.
        if (linha.vazio(QStringLiteral("RAZAO_SOCIAL_SACADOR")))
            linha.define(QStringLiteral("RAZAO_SOCIAL_SACADOR"), linha.valor(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")));
        // The company is looked up only when the payer's name is blank, and a company without a
        // name writes none of the three payer fields.
        if (empresa && linha.vazio(QStringLiteral("RAZAO_SOCIAL_PAGADOR"))) {
            const EmpresaPagadora e = empresa();
            if (!e.razao.isEmpty()) {
                linha.define(QStringLiteral("RAZAO_SOCIAL_PAGADOR"), e.razao);
                linha.define(QStringLiteral("TIPO_PESSOA_PAGADOR"), e.tipoPessoa);
                linha.define(QStringLiteral("CNPJ_CPF_PAGADOR"), e.cgc);
            }
        }
    }
    // Number and person type are written as a pair although the number alone is tested, so the
    // type always fits the number beside it.
    if (inserindo && linha.vazio(QStringLiteral("CNPJ_CPF_FAVORECIDO")) && v.numero) {
        linha.define(QStringLiteral("TIPO_PESSOA_FAVORECIDO"), t.tipoPessoaFornecedor);
        linha.define(QStringLiteral("CNPJ_CPF_FAVORECIDO"), t.cgcFornecedor);
    }
    if (v.itau && linha.editando() && linha.vazio(QStringLiteral("CNPJ_CPF_SACADOR"))) {
        linha.define(QStringLiteral("TIPO_PESSOA_SACADOR"), linha.valor(QStringLiteral("TIPO_PESSOA_FAVORECIDO")));
        linha.define(QStringLiteral("CNPJ_CPF_SACADOR"), linha.valor(QStringLiteral("CNPJ_CPF_FAVORECIDO")));
    }
    if (!inserindo)
        return;
    // A title with its own payee replaces what was filled in above without testing for blanks,
    // including the bank account the payment goes to.
    if (t.codigoFavorecido != 0) {
        linha.define(QStringLiteral("TIPO_PESSOA_FAVORECIDO"), t.tipoPessoaFornecedor);
        linha.define(QStringLiteral("CNPJ_CPF_FAVORECIDO"), t.cgcFavorecido);
        linha.define(QStringLiteral("CODIGO_BANCO_FORNECEDOR"), t.bancoCce);
        linha.define(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), t.agenciaCce);
        linha.define(QStringLiteral("CONTA_CORRENTE_FORNECEDOR"), t.contaCce);
        linha.define(QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"), t.digitoAgenciaCce);
        linha.define(QStringLiteral("DIGITO_CONTA_FORNECEDOR"), t.digitoContaCce);
        linha.define(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"), t.razaoFavorecido);
    }
    // Comes last because it must also remove what the payee block has just written, when the bank
    // has no field for the name.
    if (!v.nomeDoBanco && !linha.vazio(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")))
        linha.limpa(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"));
    // The person type goes together with the number, as it says nothing without it.
    if (!v.numeroDoBanco && !linha.vazio(QStringLiteral("CNPJ_CPF_FAVORECIDO"))) {
        linha.limpa(QStringLiteral("CNPJ_CPF_FAVORECIDO"));
        linha.limpa(QStringLiteral("TIPO_PESSOA_FAVORECIDO"));
    }
}

} // namespace modalidade
