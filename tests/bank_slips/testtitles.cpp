/*
 * Supplies the titles that the bank slip tests work on: from key and value pairs, from the rows of
 * a fixture file that also hold the expected results, or from random digits. The random titles
 * pass through the same function that turns pairs into a title.
 */
#include "testtitles.h"

#include <QFile>

namespace bank_slips::test {

TbsTitulo tituloDe(const QString &banco, const QMap<QString, QString> &v)
{
    TbsTitulo t;
    TbsContaBancaria &c = t.Cedente.ContaBancaria;
    // A key missing from the map gives an empty text, so a caller names just the fields its bank
    // needs. The exceptions are registrada, which defaults to 1, and valor, which defaults to 0.
    c.Banco.setCodigo(banco);
    c.CodigoAgencia = v.value("agencia");
    c.DigitoAgencia = v.value("digito_agencia");
    c.PostoAgencia = v.value("posto");
    c.NumeroConta = v.value("conta");
    c.DigitoConta = v.value("digito_conta");
    c.BancoCorrespondente = v.value("correspondente");
    c.CodigoAgenciaCorrespondente = v.value("agencia_corr");
    c.TipoContrato = v.value("tipo_contrato");
    c.NumeroContrato = v.value("contrato");
    c.DigitoContrato = v.value("digito_contrato");
    t.Cedente.CodigoCedente = v.value("cedente");
    t.Cedente.DigitoCodigoCedente = v.value("digito_cedente");
    t.Cedente.CodigoConvenio = v.value("convenio");
    t.Cedente.CodigoEmpresaBanco = v.value("empresa");
    t.Cedente.Cedente7posicoes = v.value("sete") == "1";
    t.Carteira = v.value("carteira");
    t.NossoNumero = v.value("nosso");
    t.DataJuliana = v.value("juliana");
    t.Parcela = v.value("parcela");
    t.CobrancaRegistrada = v.value("registrada", "1").toInt();
    // A missing or malformed date becomes an invalid QDate, which FatorVencimento refuses.
    t.DataVencimento = QDate::fromString(v.value("vencimento"), Qt::ISODate);
    t.DataDocumento = QDate::fromString(v.value("documento"), Qt::ISODate);
    t.ValorDocumento = Currency::fromString(v.value("valor", "0"));
    return t;
}

QList<BankCase> bankCases()
{
    QFile file(QStringLiteral(XARVO_FIXTURES_DIR "/bank_slips/bank_cases.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<BankCase> cases;
    int line = 0;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &text : lines) {
        // Counted before anything is skipped, so it is the line's real place in the file, starting
        // at 1.
        ++line;
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        const QStringList cols = text.split(u'\t');
        // Empty columns still count towards the seven; a row with another number of columns is
        // left out.
        if (cols.size() != 7)
            continue;
        BankCase c;
        c.line = line;
        c.banco = cols[0];
        for (const QString &pair : cols[1].split(u';')) {
            // Splits at the first equals sign, so "a=b=c" gives key a and value "b=c". A pair
            // without a key or without the sign is dropped.
            const qsizetype eq = pair.indexOf(u'=');
            if (eq > 0)
                c.valores.insert(pair.left(eq), pair.mid(eq + 1));
        }
        c.nome = cols[2];
        c.digito = cols[3];
        c.campoLivre = cols[4];
        c.codigoBarra = cols[5];
        c.linhaDigitavel = cols[6];
        cases.append(c);
    }
    return cases;
}

QStringList codigosBancos()
{
    return {"001", "004", "021", "033", "094", "104", "212", "224", "237", "246", "275", "329", "341", "347",
            "356", "399", "409", "422", "453", "457", "479", "604", "643", "653", "707", "745", "748", "756"};
}

TbsTitulo tituloAleatorio(const QString &banco, std::mt19937 &rng)
{
    auto digits = [&rng](int minLen, int maxLen) {
        std::uniform_int_distribution<int> len(minLen, maxLen), digit(0, 9);
        QString s;
        for (int n = len(rng); n > 0; --n)
            s += QChar(u'0' + digit(rng));
        return s;
    };
    auto pick = [&rng](const QStringList &options) {
        return options[std::uniform_int_distribution<int>(0, int(options.size()) - 1)(rng)];
    };
    // 16000 days reach past 2025-02-22, day 10000, so due dates fall on both sides of the factor's
    // restart.
    const QDate start(1997, 10, 7);
    std::uniform_int_distribution<int> days(0, 16000);
    std::uniform_int_distribution<std::int64_t> cents(0, 9999999999LL);
    // The list is evaluated from left to right, so the order of the keys fixes which random
    // numbers each gets; moving or adding one changes the titles a seed produces.
    QMap<QString, QString> v{
        {"agencia", digits(1, 3)}, {"digito_agencia", digits(1, 1)}, {"conta", digits(1, 5)},
        {"digito_conta", digits(1, 1)}, {"carteira", digits(1, 1)}, {"nosso", digits(4, 6)},
        {"cedente", digits(1, 5)}, {"digito_cedente", digits(1, 1)}, {"convenio", digits(1, 7)},
        {"empresa", digits(1, 8)}, {"tipo_contrato", digits(1, 2)}, {"contrato", digits(1, 7)},
        {"digito_contrato", digits(1, 1)}, {"posto", digits(1, 2)}, {"juliana", digits(1, 4)},
        {"parcela", digits(1, 3)}, {"agencia_corr", digits(1, 2)}, {"registrada", pick({"0", "1"})},
        {"sete", pick({"0", "1"})},
        {"vencimento", start.addDays(days(rng)).toString(Qt::ISODate)},
        {"documento", start.addDays(days(rng)).toString(Qt::ISODate)},
    };
    if (banco == "237")
        v["correspondente"] = pick({"", "229", "320", "422", "707", "999"});
    if (banco == "399")
        v["correspondente"] = pick({"", "637"});
    TbsTitulo t = tituloDe(banco, v);
    // Set after tituloDe, which has left the value at zero because the map has no valor key.
    t.ValorDocumento = Currency::fromCents(cents(rng));
    return t;
}

} // namespace bank_slips::test
