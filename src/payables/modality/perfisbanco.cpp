#include "perfisbanco.h"

namespace modalidade {

const PerfilFolha *PerfilBanco::folhaDaModalidade(const QString &modalidade) const
{
    for (const PerfilFolha &f : folhas)
        if (f.modalidades.contains(modalidade))
            return &f;
    return nullptr;
}

const PerfilFolha *PerfilBanco::folha(TipoFolha tipo) const
{
    for (const PerfilFolha &f : folhas)
        if (f.tipo == tipo)
            return &f;
    return nullptr;
}

namespace {

using T = TipoFolha;

const QStringList kCredito = {"01", "02", "03", "05", "07", "08", "41", "43", "CC", "DOC", "TED", "CHQ"};
const QStringList kBoleto = {"30", "31", "CAB", "COB"};
const QStringList kConta = {"11", "13"};
const QStringList kTributo = {"16", "17", "18", "19", "21", "22", "34"};
const QStringList kIpva = {"25", "27"};
const QStringList kPix = {"45", "47"};

// The sheets most banks have, named after the bank's suffix.
std::vector<PerfilFolha> folhasPadrao(const QString &s, bool tributo, bool ipva, const QString &conta = {},
                                      const QString &pix = {})
{
    std::vector<PerfilFolha> f = {
        {T::CreditoConta, "TabCreditoCC" + s, "Crédito em Conta", kCredito},
        {T::Boleto, "TabDupBancaria" + s, "Títulos - Boletos", kBoleto},
    };
    if (!conta.isEmpty())
        f.push_back({T::ContaCodigoBarras, conta, "Contas e Tributos com Código de Barras", kConta});
    if (tributo)
        f.push_back({T::TributoSemCodigo, "TabTributo" + s, "Tributos sem Código de Barras", kTributo});
    if (ipva)
        f.push_back({T::Ipva, (s == "Bradesco" ? QStringLiteral("TabIpvaBradeco") : "TabIpva" + s), "IPVA / DPVAT",
                     kIpva});
    if (!pix.isEmpty())
        f.push_back({T::Pix, pix, "PIX", kPix});
    return f;
}

NomesContaCodigoBarras nomesConta(const QString &codBar, const QString &bloco1, const QString &blocos,
                                  const QString &vencimento, const QString &valor, const QString &leiaute)
{
    NomesContaCodigoBarras n;
    n.codigoBarra = codBar;
    n.bloco[0] = bloco1;
    for (int i = 2; i <= 4; ++i)
        n.bloco[i - 1] = blocos.arg(i);
    n.vencimento = vencimento;
    n.valor = valor;
    n.leiaute = leiaute;
    return n;
}

std::vector<PerfilBanco> monta()
{
    std::vector<PerfilBanco> p;
    auto banco = [&](QString aba, QString titulo, int codigo, QString sufixo) -> PerfilBanco & {
        PerfilBanco b;
        b.aba = std::move(aba);
        b.titulo = std::move(titulo);
        b.banco = codigo;
        b.sufixo = sufixo;
        b.paginas = "pgFormaLanc" + sufixo;
        b.formaLancamento = "dbFormaLancamento" + sufixo;
        b.painelFavorecido = "pnlFavorecido" + sufixo;
        p.push_back(std::move(b));
        return p.back();
    };

    {   // the older Bradesco layout
        PerfilBanco &b = banco("TabBradesco", "Bradesco", 237, "BradescoAntigo");
        b.paginas = "PageControl2";
        b.codBarBoleto = "ed_Codigo_Barra";
        b.leiauteBoleto = "rg_Linha_Barra";
        b.folhas = {{T::CreditoConta, "TabSheet_cc", "Crédito em Conta", {"01", "05"}},
                    {T::CreditoConta, "TabSheet_doc", "DOC / TED", {"02", "03", "07", "08"}},
                    {T::Boleto, "TabDDA", "Títulos - DDA", {"30", "31"}}};
        b.folhaDoc = "TabSheet_doc";
        b.finalidadeDocTitulo = "AdrockRadioGroup4";
    }
    {
        PerfilBanco &b = banco("TabHSBC", "HSBC", 399, "HSBC");
        b.codBarBoleto = "edtCodBarHSBC";
        b.leiauteBoleto = "rgTipoLayoutHSBC";
        b.folhas = folhasPadrao("HSBC", true, false);
    }
    {
        PerfilBanco &b = banco("TabBrasil", "Banco do Brasil", 1, "BB");
        b.codBarBoleto = "edtCodBarBB";
        b.leiauteBoleto = "rgTipoLayoutBB";
        b.folhas = folhasPadrao("BB", true, false);
    }
    {
        PerfilBanco &b = banco("TabReal", "Banco Real", 356, "Real");
        b.codBarBoleto = "edtCodBarReal";
        b.leiauteBoleto = "rgTipoLayoutReal";
        b.folhas = folhasPadrao("Real", true, true);
    }
    {
        PerfilBanco &b = banco("TabUnibanco", "Unibanco", 409, "Unb");
        b.codBarBoleto = "edtCodBarUnb";
        b.leiauteBoleto = "rgTipoLayoutUnb";
        b.folhas = folhasPadrao("Unb", true, false);
    }
    {
        PerfilBanco &b = banco("TabCitibank", "CitiBank", 745, "Ctb");
        b.codBarBoleto = "edtCodBarCtb";
        b.leiauteBoleto = "rgTipoLayoutCtb";
        b.folhas = folhasPadrao("Ctb", false, false);
    }
    {
        PerfilBanco &b = banco("TabItau", "Itaú", 341, "Itau");
        b.codBarBoleto = "edtCodBarItau";
        b.leiauteBoleto = "rgTipoLayoutItau";
        b.pix = {"cxTipoChave", "memoChave", "memoQRCode", "rgTipoConta"};
        b.folhas = folhasPadrao("Itau", true, true, {}, "tbPIX");
    }
    {
        PerfilBanco &b = banco("TabSantander", "Santander", 33, "Santander");
        b.codBarBoleto = "edtCodBarSantander";
        b.leiauteBoleto = "rgTipoLayoutSantander";
        b.conta = nomesConta("edtCodBarraSantanderCtaTriComCodigoBarra", "edtLinDig1SantanderCtaTriComCodigoBarra",
                             "edtLinDig%1SantanderCtaTriComCodigoBarra",
                             "edtDataVencimentoSantanderCtaTriComCodigoBarra", "edtValorSantanderCtaTriComCodigoBarra",
                             "rgTipoLayoutSantanderCtaTriComCodigoBarra");
        b.folhas = folhasPadrao("Santander", true, true, "TabContasTributosComCodigoBarrasSantander");
        b.observacaoTitulo = "edtObservacaoPagFor";
    }
    {
        PerfilBanco &b = banco("TabBradescoCNAB240", "Bradesco", 237, "Bradesco");
        b.cnab240 = true;
        b.codBarBoleto = "edtCodBarBradesco";
        b.leiauteBoleto = "rgTipoLayoutBradesco";
        b.conta = nomesConta("edtCodBarraBradescoCtaTriComCodigoBarra", "edtLinDig1BradescoCtaTriComCodigoBarra",
                             "edtLinDig%1BradescoCtaTriComCodigoBarra", "edtDataVencimentoCtaTriComCodigoBarra",
                             "edtValorCtaTriComCodigoBarra", "rgTipoLayoutBradescoCtaTriComCodigoBarra");
        b.pix = {"cxDBRG_tipo_chave_pix", "DBM_chave_pix", "DBM_pix_qrcode", "cxDBRG_tipo_conta"};
        b.folhas = folhasPadrao("Bradesco", true, true, "TabContasTributosComCodigoBarras", "TabPix");
    }
    {
        PerfilBanco &b = banco("TbSSicoob", "SICOOB", 756, "Sicoob");
        b.codBarBoleto = "EdtCodBarraSicoob";
        b.leiauteBoleto = "RdGTipoLayoutSicoob";
        b.painelFavorecido = "PnlFavorecidoSicoob";
        b.conta = nomesConta("EdtCodBarraSicoobCtaTriComCodigoBarra", "EdtLinDig1SicoobCtaTriComCodigoBarra",
                             "EdtLinDig%1SicoobCtaTriComCodigoBarra", "EdtDataVencimentoSicoobCtaTriComCodigoBarra",
                             "edtValorSicoobCtaTriComCodigoBarra", "RdGTipoLayoutTributosSicoob");
        b.folhas = folhasPadrao("Sicoob", true, false, "TabContasTributosComCodigoBarrasSicoob");
    }
    {
        PerfilBanco &b = banco("tabSofisa", "Sofisa", 637, "Sofisa");
        b.codBarBoleto = "edtSofisaCodBarraTT";
        b.leiauteBoleto = "rgpSofisaTipoLayout";
        b.painelFavorecido = "pnlSofisaFavorecido";
        b.conta = nomesConta("EdtCodBarraSofisaCtaTriComCodigoBarra", "EdtLinDig1SofisaCtaTriComCodigoBarra",
                             "EdtLinDig%1SofisaCtaTriComCodigoBarra", "EdtDataVencimentoSofisaCtaTriComCodigoBarra",
                             "edtValorSofisaCtaTriComCodigoBarra", "RdGTipoLayoutTributosSofisa");
        b.pix = {"ckb_Sofisa_tipo_chave_pix", "edt_Sofisa_chave_pix", "edt_sofisa_pix_qrcode", {}};
        b.folhas = folhasPadrao("Sofisa", true, false, "TabContasTributosComCodigoBarrasSofisa", "tabSofisaPIX");
    }
    {
        PerfilBanco &b = banco("tabBanrisul", "Banrisul", 41, "Banrisul");
        b.codBarBoleto = "edtBanrisulCodBarraTT";
        b.leiauteBoleto = "rgpBanrisulTipoLayout";
        b.painelFavorecido = "PnlBanrisulFavorecido";
        b.conta = nomesConta("EdtCodBarraBanrisulCtaTriComCodigoBarra", "EdtLinDig1BanrisulCtaTriComCodigoBarra",
                             "edtLinDig%1BanrisulCtaTriComCodigoBarra", "edtDataVencimentoBanrisulCtaTriComCodigoBarra",
                             "edtValorBanrisulCtaTriComCodigoBarra", "RdGTipoLayoutTributosBanrisul");
        // PIX is a panel of the account sheet, chosen by the clearing group.
        b.pix = {"ckb_Banrisul_tipo_chave_pix", "edt_Banrisul_chave_pix", {}, "ckb_Banrisul_tipo_conta_pix"};
        b.camaraCompensacao = "rgpBanrisulCamaraCompensacao";
        b.folhas = folhasPadrao("Banrisul", true, false, "TabContasTributosComCodigoBarrasBanrisul");
        b.folhas.front().modalidades << "45";
    }
    {
        PerfilBanco &b = banco("tabSafra", "Safra", 422, "Safra");
        b.codBarBoleto = "edtSafraCodBarraTT";
        b.leiauteBoleto = "rgpSafraTipoLayout";
        b.painelFavorecido = "PnlSafraFavorecido";
        b.folhas = folhasPadrao("Safra", false, false);
    }
    return p;
}

} // namespace

const std::vector<PerfilBanco> &perfisBanco()
{
    static const std::vector<PerfilBanco> perfis = monta();
    return perfis;
}

const PerfilBanco *perfilDoBanco(int banco, const QString &leiautePagfor)
{
    const bool cnab240 = leiautePagfor.trimmed() == QLatin1String("CNAB 240");
    for (const PerfilBanco &p : perfisBanco())
        if (p.banco == banco && (banco != 237 || p.cnab240 == cnab240))
            return &p;
    return nullptr;
}

bool modalidadePix(const QString &modalidade)
{
    return modalidade == u"45" || modalidade == u"47";
}

bool atualizaPixNoFornecedor(int banco)
{
    return banco == 341 || banco == 237 || banco == 41 || banco == 637;
}

} // namespace modalidade
