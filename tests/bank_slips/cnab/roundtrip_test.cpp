// Each return reader on files of many titles with random values: what was
// put at the bank's positions comes back in the title, for amounts up to the
// width of their fields and dates across the whole range a field can carry.

#include "bsCobranca.h"
#include "cnabbankrules.h"
#include "cnabtestdata.h"

#include <gtest/gtest.h>

#include <random>

using namespace bank_slips;
using namespace bank_slips::cnab;
using cnabtest::fileLines;

namespace {

// Source of the test data. The seed is fixed, so a failure comes back on the next run.
// Distributions may differ between standard libraries, so no test should rely on a particular
// value.
class Random
{
public:
    // Gives 0 up to the largest number of that many digits, both included: for 3 digits the limit
    // is 1000 and the range 0 to 999. Up to 18 digits fit a qint64.
    qint64 number(int digits)
    {
        qint64 limit = 1;
        for (int i = 0; i < digits; ++i)
            limit *= 10;
        return std::uniform_int_distribution<qint64>(0, limit - 1)(m_engine);
    }
    // Keeps the full width with zeros in front, so 1234 at width 8 becomes 00001234.
    QString digits(int width) { return QString::number(number(width)).rightJustified(width, u'0'); }
    // Fills between 1 and width characters from the left and leaves the rest blank. The alphabet
    // has no blank, so trimming the result removes only the padding, and the text is never empty.
    QString text(int width)
    {
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-/.";
        QString s(width, u' ');
        const int used = std::uniform_int_distribution<int>(1, width)(m_engine);
        // The size of the alphabet counts its closing null: 40 bytes for 39 characters, so the
        // last valid index is 38, which is size minus 2.
        for (int i = 0; i < used; ++i)
            s[i] = QLatin1Char(alphabet[std::uniform_int_distribution<int>(0, sizeof alphabet - 2)(m_engine)]);
        return s;
    }
    // Both ends can be drawn, from 1 January of the first year to 31 December of the last.
    QDate date(int firstYear, int lastYear)
    {
        const QDate first(firstYear, 1, 1);
        return first.addDays(std::uniform_int_distribution<int>(0, int(first.daysTo(QDate(lastYear, 12, 31))))(m_engine));
    }

private:
    std::mt19937_64 m_engine{20251217};
};

// Start counts from 1, as in the record tables: start 77 writes from index 76. It overwrites
// without inserting, so the record keeps its length; the text must fit inside the line.
void put(QString &line, int start, const QString &text)
{
    for (int i = 0; i < text.size(); ++i)
        line[start - 1 + i] = text[i];
}

// Pads with zeros but never cuts: a number longer than width would spill into the next field, so
// callers draw no more digits than the field holds.
QString amount(qint64 cents, int width) { return QString::number(cents).rightJustified(width, u'0'); }

// What was written into one detail, with amounts in cents. The values are filled in by position
// below, so the order of these members matters.
struct Expected {
    QString seu, nosso;
    qint64 valor, despesa, iof, abatimento, desconto, juros, outros;
    QDate credito;
};

TEST(RetornoIdaVolta, cnab400_readers_return_what_each_detail_carries)
{
    struct Layout {
        std::shared_ptr<const BankRule> banco;
        int nossoWidth, creditoAt, numeroAt;
    };
    // The readers differ in three places: the width of NossoNumero, the column of the credit date
    // and the column of the file number. Everything else is written at the same columns for all.
    const Layout layouts[] = {{std::make_shared<CnabBanco341>(), 8, 296, 109},
                              {std::make_shared<CnabBanco653>(), 8, 296, 109},
                              {std::make_shared<CnabBanco104>(), 10, 294, 390}};
    for (const Layout &l : layouts) {
        SCOPED_TRACE(qPrintable(l.banco->CodigoBanco()));
        Random random;
        QStringList lines;
        QString header(400, u' ');
        put(header, 1, QStringLiteral("02RETORNO01COBRANCA"));
        put(header, 77, l.banco->CodigoBanco());
        // Year 70 is the earliest a two-digit year can mean here: 70 to 99 are read as 19xx and 00
        // to 69 as 20xx. That is also why the credit dates below run from 1970 to 2069.
        put(header, 95, QStringLiteral("010170"));
        put(header, l.numeroAt, QStringLiteral("99999"));
        lines << header;
        std::vector<Expected> expected;
        for (int i = 0; i < 60; ++i) {
            Expected e{random.text(25).trimmed(), random.digits(l.nossoWidth), random.number(13), random.number(13),
                       random.number(13), random.number(13), random.number(13), random.number(13),
                       random.number(10), random.date(1970, 2069)};
            QString d(400, u' ');
            put(d, 1, QStringLiteral("1"));
            put(d, 38, e.seu);
            put(d, 63, e.nosso);
            put(d, 153, amount(e.valor, 13));
            put(d, 176, amount(e.despesa, 13));
            put(d, 215, amount(e.iof, 13));
            put(d, 228, amount(e.abatimento, 13));
            put(d, 241, amount(e.desconto, 13));
            put(d, 267, amount(e.juros, 13));
            // The field spans columns 280 to 292, but the number is padded with blanks and
            // followed by one, so the reader has to accept blanks on both sides. Ten digits leave
            // room for them.
            put(d, 280, QString::number(e.outros).rightJustified(12, u' ') + u' ');
            put(d, l.creditoAt, e.credito.toString(QStringLiteral("ddMMyy")));
            put(d, 83, QStringLiteral("000")); // numeric occurrence and kind where 341 reads them
            put(d, 109, QStringLiteral("06"));
            // Columns 80 to 82 hold the three-digit occurrence that bank 104 reads; they end just
            // before the zeros at 83, so neither overwrites the other.
            put(d, 80, QStringLiteral("021"));
            lines << d;
            expected.push_back(e);
        }
        QString trailer(400, u' ');
        trailer[0] = u'9';
        lines << trailer;

        TbsCobranca c;
        ASSERT_TRUE(l.banco->LerRetorno(c, fileLines(lines)));
        EXPECT_EQ(c.DataArquivo.date(), QDate(1970, 1, 1));
        EXPECT_EQ(c.NumeroArquivo, 99999);
        ASSERT_EQ(c.Titulos.Count(), int(expected.size()));
        for (int i = 0; i < c.Titulos.Count(); ++i) {
            const TbsTitulo &t = c.Titulos[i];
            const Expected &e = expected[size_t(i)];
            SCOPED_TRACE(i);
            EXPECT_EQ(t.SeuNumero, e.seu);
            EXPECT_EQ(t.NossoNumero, e.nosso);
            EXPECT_EQ(t.ValorDocumento, Currency::fromCents(e.valor));
            EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromCents(e.despesa));
            EXPECT_EQ(t.ValorIOF, Currency::fromCents(e.iof));
            EXPECT_EQ(t.ValorAbatimento, Currency::fromCents(e.abatimento));
            EXPECT_EQ(t.ValorDesconto, Currency::fromCents(e.desconto));
            EXPECT_EQ(t.ValorMoraJuros, Currency::fromCents(e.juros));
            EXPECT_EQ(t.ValorOutrosCreditos, Currency::fromCents(e.outros));
            EXPECT_EQ(t.DataCredito, e.credito);
        }
    }
}

// Some T segments have no U. Titles must follow the order of the T segments, and each must take
// amounts from its own U or from none.
TEST(RetornoIdaVolta, cnab240_reader_pairs_every_t_with_its_own_u)
{
    Random random;
    QStringList lines;
    QString header(240, u' ');
    put(header, 1, QStringLiteral("104"));
    put(header, 8, QStringLiteral("0"));
    // The 2 marks a return; a header with 1 here is refused as a remittance.
    put(header, 143, QStringLiteral("2"));
    QString lot(240, u' ');
    put(lot, 8, QStringLiteral("1"));
    put(lot, 9, QStringLiteral("T01"));
    put(lot, 184, QStringLiteral("12345678"));
    // A leap day, valid because 2000 is divisible by 400. The file's date and number are read from
    // this lot header.
    put(lot, 192, QStringLiteral("29022000"));
    lines << header << lot;
    struct Pair {
        QString nosso, seu;
        QDate vencimento, credito;
        qint64 valor, despesa, juros, desconto, abatimento, iof, outrasDespesas, outros;
        bool comU;
    };
    std::vector<Pair> expected;
    for (int i = 0; i < 80; ++i) {
        // Four-digit years allow a wider range than the 400-column files. The last value leaves
        // out the U when a number from 0 to 999 is a multiple of 3, about one title in three.
        Pair p{random.digits(10), random.text(11).trimmed(), random.date(1900, 2099), random.date(1900, 2099),
               random.number(15), random.number(15), random.number(15), random.number(15), random.number(15),
               random.number(15), random.number(14), random.number(14), random.number(3) % 3 != 0};
        QString t(240, u' ');
        put(t, 8, QStringLiteral("3"));
        put(t, 14, QStringLiteral("T"));
        put(t, 16, QStringLiteral("06"));
        put(t, 47, p.nosso);
        put(t, 59, p.seu);
        put(t, 74, p.vencimento.toString(QStringLiteral("ddMMyyyy")));
        put(t, 82, amount(p.valor, 15));
        put(t, 199, amount(p.despesa, 15));
        lines << t;
        if (p.comU) {
            QString u(240, u' ');
            put(u, 8, QStringLiteral("3"));
            put(u, 14, QStringLiteral("U"));
            put(u, 18, amount(p.juros, 15));
            put(u, 33, amount(p.desconto, 15));
            put(u, 48, amount(p.abatimento, 15));
            put(u, 63, amount(p.iof, 15));
            // This amount has its blank in front and the next one has it behind. Each fills 15
            // columns with 14 digits, so both sides are tried.
            put(u, 108, u' ' + amount(p.outrasDespesas, 14));
            put(u, 123, amount(p.outros, 14) + u' ');
            put(u, 146, p.credito.toString(QStringLiteral("ddMMyyyy")));
            lines << u;
        }
        expected.push_back(p);
    }
    QString lotTrailer(240, u' ');
    put(lotTrailer, 8, QStringLiteral("5"));
    QString fileTrailer(240, u' ');
    put(fileTrailer, 8, QStringLiteral("9"));
    lines << lotTrailer << fileTrailer;

    TbsCobranca c;
    ASSERT_TRUE(CnabBanco104().LerRetorno(c, fileLines(lines)));
    EXPECT_EQ(c.DataArquivo.date(), QDate(2000, 2, 29));
    EXPECT_EQ(c.NumeroArquivo, 12345678);
    ASSERT_EQ(c.Titulos.Count(), int(expected.size()));
    for (int i = 0; i < c.Titulos.Count(); ++i) {
        const TbsTitulo &t = c.Titulos[i];
        const Pair &p = expected[size_t(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(t.NossoNumero, p.nosso);
        EXPECT_EQ(t.SeuNumero, p.seu);
        EXPECT_EQ(t.DataVencimento, p.vencimento);
        EXPECT_EQ(t.ValorDocumento, Currency::fromCents(p.valor));
        EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromCents(p.despesa));
        // Without a U the title must show zero, even though the pair still holds random amounts
        // that were never written to the file.
        const auto u = [&p](qint64 v) { return Currency::fromCents(p.comU ? v : 0); };
        EXPECT_EQ(t.ValorMoraJuros, u(p.juros));
        EXPECT_EQ(t.ValorDesconto, u(p.desconto));
        EXPECT_EQ(t.ValorAbatimento, u(p.abatimento));
        EXPECT_EQ(t.ValorIOF, u(p.iof));
        EXPECT_EQ(t.ValorOutrasDespesas, u(p.outrasDespesas));
        EXPECT_EQ(t.ValorOutrosCreditos, u(p.outros));
        EXPECT_EQ(t.DataCredito, p.comU ? p.credito : QDate());
    }
}

} // namespace
