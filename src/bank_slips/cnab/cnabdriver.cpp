/*
 * Carries a batch to a file and back through the rule of the bank concerned. Writing takes the
 * bank from the first title and streams the records into a file writer that is committed at the
 * end. Reading has three entry points that converge on the FileLines overload: one loads the file,
 * one packs strings into bytes, and the last recognises layout and bank from the first line. Both
 * directions register the CNAB rules before looking one up, since the lookup depends on the
 * registry.
 */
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
    // The records go to the file a block at a time as they are made, so a
    // large remittance is never held whole; the file takes the target's
    // place only once every record has been made and written.
    CnabFileWriter arquivo(cobranca.NomeArquivo);
    FileRecords linhas;
    linhas.setSink(&arquivo, 1 << 20);
    const bool gerou = regra.GerarRemessa(cobranca, linhas);
    // A rule may decline without throwing, as bank 104's does for a layout that is neither
    // laCNAB240 nor laCNAB400; the file is then left uncommitted.
    if (gerou)
        arquivo.commit(linhas);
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
    // Too few lines are passed on as an empty set, so the result is false before any character is
    // checked.
    if (linhas.size() < 3)
        return lerRetorno(cobranca, FileLines());
    FileLines bytes;
    qsizetype total = 0;
    for (const QString &linha : linhas)
        total += linha.size();
    // One buffer holds the characters of all the lines end to end; the request is at least 1 even
    // when every line is empty.
    char *out = bytes.addBuffer(std::max<qsizetype>(total, 1));
    bytes.reserve(linhas.size());
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString &linha = linhas.at(i);
        for (qsizetype c = 0; c < linha.size(); ++c) {
            // The cast to char below keeps only the low byte, so without this check U+20AC would
            // silently become 0xAC.
            const char16_t u = linha.at(c).unicode();
            if (u > 0xff)
                throw CnabError(QStringLiteral("Linha %1, coluna %2: caractere que um arquivo não "
                                               "pode conter").arg(i + 1).arg(c + 1),
                                int(i + 1), int(c + 1));
            out[c] = char(u);
        }
        bytes.append(QLatin1StringView(out, linha.size()));
        // Moves to where the next line's bytes start: after two lines of 400 characters, out is
        // 800 bytes into the buffer.
        out += linha.size();
    }
    return lerRetorno(cobranca, bytes);
}

bool CnabDriver::lerRetorno(TbsCobranca &cobranca, const FileLines &linhas)
{
    registrarRegrasCnab();
    // Lines loaded from disk arrive here too, so this test covers them and guarantees that first()
    // has a line to return.
    if (linhas.size() < 3)
        return false;

    const QLatin1StringView primeira = linhas.first();
    TLayoutArquivo layout = laOutro;
    QString banco;
    if (primeira.size() == 240) {
        // The index counts from 0 and the error's column from 1, hence 142 here and 143 below.
        if (primeira.data()[142] != '2')
            throw CnabError(cobranca.NomeArquivo
                                + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"),
                            1, 143);
        layout = laCNAB240;
        banco = QString(primeira.left(3));
    } else if (primeira.size() == 400) {
        if (!primeira.startsWith(QLatin1StringView("02RETORNO01COBRANCA")))
            throw CnabError(cobranca.NomeArquivo
                                + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"),
                            1, 1);
        layout = laCNAB400;
        // Takes columns 77 to 79, counted from 1.
        banco = QString(primeira.mid(76, 3));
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

    // Number and date start from the caller's values, so a reader that leaves them alone hands the
    // same ones back.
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
    // Moved because the list can't be copied. The batch's earlier titles are freed here, so
    // references to them stop being valid.
    cobranca.Titulos = std::move(lido.Titulos);
    return true;
}

} // namespace bank_slips::cnab
