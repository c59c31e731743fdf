/*
 * Builds a readable Portuguese report of a billing file as a list of strings: a header about the
 * file, then one block for each title, closed by a dashed rule. gerar() calls
 * registrarRegrasCnab() before it reads anything, then walks the titles in order and appends to a
 * single list. linhasPessoa() adds the same kind of lines for the two parties of a title, and
 * textoOcorrencia() words its occurrence. Most details are left out when blank, unset or not above
 * zero, so blocks differ in length. Labels are padded to 17 characters before the colon to keep
 * the values in one column.
 */
#include "relatoriocobranca.h"

#include "cnabbankrules.h"
#include "routines.h"

#include <QLocale>

namespace bank_slips::cnab {

namespace {

// Built once, on first use, and shared by later calls. Naming the locale keeps amounts in
// Brazilian form whatever the default locale of the machine is.
const QLocale &brasil()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

// Goes through whole cents, so the two decimals shown are the rounding of roundedCents() and not a
// second one: 123456 cents print as "1.234,56". No currency symbol is added.
QString valor(Currency v)
{
    return brasil().toString(double(v.roundedCents()) / 100.0, 'f', 2);
}

// An unset date would give an empty text, which is why the callers test isValid() before they
// write a label.
QString data(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The text for a moment that may lack a date or a time of day. An unset value gives an empty text,
// so the header label then stands alone.
QString dataHora(const QDateTime &d)
{
    if (!d.isValid())
        return {};
    // Midnight counts as no time given: 5 March 2024 at 00:00:00 prints as "05/03/2024", but at
    // 14:30 as "05/03/2024 14:30:00".
    if (d.time() == QTime(0, 0))
        return data(d.date());
    return d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Appends one to three entries to the caller's list: the name with its registration number in
// every case, then the address and the bank account when there is something to show.
void linhasPessoa(QStringList &out, const TbsPessoa &p)
{
    // The kind of registration picks both the label and the mask. In the masks the doubled
    // backslash is C++ escaping, so AplicarMascara() receives a single one before each separator.
    switch (p.TipoInscricao) {
    case tiPessoaFisica:
        out << QStringLiteral(" Nome / CPF      : ") + p.Nome + QStringLiteral(" / ")
                + AplicarMascara(u"!###\\.###\\.###\\.###\\-##;0; ", p.NumeroCPFCGC);
        break;
    case tiPessoaJuridica:
        out << QStringLiteral(" Nome / CNPJ     : ") + p.Nome + QStringLiteral(" / ")
                + AplicarMascara(u"!##\\.###\\.###\\/####\\-##;0; ", p.NumeroCPFCGC);
        break;
    default:
        // With neither kind known there is no mask to choose, so the number is printed as it
        // stands.
        out << QStringLiteral(" Nome / Inscrição: ") + p.Nome + QStringLiteral(" / ") + p.NumeroCPFCGC;
        break;
    }
    const TbsEndereco &e = p.Endereco;
    // Joining the seven parts allows one test for an address that is wholly blank. A single filled
    // part is enough to print the line, and the separators around empty parts stay.
    if (!(e.Rua + e.Numero + e.Complemento + e.Bairro + e.Cidade + e.Estado() + e.CEP()).trimmed().isEmpty())
        out << QStringLiteral(" Endereço        : ") + e.Rua + u' ' + e.Numero + u' ' + e.Complemento
                + QStringLiteral(" - ") + e.Bairro + QStringLiteral(" - ") + e.Cidade
                + QStringLiteral(" - ") + e.Estado() + QStringLiteral(" - ")
                + AplicarMascara(u"#####\\-##;0; ", e.CEP());
    const TbsContaBancaria &c = p.ContaBancaria;
    // The bank code alone decides: a branch or account number without it is not shown.
    if (!c.Banco.Codigo().trimmed().isEmpty())
        out << QStringLiteral(" Banco/Ag./Conta : ") + c.Banco.Codigo() + u'-' + c.Banco.Digito()
                + QStringLiteral(" - ") + c.Banco.Nome() + QStringLiteral(" / ")
                + c.CodigoAgencia.trimmed() + QStringLiteral(" / ") + c.NumeroConta.trimmed() + u'-'
                + c.DigitoConta.trimmed();
}

} // namespace

// Returns the report without writing it anywhere. Entries carry no line ending of their own, so
// the caller has to join them; the instructions entry is the exception, as it may hold several
// lines.
QStringList RelatorioCobranca::gerar(const TbsCobranca &cobranca)
{
    registrarRegrasCnab();
    const QString igual(80, u'=');
    const QString traco(80, u'-');
    QStringList out;
    // Name, number and date are written even when empty, so the header keeps the same number of
    // entries for every file.
    out << igual << QString() << QStringLiteral("Nome do arquivo  : ") + cobranca.NomeArquivo
        << QStringLiteral("Número do arquivo: ") + QString::number(cobranca.NumeroArquivo)
        << QStringLiteral("Data do arquivo  : ") + dataHora(cobranca.DataArquivo);
    switch (cobranca.LayoutArquivo) {
    case laCNAB240: out << QStringLiteral("Layout do arquivo: CNAB240"); break;
    case laCNAB400: out << QStringLiteral("Layout do arquivo: CNAB400"); break;
    default: out << QStringLiteral("Layout do arquivo: Outro"); break;
    }
    switch (cobranca.TipoMovimento) {
    case tmRemessa: out << QStringLiteral("Tipo de movimento: Remessa"); break;
    case tmRetorno: out << QStringLiteral("Tipo de movimento: Retorno"); break;
    case tmRemessaTeste: out << QStringLiteral("Tipo de movimento: Remessa - Teste"); break;
    case tmRetornoTeste: out << QStringLiteral("Tipo de movimento: Retorno - Teste"); break;
    default: out << QStringLiteral("Tipo de movimento: Outro"); break;
    }
    out << QString() << igual;

    // A file without titles gives the header alone.
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TbsTitulo &t = cobranca.Titulos[i];
        out << QString() << QStringLiteral("Tipo ocorrência  : ") + textoOcorrencia(t.TipoOcorrencia);
        // Here and in the tests below trimming only decides whether the line appears; the value
        // itself is printed with its blanks.
        if (!t.MotivoRejeicaoComando.trimmed().isEmpty())
            out << QStringLiteral("Motivo rejeição  : ") + t.MotivoRejeicaoComando;
        if (!t.SeuNumero.trimmed().isEmpty())
            out << QStringLiteral("Seu número       : ") + t.SeuNumero;
        if (!t.NossoNumero.trimmed().isEmpty()) {
            QString nosso = QStringLiteral("Nosso número     : ") + t.NossoNumero;
            // The check digit is asked for only when the account has this set to 1: number 12345
            // with digit 7 then prints as "12345-7", otherwise as "12345".
            if (t.Cedente.ContaBancaria.ImprimirDigitoBoleto == 1)
                nosso += u'-' + t.DigitoNossoNumero();
            out << nosso;
        }
        if (!t.Carteira.trimmed().isEmpty())
            out << QStringLiteral("Carteira         : ") + t.Carteira;
        if (!t.NumeroDocumento.trimmed().isEmpty())
            out << QStringLiteral("Número documento : ") + t.NumeroDocumento;
        if (t.DataDocumento.isValid())
            out << QStringLiteral("Data documento   : ") + data(t.DataDocumento);
        if (t.DataVencimento.isValid())
            out << QStringLiteral("Data vencimento  : ") + data(t.DataVencimento);
        if (t.DataOcorrencia.isValid())
            out << QStringLiteral("Data ocorrência  : ") + data(t.DataOcorrencia);
        if (t.DataCredito.isValid())
            out << QStringLiteral("Data crédito     : ") + data(t.DataCredito);
        // Unlike the other amounts, this one is printed even when it is zero.
        out << QStringLiteral("Valor documento  : ") + valor(t.ValorDocumento);
        // The threshold for the optional amounts: one that is zero or negative gets no line,
        // though it still counts in the credit sum further down.
        const Currency zero;
        if (t.ValorDespesaCobranca > zero)
            out << QStringLiteral("Despesa cobrança : ") + valor(t.ValorDespesaCobranca);
        // The date and the amount of the rebate are tested separately, so either line can appear
        // without the other.
        if (t.DataAbatimento.isValid())
            out << QStringLiteral("Abatimento até   : ") + data(t.DataAbatimento);
        if (t.ValorAbatimento > zero)
            out << QStringLiteral("Valor abatimento : ") + valor(t.ValorAbatimento);
        // The amount comes first: a discount date without an amount prints nothing. With a date
        // the amount is labelled as a value per day, without one as a plain total.
        if (t.ValorDesconto > zero) {
            if (t.DataDesconto.isValid())
                out << QStringLiteral("Desconto até     : ") + data(t.DataDesconto)
                    << QStringLiteral("Vr. desconto/dia : ") + valor(t.ValorDesconto);
            else
                out << QStringLiteral("Valor desconto   : ") + valor(t.ValorDesconto);
        }
        // Same scheme as the discount: the start date turns the label into interest per day, and a
        // date without an amount is not shown.
        if (t.ValorMoraJuros > zero) {
            if (t.DataMoraJuros.isValid())
                out << QStringLiteral("Juros a partir de: ") + data(t.DataMoraJuros)
                    << QStringLiteral("Valor juros/dia  : ") + valor(t.ValorMoraJuros);
            else
                out << QStringLiteral("Valor mora/juros : ") + valor(t.ValorMoraJuros);
        }
        if (t.ValorOutrosCreditos > zero)
            out << QStringLiteral("Outros acréscimos: ") + valor(t.ValorOutrosCreditos);
        if (t.ValorIOF > zero)
            out << QStringLiteral("Valor IOF        : ") + valor(t.ValorIOF);
        // Worked out here from the title's amounts, and only when a credit date is set. A document
        // of 100,00 with 2,50 of charges, 5,00 of rebate and 1,20 of interest gives 93,70. The
        // lines above cannot always be added up to it: the IOF is printed but not included, while
        // ValorOutrasDespesas is subtracted without a line of its own. Discount and interest enter
        // as they are stored, also when labelled per day.
        if (t.DataCredito.isValid())
            out << QStringLiteral("Valor do crédito : ")
                    + valor(t.ValorDocumento - t.ValorDespesaCobranca - t.ValorAbatimento - t.ValorDesconto
                            + t.ValorMoraJuros + t.ValorOutrosCreditos - t.ValorOutrasDespesas);
        if (t.DataProtesto.isValid())
            out << QStringLiteral("Protestar em     : ") + data(t.DataProtesto);
        if (t.DataBaixa.isValid())
            out << QStringLiteral("Baixar em        : ") + data(t.DataBaixa);

        out << QStringLiteral("CEDENTE");
        linhasPessoa(out, t.Cedente);
        // Either part is enough to print the line. The hyphen is written in any case, so a code
        // 1234 without a digit shows as "1234-".
        if (!(t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente).trimmed().isEmpty())
            out << QStringLiteral(" Código cedente  : ") + t.Cedente.CodigoCedente.trimmed() + u'-'
                    + t.Cedente.DigitoCodigoCedente.trimmed();
        out << QStringLiteral("SACADO");
        linhasPessoa(out, t.Sacado);
        // All instructions form one entry with line breaks inside. Blank ones between others are
        // kept; the heading and entry are dropped only when the whole text is blank.
        const QString instrucoes = t.Instrucoes.join(QStringLiteral("\r\n"));
        if (!instrucoes.trimmed().isEmpty())
            out << QStringLiteral("<INSTRUÇÕES>     :") << instrucoes;
        // Closes each block, the last one included, so the report of a file with titles ends in a
        // dashed rule.
        out << QString() << traco;
    }
    return out;
}

// Gives a text for every value, so gerar() can print the occurrence line without a test. Because
// of the default case a compiler will not warn about an enumerator that has no text here: a new
// one needs its own case or it reads as unidentified.
QString RelatorioCobranca::textoOcorrencia(TTipoOcorrencia tipo)
{
    switch (tipo) {
    case toRemessaRegistrar: return QStringLiteral("Registrar o título no banco");
    case toRemessaBaixar: return QStringLiteral("Baixar o título no banco");
    case toRemessaDebitarEmConta: return QStringLiteral("Debitar em conta");
    case toRemessaConcederAbatimento: return QStringLiteral("Conceder abatimento");
    case toRemessaCancelarAbatimento: return QStringLiteral("Cancelar abatimento");
    case toRemessaConcederDesconto: return QStringLiteral("Conceder desconto");
    case toRemessaCancelarDesconto: return QStringLiteral("Cancelar desconto");
    case toRemessaAlterarVencimento: return QStringLiteral("Alterar vencimento");
    case toRemessaProtestar: return QStringLiteral("Protestar o título");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("Cancelar instrução de protesto");
    case toRemessaDispensarJuros: return QStringLiteral("Dispensar juros");
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("Alterar nome e endereço do sacado");
    case toRemessaOutrasOcorrencias: return QStringLiteral("Outras ocorrências de remessa");
    case toRetornoRegistroConfirmado: return QStringLiteral("Registro do título foi confirmado");
    case toRetornoRegistroRecusado: return QStringLiteral("Registro do título foi recusado");
    case toRetornoComandoRecusado: return QStringLiteral("Comando recusado");
    case toRetornoLiquidado: return QStringLiteral("O título foi liquidado");
    case toRetornoBaixado: return QStringLiteral("O título foi baixado");
    case toRetornoRecebimentoInstrucaoBaixar: return QStringLiteral("Recebimento de instrução para baixar título");
    case toRetornoBaixaOuLiquidacaoEstornada: return QStringLiteral("Baixa / liquidação estornada");
    case toRetornoTituloEmSer: return QStringLiteral("Título em ser");
    // Receiving an instruction and carrying it out are separate occurrences with separate texts:
    // this one says the request arrived, the next that the rebate was granted. The pairs below
    // follow the same pattern.
    case toRetornoRecebimentoInstrucaoConcederAbatimento:
        return QStringLiteral("Recebimento de instrução para conceder abatimento");
    case toRetornoAbatimentoConcedido: return QStringLiteral("Abatimento concedido");
    case toRetornoRecebimentoInstrucaoCancelarAbatimento:
        return QStringLiteral("Recebimento de instrução para cancelar abatimento");
    case toRetornoAbatimentoCancelado: return QStringLiteral("Abatimento cancelado");
    case toRetornoRecebimentoInstrucaoConcederDesconto:
        return QStringLiteral("Recebimento de instrução para conceder desconto");
    case toRetornoDescontoConcedido: return QStringLiteral("Desconto concedido");
    case toRetornoRecebimentoInstrucaoCancelarDesconto:
        return QStringLiteral("Recebimento de instrução para cancelar desconto");
    case toRetornoDescontoCancelado: return QStringLiteral("Desconto cancelado");
    case toRetornoRecebimentoInstrucaoAlterarDados:
        return QStringLiteral("Recebimento de instrução para alterar dados");
    case toRetornoDadosAlterados: return QStringLiteral("Dados alterados");
    case toRetornoRecebimentoInstrucaoAlterarVencimento:
        return QStringLiteral("Recebimento de instrução para alterar vencimento");
    case toRetornoVencimentoAlterado: return QStringLiteral("Vencimento alterado");
    case toRetornoRecebimentoInstrucaoProtestar:
        return QStringLiteral("Recebimento de instrução para protestar título");
    case toRetornoProtestado: return QStringLiteral("Título protestado");
    case toRetornoRecebimentoInstrucaoSustarProtesto:
        return QStringLiteral("Recebimento de instrução para sustar protesto");
    case toRetornoProtestoSustado: return QStringLiteral("Protesto sustado");
    case toRetornoDebitoEmConta: return QStringLiteral("Debitado em conta");
    case toRetornoRecebimentoInstrucaoAlterarNomeSacado:
        return QStringLiteral("Recebimento de instrução para alterar nome do sacado");
    case toRetornoNomeSacadoAlterado: return QStringLiteral("Nome do sacado alterado");
    case toRetornoRecebimentoInstrucaoAlterarEnderecoSacado:
        return QStringLiteral("Recebimento instrução para alterar endereço do sacado");
    case toRetornoEnderecoSacadoAlterado: return QStringLiteral("Endereço do sacado alterado");
    case toRetornoEncaminhadoACartorio: return QStringLiteral("Título encaminhado para cartório");
    case toRetornoRetiradoDeCartorio: return QStringLiteral("Título retirado do cartório");
    case toRetornoRecebimentoInstrucaoDispensarJuros:
        return QStringLiteral("Recebimento de instrucão para dispensar juros");
    case toRetornoJurosDispensados: return QStringLiteral("Juros dispensados");
    case toRetornoManutencaoTituloVencido: return QStringLiteral("Manutenção de título vencido");
    case toRetornoRecebimentoInstrucaoAlterarTipoCobranca:
        return QStringLiteral("Recebimento de instrução para alterar tipo de cobrança");
    case toRetornoTipoCobrancaAlterado: return QStringLiteral("Tipo de cobrança alterado");
    case toRetornoDespesasProtesto: return QStringLiteral("Despesas com protesto");
    case toRetornoDespesasSustacaoProtesto: return QStringLiteral("Despesas com sustação de protesto");
    case toRetornoProtestoOuSustacaoEstornado: return QStringLiteral("Protesto ou sustação estornado");
    case toRetornoDebitoTarifas: return QStringLiteral("Débito de tarifas");
    case toRetornoOutrasOcorrencias: return QStringLiteral("Outra ocorrência de retorno");
    // Kept apart from the texts for other remittance and other return occurrences, which stand for
    // enumerators of their own; this one marks a value that no case names.
    default: return QStringLiteral("Outra ocorrência não identificada");
    }
}

} // namespace bank_slips::cnab
