/*
 * Describes, bank by bank, which form controls the payment-modality screen uses and which options
 * they offer. monta builds one profile per bank tab: a helper fills in names derived from a
 * suffix, and each block then overrides whatever differs. perfisBanco keeps the finished list for
 * the life of the program, perfilDoBanco picks an entry by bank code and file layout, and the
 * methods of PerfilBanco turn a sheet type, a control kind or a bar-code type into concrete names.
 * Control names are plain strings, so a misspelled one is not caught when compiling.
 */
#include "perfisbanco.h"

namespace modalidade {

// Returns the first sheet of the given type, so the order of folhas matters when a type occurs
// twice. In the first profile of bank 237 three sheets are CreditoConta, and this call yields
// "TabSheet_cc". The result is null when the bank has no such sheet, so callers must check it. The
// pointer refers into this profile and lives as long as it does.
const PerfilFolha *PerfilBanco::folha(TipoFolha tipo) const
{
    for (const PerfilFolha &f : folhas)
        if (f.tipo == tipo)
            return &f;
    return nullptr;
}

// Translates a control kind into the names it has on this bank's tab. Most names are a fixed
// prefix plus the suffix: for bank 1, PainelFGTS gives "pnlFGTSBB". Others come from a profile
// field because they follow no pattern. Nothing here checks that the control exists on the form. A
// kind whose field was left unset gives a list holding one empty string, not an empty list.
QStringList PerfilBanco::nomes(Controle c) const
{
    const QString &s = sufixo;
    switch (c) {
    case Controle::PainelFavorecido: return {painelFavorecido};
    case Controle::PainelDadosFavorecido: return {painelDadosFavorecido};
    case Controle::PainelFGTS: return {"pnlFGTS" + s};
    case Controle::PainelExercicio: return {"pnlExercicio" + s};
    case Controle::PainelParcela: return {"pnlParcela" + s};
    case Controle::PainelReceita: return {"pnlReceita" + s};
    case Controle::PainelOutrasEntidades: return {"pnlOutrasEntidades" + s};
    case Controle::PainelInscricaoEstadual: return {"pnlInscricaoEstadual" + s};
    case Controle::PainelDividaAtiva: return {"pnlDividaAtiva" + s};
    case Controle::PainelTipoServicoTributo: return {"pnlTipoServicoTrib" + s};
    case Controle::PainelReceitaBruta: return {"pnlReceitaBruta" + s};
    case Controle::PainelReferencia: return {"pnlReferencia" + s};
    case Controle::PainelCodigoPagamento: return {"pnlCodigoPagamento" + s};
    case Controle::PainelHonorario: return {"pnlHonorario" + s};
    case Controle::PainelTipoDocumentoTributo: return {"pnlTipoDocumentoTrib" + s};
    case Controle::PainelPagador: return {"pnlPagador" + s};
    case Controle::PainelTipoConta: return {"pnlTipoConta" + s};
    case Controle::PainelCamaraCompensacao: return {"pnlCamaraCompensacao" + s};
    case Controle::PainelTipoServico: return {"pnlTipoServPag" + s};
    case Controle::PainelObservacao: return {"pnlObservacao"};
    case Controle::PainelParcelaIpva: return {"pnlParcelaIpva" + s};
    // The same name whatever the profile, so a caller gets it for other banks as well.
    case Controle::PainelFilial: return {"pnlFilialCCCtb"};
    // The suffix sits in the middle here, unlike the other panels: "pnl" + "Itau" + "Pix".
    case Controle::PainelPix: return {"pnl" + s + "Pix"};
    case Controle::PainelDDA: return {"Panel14"};
    // Some kinds stand for several controls that belong together, such as a code field and its
    // search button, or a number and its check digit; a caller must act on the whole list.
    case Controle::BancoFornecedor: return {"dbeCodBancoForn" + s, "psqBanco" + s + "1"};
    case Controle::Agencia: return {"dbeAgenciaForn" + s, "dbeDigAgenciaForn" + s};
    case Controle::Conta: return {"dbeContaForn" + s, "dbeDigContaForn" + s};
    case Controle::CheckFGTS: return {"ckPagFGTS" + s};
    // Read from the profile because several banks name their clearing group irregularly.
    case Controle::GrupoCamara: return {camaraCompensacao};
    case Controle::GrupoTipoServico: return {"rgTipoServico" + s};
    case Controle::GrupoTipoServicoDup: return {"rgTipoServicoDup" + s};
    case Controle::GrupoFinalidadePix: return {finalidadePix};
    case Controle::GrupoTipoPagamentoPix: return {pix.tipoPagamento};
    case Controle::TipoChave: return {pix.tipoChave};
    case Controle::Chave: return {pix.chave};
    case Controle::QRCode: return {pix.qrCode};
    case Controle::TipoContaPix: return {pix.tipoConta};
    case Controle::Referencia: return {"dbeReferencia" + s};
    case Controle::RotuloExercicio: return {"lblExercicio" + s};
    case Controle::Exercicio: return {"dbeExercicio" + s};
    case Controle::PaginasFormaLancamento: return {paginas};
    case Controle::Valor: return {"dbeValor" + s};
    // The fixed names from here on do not depend on the suffix. They pair a label with the input
    // it describes, so both can be treated alike.
    case Controle::TipoDocumentoCredito: return {"Label45", "AdrockRadioGroup5"};
    case Controle::HoraSaldoCredito: return {"Label3", "AdrockDBDateTimeEdit1"};
    case Controle::HoraSaldoDoc: return {"Label2", "AdrockDBDateTimeEdit4"};
    // finalidadeDocTitulo is filled in by just the first profile of bank 237; elsewhere the third
    // name is empty.
    case Controle::GruposDoc: return {"AdrockRadioGroup2", "AdrockRadioGroup3", finalidadeDocTitulo};
    }
    // Reached only for a value outside the cases above; a new Controle needs its own case, or it
    // ends here with no names.
    return {};
}

// Chooses the field that receives a code of the given type. Type "11" goes to the field on the
// bills-and-taxes sheet when the profile has one, and everything else goes to the bank-slip field.
// Of the profiles below, just bank 33 lists "11" in kindsCodBar and also fills conta.
QString PerfilBanco::codBarLeitor(const QString &kind) const
{
    if (kind == u"11" && !conta.codigoBarra.isEmpty())
        return conta.codigoBarra;
    return codBarBoleto;
}

namespace {

using T = TipoFolha;

// Builds the names of the sheet for bills and taxes with a bar code. The first typed-line block
// has its own argument because its name need not follow the pattern of the others: for bank 41 it
// starts with "Edt" while blocks 2 to 4 start with "edt".
NomesContaCodigoBarras nomesConta(const QString &codBar, const QString &bloco1, const QString &blocos,
                                  const QString &vencimento, const QString &valor, const QString &leiaute)
{
    NomesContaCodigoBarras n;
    n.codigoBarra = codBar;
    n.bloco[0] = bloco1;
    // blocos must contain %1, which takes the block number: i = 3 writes the name ending its
    // prefix in "LinDig3" to bloco[2].
    for (int i = 2; i <= 4; ++i)
        n.bloco[i - 1] = blocos.arg(i);
    n.vencimento = vencimento;
    n.valor = valor;
    n.leiaute = leiaute;
    return n;
}

// Sheet titles shared by several banks; changing one changes it on each tab that uses it.
const QString kCredito = QStringLiteral("Crédito em Conta Corrente");
const QString kBoleto = QStringLiteral("Liquidação de Títulos em Carteira de Cobrança");
const QString kConta = QStringLiteral("Contas e Tributos com Código de Barras");
const QString kTributo = QStringLiteral("Tributos sem Código de Barras");
const QString kIpva = QStringLiteral("IPVA / DPVAT / Licenciamento");

// Each block below adds one profile and works on it by reference. A field that a block does not
// touch keeps what the helper or the type's own initialisers gave it, so an absent line means the
// default applies.
std::vector<PerfilBanco> monta()
{
    std::vector<PerfilBanco> p;
    // Appends a profile with the regular names and returns a reference to it. The next push_back
    // may move the vector's elements, so a reference must not be used after another call; the
    // braces around each block keep it from outliving its turn. sufixo is copied, not moved,
    // because the lines below still read it.
    auto banco = [&](QString aba, QString titulo, int codigo, QString sufixo) -> PerfilBanco & {
        PerfilBanco b;
        b.aba = std::move(aba);
        b.titulo = std::move(titulo);
        b.banco = codigo;
        b.sufixo = sufixo;
        b.paginas = "pgFormaLanc" + sufixo;
        b.formaLancamento = "dbFormaLancamento" + sufixo;
        b.painelFavorecido = "pnlFavorecido" + sufixo;
        b.painelDadosFavorecido = "pnlDadosFavorecido" + sufixo;
        // Copied at this moment, so a block that later renames painelFavorecido or
        // painelDadosFavorecido must also set these two, or they keep the derived name.
        b.controleNome = b.painelFavorecido;
        b.controleNumero = b.painelDadosFavorecido;
        b.camaraCompensacao = "rgCamaraCompensacao" + sufixo;
        // Labels and stored values are paired by position, so the two lists must have equal length
        // and order: "DOC" is stored as "700" and "TED" as "018".
        b.opcoesCamara = {QStringLiteral("DOC"), QStringLiteral("TED")};
        b.valoresCamara = {QStringLiteral("700"), QStringLiteral("018")};
        // Bar-code types offered unless a block replaces them.
        b.kindsCodBar = {QStringLiteral("30"), QStringLiteral("31")};
        p.push_back(std::move(b));
        return p.back();
    };
    // Nine labels that go with the nine values set in the profile of bank 341; the first pair is
    // "Dividendos" with "10", the fourth "Tributos" with "22".
    const QStringList servicosItau = {"Dividendos", "Debêntures", "Fornecedores", "Tributos", "Salários",
                                      "Fundos De Investimentos", "Sinistros De Seguros",
                                      "Despesas Viajante Em Trânsito", "Representantes Autorizados"};

    {   // the older Bradesco layout
        // One of two profiles for bank 237. This one does not set cnab240, which is how
        // perfilDoBanco tells them apart. Its suffix differs from the other's, so the derived
        // names of the two tabs do not collide.
        PerfilBanco &b = banco("TabBradesco", "Bradesco", 237, "BradescoAntigo");
        b.paginas = "PageControl2";
        b.formaLancamento = "DBComboBox1";
        b.codBarBoleto = "ed_Codigo_Barra";
        b.leiauteBoleto = "rg_Linha_Barra";
        b.kindsCodBar = {QStringLiteral("31")};
        b.saidaCredito = SaidaBanco::Quieta;
        // The name and number controls are the whole tab here, not the favoured party's panels
        // that the helper assigned.
        b.controleNome = b.controleNumero = b.aba;
        b.padraoNome = b.padraoNumero = PadraoFavorecido::Sempre;
        // Three entries share the type CreditoConta, so a lookup by type reaches just the first.
        // The DOC sheet is recorded separately in folhaDoc for that reason.
        b.folhas = {{T::CreditoConta, "TabSheet_cc", kCredito},
                    {T::CreditoConta, "TabSheet_doc", "DOC - Documento de Ordem de Crédito"},
                    {T::Boleto, "TabSheet_terceiro", "Título de Terceiro (Boleto Bancário)"},
                    {T::CreditoConta, "TabSheet_ChequeOp", "Cheque OP - Ordem Pagamento"},
                    {T::Dda, "TabDDA", "Rastreamento de Titulos (DDA)"}};
        b.folhaDoc = "TabSheet_doc";
        b.finalidadeDocTitulo = "AdrockRadioGroup4";
    }
    {
        PerfilBanco &b = banco("TabHSBC", "HSBC", 399, "HSBC");
        b.paginas = "PageControl3";
        b.formaLancamento = "DBComboBox2";
        b.codBarBoleto = "edtCodBarHSBC";
        b.leiauteBoleto = "rgTipoLayoutHSBC";
        b.kindsCodBar = {QStringLiteral("31")};
        b.saidaCredito = SaidaBanco::Quieta;
        b.controleNome = b.controleNumero = b.aba;
        b.padraoNome = b.padraoNumero = PadraoFavorecido::Sempre;
        // Labels and values match by position, as for the clearing house. The last value differs
        // between banks: "99" here, "98" for banks 1, 356 and 33, so the lists cannot be shared.
        b.opcoesTipoServico = {"Pagamento de Fornecedores", "Pagamento de Salários", "Outros"};
        b.valoresTipoServico = {"20", "30", "99"};
        b.folhas = {{T::CreditoConta, "TabSheet1", kCredito}, {T::Boleto, "TabSheet2", kBoleto}};
    }
    {
        PerfilBanco &b = banco("TabBrasil", "Banco do Brasil", 1, "BB");
        b.codBarBoleto = "edtCodBarBB";
        b.leiauteBoleto = "rgTipoLayoutBB";
        b.opcoesTipoServico = {"Pagamento Fornecedor", "Pagamento de Salários", "Pagamentos Diversos"};
        b.valoresTipoServico = {"20", "30", "98"};
        b.folhas = {{T::CreditoConta, "TabCreditoCCBB", kCredito},
                    {T::Boleto, "TabDupBancariaBB", kBoleto},
                    {T::TributoSemCodigo, "TabTributoBB", kTributo}};
    }
    {
        PerfilBanco &b = banco("TabReal", "Banco Real", 356, "Real");
        b.codBarBoleto = "edtCodBarReal";
        b.leiauteBoleto = "rgTipoLayoutReal";
        b.opcoesTipoServico = {"Pagamento Fornecedor", "Pagamento de Salários", "Pagamentos Diversos"};
        b.valoresTipoServico = {"20", "30", "98"};
        // Adds an Ipva sheet to the set; folha(T::Ipva) is null for profiles without one.
        b.folhas = {{T::CreditoConta, "TabCreditoCCReal", kCredito},
                    {T::Boleto, "TabDupBancariaReal", kBoleto},
                    {T::TributoSemCodigo, "TabTributoReal", kTributo},
                    {T::Ipva, "TabIpvaReal", kIpva}};
    }
    {
        PerfilBanco &b = banco("TabUnibanco", "Unibanco", 409, "Unb");
        b.codBarBoleto = "edtCodBarUnb";
        b.leiauteBoleto = "rgTipoLayoutUnb";
        // Adds a third clearing option and so replaces both lists, keeping them the same length.
        b.opcoesCamara = {QStringLiteral("DOC"), QStringLiteral("TED"), QStringLiteral("TED Especial")};
        b.valoresCamara = {QStringLiteral("700"), QStringLiteral("018"), QStringLiteral("8")};
        b.opcoesTipoServico = {"Crédito em Conta", "Pagamento de Fornecedores", "Pagamento de Salários",
                               "Pagamentos Diversos", "Ordem de Pagamento", "Cheque Administrativo"};
        // The values skip 5 and 6, so an option's position is not its code: "Ordem de Pagamento"
        // is the fifth label and is stored as "7".
        b.valoresTipoServico = {"1", "2", "3", "4", "7", "8"};
        b.folhas = {{T::CreditoConta, "TabCreditoCCUnb", kCredito},
                    {T::Boleto, "TabDupBancariaUnb", kBoleto},
                    {T::TributoSemCodigo, "TabTributoUnb", kTributo}};
    }
    {
        PerfilBanco &b = banco("TabCitibank", "CitiBank", 745, "Ctb");
        b.codBarBoleto = "edtCodBarCtb";
        b.leiauteBoleto = "rgTipoLayoutCtb";
        // A single three-character type, in place of the default pair. Types are compared as text,
        // so the leading zero counts.
        b.kindsCodBar = {QStringLiteral("081")};
        b.folhas = {{T::CreditoConta, "TabCreditoCCCtb", kCredito}, {T::Boleto, "TabDupBancariaCtb", kBoleto}};
    }
    {
        PerfilBanco &b = banco("TabItau", "Itaú", 341, "Itau");
        b.codBarBoleto = "edtCodBarItau";
        b.leiauteBoleto = "rgTipoLayoutItau";
        b.kindsCodBar = {"13", "19", "28", "30", "31"};
        b.padraoNome = b.padraoNumero = PadraoFavorecido::Nunca;
        // Order of the names: key type, key, QR code, account type, payment type. The last is left
        // empty because this tab has no such group, so GrupoTipoPagamentoPix yields an empty name.
        b.pix = {"cxTipoChave", "memoChave", "memoQRCode", "rgTipoConta", {}};
        // Set by this profile alone, so GrupoFinalidadePix gives an empty name for the other
        // banks.
        b.finalidadePix = "cxDBRG_itau_pix";
        b.opcoesTipoServico = servicosItau;
        b.valoresTipoServico = {"10", "15", "20", "22", "30", "40", "50", "60", "80"};
        b.folhas = {{T::CreditoConta, "TabCreditoCCItau", kCredito},
                    {T::Boleto, "TabDupBancariaItau", kBoleto},
                    {T::TributoSemCodigo, "TabTributoItau", kTributo},
                    {T::Ipva, "TabIpvaItau", kIpva},
                    {T::Pix, "tbPIX", "PIX"}};
    }
    {
        PerfilBanco &b = banco("TabSantander", "Santander", 33, "Santander");
        b.codBarBoleto = "edtCodBarSantander";
        b.leiauteBoleto = "rgTipoLayoutSantander";
        // Includes "11", which codBarLeitor sends to the field named first in conta below.
        b.kindsCodBar = {"11", "30", "31"};
        b.controleNumero = "pnlDadosFavorecidoSantander";
        b.padraoNumero = PadraoFavorecido::PainelNome;
        // Four options in an order of their own: DOC is third here but first in the default, so
        // code must go by the stored value ("700") and not by the index.
        b.opcoesCamara = {"TED CIP", "TED STR", "DOC", "TED CIP ou STR"};
        b.valoresCamara = {"018", "810", "700", "888"};
        b.opcoesTipoServico = {"Pagamento de Fornecedores", "Pagamento de Salários", "Pagamentos Diversos"};
        b.valoresTipoServico = {"20", "30", "98"};
        b.conta = nomesConta("edtCodBarraSantanderCtaTriComCodigoBarra", "edtLinDig1SantanderCtaTriComCodigoBarra",
                             "edtLinDig%1SantanderCtaTriComCodigoBarra",
                             "edtDataVencimentoSantanderCtaTriComCodigoBarra", "edtValorSantanderCtaTriComCodigoBarra",
                             "rgTipoLayoutSantanderCtaTriComCodigoBarra");
        b.folhas = {{T::CreditoConta, "TabCreditoCCSantander", kCredito},
                    {T::ContaCodigoBarras, "TabContasTributosComCodigoBarrasSantander", kConta},
                    {T::TributoSemCodigo, "TabTributoSantander", kTributo},
                    {T::Ipva, "TabIpvaSantander", kIpva},
                    {T::Boleto, "TabDupBancariaSantander", kBoleto}};
        // Set by this profile alone.
        b.observacaoTitulo = "edtObservacaoPagFor";
    }
    {
        PerfilBanco &b = banco("TabBradescoCNAB240", "Bradesco", 237, "Bradesco");
        // Marks the second profile of bank 237, chosen when the bank's file layout is "CNAB 240".
        b.cnab240 = true;
        b.paginas = "pgFormaLancBradesco";
        b.formaLancamento = "DBCBFormaLancamentoBradesco";
        b.codBarBoleto = "edtCodBarBradesco";
        b.leiauteBoleto = "rgTipoLayoutBradesco";
        b.kindsCodBar = {"19", "30", "31"};
        b.saidaCredito = SaidaBanco::EspelhoAviso;
        b.saidaBoletoAviso = true;
        b.padraoNome = PadraoFavorecido::Sempre;
        b.padraoNumero = PadraoFavorecido::PainelNome;
        // Both controls point to the same panel, so the name control differs from
        // painelFavorecido, which keeps its derived name.
        b.controleNome = b.controleNumero = "pnlDadosFavorecidoBradesco";
        // The due date and value names carry no bank name, unlike the code and block names, which
        // is why nomesConta takes each in full.
        b.conta = nomesConta("edtCodBarraBradescoCtaTriComCodigoBarra", "edtLinDig1BradescoCtaTriComCodigoBarra",
                             "edtLinDig%1BradescoCtaTriComCodigoBarra", "edtDataVencimentoCtaTriComCodigoBarra",
                             "edtValorCtaTriComCodigoBarra", "rgTipoLayoutBradescoCtaTriComCodigoBarra");
        b.pix = {"cxDBRG_tipo_chave_pix", "DBM_chave_pix", "DBM_pix_qrcode", "cxDBRG_tipo_conta",
                 "cxDBRG_tipo_do_pagamento"};
        b.opcoesTipoServico = {"Crédito em Conta", "Pagamento de Aluguel/Condomínio", "Pagamento de Duplicata/Títulos",
                               "Pagamento de Dividendos", "Pagamento de Mensalidade Escolar", "Pagamento de Salários",
                               "Pagamento a Fornecedores", "Operações de Câmbios/Fundos/Bolsa de Valores",
                               "Repasse de Arrecadação/Pagamento de Tributos"};
        // Stored as two-character text; "01" and "1" are different values, and bank 409 uses the
        // short form.
        b.valoresTipoServico = {"01", "02", "03", "04", "05", "06", "07", "08", "09"};
        b.folhas = {{T::CreditoConta, "TabCreditoCCBradesco", kCredito},
                    {T::ContaCodigoBarras, "TabContasTributosComCodigoBarras", kConta},
                    {T::Boleto, "TabDupBancariaBradesco", kBoleto},
                    {T::TributoSemCodigo, "TabTributoBradesco", kTributo},
                    {T::Ipva, "TabIpvaBradeco", kIpva},
                    {T::Pix, "TabPix", "PIX"}};
    }
    {
        // The names on this tab use other prefixes than the derived ones, so pages, panels,
        // clearing group and slip fields are all set by hand. kindsCodBar and the DOC/TED lists
        // are not, and keep the defaults.
        PerfilBanco &b = banco("TbSSicoob", "SICOOB", 756, "Sicoob");
        b.novo = true;
        b.paginas = "PgCFormaLancSicoob";
        b.formaLancamento = "DBLkC_ModalidadeSicoob";
        b.codBarBoleto = "EdtCodBarraSicoob";
        b.leiauteBoleto = "RdGTipoLayoutSicoob";
        b.painelFavorecido = "PnlFavorecidoSicoob";
        b.painelDadosFavorecido = "PnlFavorecidoCPF_CNPJSicoob";
        // Needed in addition to the two lines above, since the helper had already copied the old
        // derived names.
        b.controleNome = b.controleNumero = "PnlFavorecidoCPF_CNPJSicoob";
        b.padraoNumero = PadraoFavorecido::PainelNome;
        b.bancoAntesCodBar = true;
        b.saidaCredito = SaidaBanco::Conferida;
        b.camaraCompensacao = "RdGCamaraCompensacaoSicoob";
        b.conta = nomesConta("EdtCodBarraSicoobCtaTriComCodigoBarra", "EdtLinDig1SicoobCtaTriComCodigoBarra",
                             "EdtLinDig%1SicoobCtaTriComCodigoBarra", "EdtDataVencimentoSicoobCtaTriComCodigoBarra",
                             "edtValorSicoobCtaTriComCodigoBarra", "RdGTipoLayoutTributosSicoob");
        // No Pix sheet and no pix names, so a lookup of T::Pix gives null.
        b.folhas = {{T::CreditoConta, "TbSCreditoCCSicoob", kCredito},
                    {T::Boleto, "TbSDupBancariaSicoob", kBoleto},
                    {T::ContaCodigoBarras, "TbSContasTributosComCodigoBarrasSicoob", kConta},
                    {T::TributoSemCodigo, "TbSTributoSicoob", kTributo}};
    }
    {
        PerfilBanco &b = banco("tabSofisa", "Sofisa", 637, "Sofisa");
        b.novo = true;
        b.paginas = "pgcSofisa";
        b.formaLancamento = "cmbSofisaModalidade";
        b.codBarBoleto = "edtSofisaCodBarraTT";
        b.leiauteBoleto = "rgpSofisaTipoLayout";
        // One panel serves for both name and document number, so all four fields share it.
        b.painelFavorecido = b.painelDadosFavorecido = b.controleNome = b.controleNumero = "pnlSofisaFavorecido";
        b.padraoNome = b.padraoNumero = PadraoFavorecido::Nunca;
        b.bancoAntesCodBar = true;
        b.saidaCredito = SaidaBanco::Conferida;
        b.camaraCompensacao = "rgpSofisaCamaraCompensacao";
        b.conta = nomesConta("EdtCodBarraSofisaCtaTriComCodigoBarra", "EdtLinDig1SofisaCtaTriComCodigoBarra",
                             "EdtLinDig%1SofisaCtaTriComCodigoBarra", "EdtDataVencimentoSofisaCtaTriComCodigoBarra",
                             "edtValorSofisaCtaTriComCodigoBarra", "RdGTipoLayoutTributosSofisa");
        // The account type is empty, as this tab has a payment type but no account type control.
        b.pix = {"ckb_Sofisa_tipo_chave_pix", "edt_Sofisa_chave_pix", "edt_sofisa_pix_qrcode", {},
                 "ckb_sofisa_tipo_do_pagamento"};
        b.folhas = {{T::CreditoConta, "tabSofisaContaCorrente", kCredito},
                    {T::Boleto, "tabSofisaTT", kBoleto},
                    {T::ContaCodigoBarras, "tabSofisaContasTributosComCodigoBarras", kConta},
                    {T::TributoSemCodigo, "tabSofisaTributo", kTributo},
                    {T::Pix, "tabSofisaPIX", "PIX"}};
    }
    {
        PerfilBanco &b = banco("tabBanrisul", "Banrisul", 41, "Banrisul");
        b.novo = true;
        b.paginas = "pgcBanrisul";
        b.formaLancamento = "cmbBanrisulModalidade";
        b.codBarBoleto = "edtBanrisulCodBarraTT";
        b.leiauteBoleto = "rgpBanrisulTipoLayout";
        b.painelFavorecido = b.painelDadosFavorecido = b.controleNome = b.controleNumero = "PnlBanrisulFavorecido";
        b.padraoNome = b.padraoNumero = PadraoFavorecido::Nunca;
        b.bancoAntesCodBar = true;
        b.saidaCredito = SaidaBanco::Conferida;
        b.conta = nomesConta("EdtCodBarraBanrisulCtaTriComCodigoBarra", "EdtLinDig1BanrisulCtaTriComCodigoBarra",
                             "edtLinDig%1BanrisulCtaTriComCodigoBarra", "edtDataVencimentoBanrisulCtaTriComCodigoBarra",
                             "edtValorBanrisulCtaTriComCodigoBarra", "RdGTipoLayoutTributosBanrisul");
        // PIX is a panel of the account sheet, chosen by the clearing group.
        b.pix = {"ckb_Banrisul_tipo_chave_pix", "edt_Banrisul_chave_pix", {}, "ckb_Banrisul_tipo_conta_pix", {}};
        b.camaraCompensacao = "rgpBanrisulCamaraCompensacao";
        // Choosing the third option stores "009", which marks a row of the account sheet as PIX.
        b.opcoesCamara = {QStringLiteral("DOC"), QStringLiteral("TED"), QStringLiteral("PIX")};
        b.valoresCamara = {QStringLiteral("700"), QStringLiteral("018"), QStringLiteral("009")};
        b.folhas = {{T::CreditoConta, "tabBanrisulContaCorrente", kCredito},
                    {T::Boleto, "tabBanrisulTT", kBoleto},
                    {T::ContaCodigoBarras, "tabBanrisulContasTributosComCodigoBarras", kConta},
                    {T::TributoSemCodigo, "tabBanrisulTributo", kTributo}};
    }
    {
        PerfilBanco &b = banco("tabSafra", "Safra", 422, "Safra");
        b.novo = true;
        b.paginas = "pgcSafra";
        b.formaLancamento = "cmbSafraModalidade";
        b.codBarBoleto = "edtSafraCodBarraTT";
        b.leiauteBoleto = "rgpSafraTipoLayout";
        // Types with letters, so they cannot be handled as numbers.
        b.kindsCodBar = {QStringLiteral("CAB"), QStringLiteral("COB")};
        b.painelFavorecido = b.painelDadosFavorecido = b.controleNome = b.controleNumero = "PnlSafraFavorecido";
        b.padraoNome = b.padraoNumero = PadraoFavorecido::Nunca;
        b.bancoAntesCodBar = true;
        b.saidaCredito = SaidaBanco::Conferida;
        b.camaraCompensacao = "rgpSafraCamaraCompensacao";
        b.opcoesCamara = {QStringLiteral("DOC"), QStringLiteral("TED"), QStringLiteral("CC")};
        // This bank uses its own codes: "01" means DOC here, where the default is "700". A stored
        // clearing code can therefore be read only together with its bank.
        b.valoresCamara = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
        // Just two sheets, and conta stays empty, so codBarLeitor returns the bank-slip field
        // whatever the type.
        b.folhas = {{T::CreditoConta, "tabSafraContaCorrente", kCredito}, {T::Boleto, "tabSafraTitulo", kBoleto}};
    }
    return p;
}

} // namespace

// Built once, on the first call, and constant from then on, so the pointers handed out by
// perfilDoBanco and folha stay valid while the program runs.
const std::vector<PerfilBanco> &perfisBanco()
{
    static const std::vector<PerfilBanco> perfis = monta();
    return perfis;
}

// Finds the profile of a bank, or null for a bank without one. The layout matters just for bank
// 237, which has two profiles: "CNAB 240" selects the later one, and any other text, an empty one
// included, the older one. For bank 341 the layout is ignored.
const PerfilBanco *perfilDoBanco(int banco, const QString &leiautePagfor)
{
    // Trimmed but otherwise exact: the inner space and upper case must be there.
    const bool cnab240 = leiautePagfor.trimmed() == QLatin1String("CNAB 240");
    for (const PerfilBanco &p : perfisBanco())
        if (p.banco == banco && (banco != 237 || p.cnab240 == cnab240))
            return &p;
    return nullptr;
}

// Compares two-character text, so the modality must be passed as stored, without padding.
bool modalidadePix(const QString &modalidade)
{
    return modalidade == u"45" || modalidade == u"47";
}

// The four banks are those with a profile that fills in pix names. The test goes by bank code
// alone, so for 237 it holds under both layouts, although just the CNAB 240 profile has a Pix
// sheet. A new profile with PIX fields does not join this list by itself.
bool atualizaPixNoFornecedor(int banco)
{
    return banco == 341 || banco == 237 || banco == 41 || banco == 637;
}

} // namespace modalidade
