/*
 * Builds the bank's name, check digit, free field and slip texts around a 17-digit our-number, and
 * withdraws the two file operations. The assignor code has six or seven digits according to a flag
 * on the assignor, which both the bar code and the slip consult.
 */
#include "bsCob104.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco104::GetNomeBanco() const
{
    return QStringLiteral("Caixa Econ. Federal");
}

void TbsBanco104::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    out.ch(digitChar(modulo11Digit(zField(t.NossoNumero, 17).view(), 9)));
}

void TbsBanco104::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    FieldBuffer s;
    // Seven positions are filled either way: a seven-digit code leaves no room for its check
    // digit, a six-digit one is followed by it.
    if (t.Cedente.Cedente7posicoes)
        s.z(t.Cedente.CodigoCedente, 7);
    else
        s.z(t.Cedente.CodigoCedente, 6).z(t.Cedente.DigitoCodigoCedente, 1);
    const FieldBuffer n = zField(t.NossoNumero, 17);
    // The first two digits of the our-number are moved in between its later groups. For
    // 14222333123456789 this appends 222, 1, 333, 4 and 123456789.
    s.literal(n.mid(2, 3)).ch(n[0]).literal(n.mid(5, 3)).ch(n[1]).literal(n.mid(8, 9));
    // The closing digit covers the 24 digits gathered in s, which is why they are built apart from
    // out; with it the field has 25.
    out.append(s).ch(digitChar(modulo11Digit(s.view(), 9)));
}

BankRule::Operations_t TbsBanco104::Operations() const
{
    // Starts from what the base class offers and masks out generating remittances and reading
    // returns, so other operations stay as the base reports them.
    return BankRule::Operations() & ~Operations_t(OpGerarRemessa | OpLerRetorno);
}

namespace {

// The document-kind codes this bank prints; any other kind prints nothing.
QString especieDocumento104(TEspecieDocumento especie)
{
    switch (especie) {
    case edApoliceSeguro: return QStringLiteral("AP");
    case edCheque: return QStringLiteral("CH");
    case edDuplicataMercantil: return QStringLiteral("DM");
    case edDuplicataMercantialIndicacao: return QStringLiteral("DMI");
    case edDuplicataRural: return QStringLiteral("DR");
    case edDuplicataServico: return QStringLiteral("DS");
    case edDuplicataServicoIndicacao: return QStringLiteral("DSI");
    case edFatura: return QStringLiteral("FAT");
    case edLetraCambio: return QStringLiteral("LC");
    case edMensalidadeEscolar: return QStringLiteral("ME");
    case edNotaCreditoComercial: return QStringLiteral("NCC");
    case edNotaCreditoExportacao: return QStringLiteral("NCE");
    case edNotaCreditoIndustrial: return QStringLiteral("NCI");
    case edNotaCreditoRural: return QStringLiteral("NCR");
    case edNotaDebito: return QStringLiteral("ND");
    case edNotaPromissoria: return QStringLiteral("NP");
    case edNotaPromissoriaRural: return QStringLiteral("NPR");
    case edNotaSeguro: return QStringLiteral("NS");
    case edParcelaConsorcio: return QStringLiteral("PC");
    case edRecibo: return QStringLiteral("RC");
    case edTriplicataMercantil: return QStringLiteral("TM");
    case edTriplicataServico: return QStringLiteral("TS");
    default: return QString();
    }
}

} // namespace

void TbsBanco104::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString &cart, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    // The check digit is printed for both code lengths, although the bar code omits it after a
    // seven-digit code.
    ag = Zs(c.CodigoAgencia, 4) + u'/' + Zs(t.Cedente.CodigoCedente, t.Cedente.Cedente7posicoes ? 7 : 6) + u'-'
        + t.Cedente.DigitoCodigoCedente;
    nn = Zs(t.NossoNumero, 17) + u'-' + t.CalcularDigitoNossoNumero();
    cart = Ls(t.Carteira, 2);
    esp = especieDocumento104(t.EspecieDocumento);
    uso = c.UsoBanco.trimmed();
}

} // namespace bank_slips
