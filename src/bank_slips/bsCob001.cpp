#include "bsCob001.h"

#include "ruleutil_p.h"

namespace bank_slips {

QString TbsBanco001::GetNomeBanco() const
{
    return QStringLiteral("Banco do Brasil SA");
}

namespace {
int largura(const TbsTitulo &t) { return t.Cedente.CodigoConvenio.size() == 7 ? 17 : 11; }
} // namespace

void TbsBanco001::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    out.ch(digitChar(modulo11Digit(zField(t.NossoNumero, largura(t)).view(), 9)));
}

void TbsBanco001::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    if (largura(t) == 17)
        out.literal("000000").z(t.NossoNumero, 17).z(t.Carteira, 2);
    else
        out.z(t.NossoNumero, 11).z(conta(t).CodigoAgencia, 4).z(t.Cedente.CodigoCedente, 8).z(t.Carteira, 2);
}

} // namespace bank_slips
