/*
 * Decides whether a bank's bar-code rules apply to a modality row, and returns what to store, what
 * to clear and the first error found.
 */
#include "boletobanco.h"

namespace modalidade {

bool ConfereBoletoNoBanco(int banco, const QString &leiaute)
{
    return (banco == 237 && leiaute.trimmed().compare(QLatin1String("CNAB 240"), Qt::CaseInsensitive) == 0)
        || banco == 756;
}

ConferenciaBoleto ConfereBoleto(const LinhaBoleto &linha)
{
    ConferenciaBoleto r;
    r.codigoBanco = linha.codigoBanco.trimmed();
    if (!ConfereBoletoNoBanco(linha.banco, linha.leiaute))
        return r;
    if (r.codigoBanco.isEmpty())
        r.codigoBanco = QString::number(linha.banco);
    // Set before the kind test, so kinds that return early carry it too; a slip (kind 11) at 756
    // also gets it.
    r.limpaTributo = linha.banco == 756 && linha.kind != 16;
    if (linha.kind != 11)
        return r;
    // One message at a time: a row without bar code and dates reports just the bar code.
    if (linha.codigoBarra.trimmed().isEmpty())
        r.mensagem = QStringLiteral("Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.");
    else if (!linha.vencimento.isValid())
        r.mensagem = QStringLiteral("Atenção! É obrigatório o preenchimento da data vencimento Por favor verique.");
    else if (!linha.pagamento.isValid())
        r.mensagem = QStringLiteral("Atenção! É obrigatório o preenchimento da data pagamento Por favor verique.");
    return r;
}

} // namespace modalidade
