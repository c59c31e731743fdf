/*
 * Builds the bank's name, check digit, free field and slip texts, with separate rules for
 * registered and unregistered collection. The free field and the slip each choose the account's
 * width from the correspondent bank and the length of the account digit, so those two tests belong
 * together.
 */
#include "bsCob399.h"

#include "ruleutil_p.h"
#include "routines.h"

namespace bank_slips {

QString TbsBanco399::GetNomeBanco() const
{
    return QStringLiteral("HSBC");
}

void TbsBanco399::digitoNossoNumero(const TbsTitulo &t, FieldBuffer &out) const
{
    if (t.CobrancaRegistrada != 0) {
        out.ch(digitChar(modulo11Digit(zField(t.NossoNumero, 10).view(), 7)));
        return;
    }
    out.ch(Modulo11Base9(t.NossoNumero).at(0).toLatin1());
}

void TbsBanco399::campoLivre(const TbsTitulo &t, FieldBuffer &out) const
{
    if (t.CobrancaRegistrada == 0) {
        // The last three characters of the our-number are dropped: 1234567890123 enters as
        // 1234567890, padded to 13. The qMin keeps chopped() within bounds for shorter numbers.
        // The total is 7 + 13 + 4 + 1 = 25.
        out.z(t.Cedente.CodigoCedente, 7)
            .z(QStringView(t.NossoNumero).chopped(qMin<qsizetype>(3, t.NossoNumero.size())), 13)
            .z(t.DataJuliana, 4)
            .ch('2');
        return;
    }
    out.z(t.NossoNumero, 10);
    digitoNossoNumero(t, out);
    out.z(conta(t).CodigoAgencia, 4);
    // The six-digit account with its one-character digit for correspondent
    // 637; otherwise the five-digit account with its digit in two positions,
    // as the slip prints it.
    if (QStringView(conta(t).BancoCorrespondente).trimmed() == u"637" && conta(t).DigitoConta.size() == 1)
        out.z(conta(t).NumeroConta, 6).z(conta(t).DigitoConta, 1);
    else
        out.z(conta(t).NumeroConta, 5).z(conta(t).DigitoConta, 2);
    // Either account form takes seven positions, so the field is 10 + 1 + 4 + 7 + 3 = 25.
    out.literal("001");
}

int TbsBanco399::DataJuliano(const QDate &DT) const
{
    if (!DT.isValid())
        return 0;
    // For 1 February 2024, day 32, this gives 32 * 10 + 4 = 324.
    return DT.dayOfYear() * 10 + DT.year() % 10;
}

void TbsBanco399::FormatarBoleto(const TbsTitulo &t, QString &ag, QString &nn, QString & /*ACarteira*/, QString &esp,
                                  QString &uso) const
{
    const TbsContaBancaria &c = conta(t);
    // Cleared before the early return, so the kind is empty for each title, while the other
    // strings stay untouched when the title is not registered.
    esp.clear();
    if (t.CobrancaRegistrada != 1)
        return;
    if (c.BancoCorrespondente == QLatin1String("637") && c.DigitoConta.size() == 1)
        ag = Zs(c.CodigoAgencia, 4) + u'/' + Zs(c.NumeroConta, 6) + u'-' + c.DigitoConta;
    else
        ag = Zs(c.CodigoAgencia, 4) + u'/' + Zs(c.NumeroConta, 5) + u'-' + Zs(c.DigitoConta, 2);
    nn = Zs(t.NossoNumero, 10) + u'-' + t.CalcularDigitoNossoNumero();
    uso = c.UsoBanco.trimmed();
}

} // namespace bank_slips
