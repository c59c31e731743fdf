#include "retorno400.h"

#include "cnaberror.h"
#include "cnabvalues.h"

#include <memory>

namespace bank_slips::cnab {

void conferirRetorno400(const BankRule &banco, const TbsCobranca &cobranca,
                        const FileLines &retorno)
{
    if (retorno.isEmpty())
        throw CnabError(QStringLiteral("O retorno está vazio. Não há dados para processar"));
    const QLatin1StringView primeira = retorno.first();
    if (!primeira.startsWith(QLatin1StringView("02RETORNO01COBRANCA")))
        throw CnabError(cobranca.NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança"),
                        1, 1);
    if (primeira.size() < 79 || primeira.mid(76, 3) != banco.CodigoBanco())
        throw CnabError(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2")
                            .arg(banco.CodigoBanco(), banco.GetNomeBanco()), 1, 77);
    // The trailer closes the file; without it the file was cut short and
    // its last title would be taken for the trailer and lost.
    const QLatin1StringView ultima = retorno.last();
    if (retorno.size() < 2 || !ultima.startsWith(QLatin1Char('9')))
        throw CnabError(QStringLiteral("Linha %1: o arquivo está incompleto, falta o registro "
                                       "trailer (tipo 9) no fim do arquivo").arg(retorno.size()),
                        int(retorno.size()), 1);
}

namespace {

// What every title of one file shares: its layout, its bank and the
// assignor's name from the header.
struct Arquivo400
{
    Retorno400Layout layout;
    QString codigoBanco;
    QString nomeCedente;
};

// The title of one detail line; raises at the line's first fault.
void lerTitulo(const Arquivo400 &arquivo, QLatin1StringView linha, int numeroLinha, TbsTitulo &t)
{
    const Retorno400Layout &layout = arquivo.layout;
    // Fields are read in the order of their positions, so a line with
    // several faults is reported by its first.
    const RecordReader d(layout.detail, linha, numeroLinha);
    if (t.Cedente.ContaBancaria.Banco.Codigo() != arquivo.codigoBanco)
        t.Cedente.ContaBancaria.Banco.setCodigo(arquivo.codigoBanco);
    t.Cedente.Nome = arquivo.nomeCedente;
    t.Cedente.TipoInscricao = inscricao400(d.view(RInscricao));
    atribuir(t.Cedente.NumeroCPFCGC, d.trimmedView(RCpfCnpj));
    atribuir(t.Cedente.ContaBancaria.CodigoAgencia, d.trimmedView(RAgencia));
    atribuir(t.Cedente.ContaBancaria.NumeroConta, d.trimmedView(RConta));
    atribuir(t.Cedente.ContaBancaria.DigitoConta, d.trimmedView(RDigitoConta));
    atribuir(t.SeuNumero, d.trimmedView(RSeuNumero));
    atribuir(t.NossoNumero, d.trimmedView(RNossoNumero));
    atribuir(t.Carteira, d.trimmedView(RCarteira));
    atribuir(t.OcorrenciaOriginal, d.view(ROcorrencia));
    t.TipoOcorrencia = layout.ocorrencia(d.number(ROcorrencia));
    t.ValorDocumento = valorDeCentavos(d.money(RValor));
    if (layout.detail.hasField(REspecie))
        t.EspecieDocumento = d.trimmedView(REspecie).isEmpty() ? edOutros : layout.especie(d.number(REspecie));
    t.ValorDespesaCobranca = valorDeCentavos(d.money(RDespesa));
    t.ValorIOF = valorDeCentavos(d.money(RIof));
    t.ValorAbatimento = valorDeCentavos(d.money(RAbatimento));
    t.ValorDesconto = valorDeCentavos(d.money(RDesconto));
    t.ValorMoraJuros = valorDeCentavos(d.money(RJuros));
    t.ValorOutrosCreditos = valorDeCentavos(d.money(ROutrosCreditos));
    t.DataCredito = d.date(RDataCredito);
    atribuir(t.Sacado.Nome, d.trimmedView(RNomeSacado));
    if (layout.completar)
        layout.completar(d, t);
}

// The detail lines of a file, already read once without fault, kept until
// each title is reached; they are views of the file's own bytes, which
// this keeps.
class Detalhes400 : public TbsFonteTitulos
{
public:
    Detalhes400(Arquivo400 arquivo, const FileLines &linhas)
        : m_arquivo(std::move(arquivo))
        , m_bytes(linhas.keeper())
    {
    }

    const Arquivo400 &arquivo() const { return m_arquivo; }
    void juntar(QLatin1StringView linha, int numeroLinha) { m_linhas.push_back({linha, numeroLinha}); }
    int count() const { return int(m_linhas.size()); }

    std::unique_ptr<TbsTitulo> Criar(int indice) const override
    {
        const Linha &l = m_linhas[size_t(indice)];
        auto t = std::make_unique<TbsTitulo>();
        lerTitulo(m_arquivo, l.texto, l.numero, *t);
        return t;
    }

private:
    struct Linha
    {
        QLatin1StringView texto;
        int numero;
    };
    Arquivo400 m_arquivo;
    std::shared_ptr<const void> m_bytes;
    std::vector<Linha> m_linhas;
};

} // namespace

void lerRetorno400(const Retorno400Layout &layout, const QString &codigoBanco, TbsCobranca &cobranca,
                   const FileLines &retorno)
{
    const RecordReader h(layout.header, retorno.first(), 1);
    const QDate data = h.date(RHData);
    const int numero = int(h.number(RHNumero));
    auto detalhes = std::make_shared<Detalhes400>(Arquivo400{layout, codigoBanco, h.trimmedText(RHNomeCedente)},
                                                  retorno);

    // Every line is read here, so that a fault is met before the batch
    // takes anything; the title itself is made again when reached. The
    // lines are read into one title, whose texts keep their buffers.
    TbsTitulo lido;
    const Arquivo400 &arquivo = detalhes->arquivo();
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QLatin1StringView linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        lerTitulo(arquivo, linha, i + 1, lido);
        detalhes->juntar(linha, i + 1);
    }

    TbsTituloList titulos;
    const int count = detalhes->count();
    if (count > 0)
        titulos.AddRange(std::move(detalhes), count);
    cobranca.Titulos = std::move(titulos);
    cobranca.DataArquivo = data.isValid() ? QDateTime(data, QTime(0, 0)) : QDateTime();
    cobranca.NumeroArquivo = numero;
}

} // namespace bank_slips::cnab
