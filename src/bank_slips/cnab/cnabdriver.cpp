#include "cnabdriver.h"

#include "bankruleregistry.h"
#include "cnabbankrules.h"
#include "cnaberror.h"
#include "cnabfile.h"

#include <QFileInfo>

namespace bank_slips::cnab {

bool CnabDriver::gerarRemessa(TbsCobranca &cobranca)
{
    registrarRegrasCnab();
    if (cobranca.Titulos.Count() == 0)
        throw CnabError(QStringLiteral("Não há títulos para gerar arquivo remessa. "
                                       "A coleção de títulos está vazia"));
    if (cobranca.TipoMovimento != tmRemessa && cobranca.TipoMovimento != tmRemessaTeste)
        cobranca.TipoMovimento = tmRemessa;

    const BankRule &regra = regraParaOperacao(
        cobranca.Titulos[0].Cedente.ContaBancaria.Banco.Codigo(), BankRule::OpGerarRemessa,
        Mensagens::ArquivosIndisponiveis, Mensagens::RemessaIndisponivel);
    QStringList linhas;
    const bool gerou = regra.GerarRemessa(cobranca, linhas);
    if (gerou)
        CnabFile::save(cobranca.NomeArquivo, linhas);
    return gerou;
}

bool CnabDriver::lerRetorno(TbsCobranca &cobranca)
{
    if (!QFileInfo::exists(cobranca.NomeArquivo))
        throw CnabError(QStringLiteral("O arquivo %1 não foi localizado").arg(cobranca.NomeArquivo));
    return lerRetorno(cobranca, CnabFile::load(cobranca.NomeArquivo));
}

bool CnabDriver::lerRetorno(TbsCobranca &cobranca, const QStringList &linhas)
{
    registrarRegrasCnab();
    if (linhas.size() < 3)
        return false;

    const QString &primeira = linhas.first();
    TLayoutArquivo layout = laOutro;
    QString banco;
    if (primeira.size() == 240) {
        if (primeira.at(142) != u'2')
            throw CnabError(cobranca.NomeArquivo
                                + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"),
                            1, 143);
        layout = laCNAB240;
        banco = primeira.left(3);
    } else if (primeira.size() == 400) {
        if (!primeira.startsWith(QLatin1String("02RETORNO01COBRANCA")))
            throw CnabError(cobranca.NomeArquivo
                                + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"),
                            1, 1);
        layout = laCNAB400;
        banco = primeira.mid(76, 3);
    } else {
        throw CnabError(cobranca.NomeArquivo
                            + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240 "
                                             "ou CNAB400 (a primeira linha tem %1 caracteres)")
                                  .arg(primeira.size()),
                        1, int(std::min<qsizetype>(primeira.size(), 400)) + 1);
    }

    const BankRule &regra = regraParaOperacao(banco, BankRule::OpLerRetorno,
                                              Mensagens::ArquivosIndisponiveis,
                                              Mensagens::RetornoIndisponivel);

    TbsCobranca lido;
    lido.NomeArquivo = cobranca.NomeArquivo;
    lido.NumeroArquivo = cobranca.NumeroArquivo;
    lido.DataArquivo = cobranca.DataArquivo;
    lido.LayoutArquivo = layout;
    lido.TipoMovimento = tmRetorno;
    regra.LerRetorno(lido, linhas);

    cobranca.LayoutArquivo = lido.LayoutArquivo;
    cobranca.TipoMovimento = tmRetorno;
    cobranca.NumeroArquivo = lido.NumeroArquivo;
    cobranca.DataArquivo = lido.DataArquivo;
    cobranca.Titulos = std::move(lido.Titulos);
    return true;
}

} // namespace bank_slips::cnab
