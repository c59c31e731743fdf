/*
 * Holds what the bank rules share. The public digit and free-field calls run the bank's override
 * on a stack buffer and return its text as a QString. The base file operations ask arquivos()
 * whether to return false or to throw a BankSlipError naming the bank.
 */
#include "bankrule.h"

#include "bankslipserror.h"

namespace bank_slips {

// OpFormatarBoleto is left out because the base FormatarBoleto changes nothing; a rule that
// overrides it must add the bit. The file operations are included so that the dispatch reaches
// them and the bank's own answer is given.
BankRule::Operations_t BankRule::Operations() const
{
    return Operations_t(OpGetNomeBanco) | OpCalcularDigitoNossoNumero | OpGetCampoLivreCodigoBarra
        | OpGerarRemessa | OpLerRetorno;
}

QString BankRule::CalcularDigitoNossoNumero(const TbsTitulo &ATitulo) const
{
    FieldBuffer out;
    digitoNossoNumero(ATitulo, out);
    return out.toString();
}

QString BankRule::GetCampoLivreCodigoBarra(const TbsTitulo &ATitulo) const
{
    FieldBuffer out;
    campoLivre(ATitulo, out);
    return out.toString();
}

void BankRule::FormatarBoleto(const TbsTitulo &, QString &, QString &, QString &, QString &, QString &) const
{
}

bool BankRule::GerarRemessa(TbsCobranca &, FileRecords &) const
{
    if (arquivos() == Arquivos::Nenhum)
        return false;
    // No return is needed after this call, as it is [[noreturn]].
    recusarRemessa();
}

bool BankRule::LerRetorno(TbsCobranca &, const FileLines &) const
{
    if (arquivos() == Arquivos::Nenhum)
        return false;
    recusarRetorno(arquivos() == Arquivos::RetornoRecusadoComoRemessa);
}

void BankRule::recusarRemessa() const
{
    // The two-argument arg() fills both places in one pass, so a percent sign in the bank's name
    // is not taken for a placeholder.
    throw BankSlipError(QStringLiteral("Geração de arquivo remessa não está disponível para o banco %1 - %2")
                            .arg(codigoMensagemArquivo(), GetNomeBanco()));
}

void BankRule::recusarRetorno(bool comTextoRemessa) const
{
    const QString format = comTextoRemessa
        ? QStringLiteral("Processamento de arquivo remessa não está disponível para o banco %1 - %2")
        : QStringLiteral("Processamento de arquivo retorno não está disponível para o banco %1 - %2");
    throw BankSlipError(format.arg(codigoMensagemArquivo(), GetNomeBanco()));
}

} // namespace bank_slips
