// The record-layout engine: tables, the writer's formatting and refusals,
// and the reader's line-and-column errors.

#include "cnaberror.h"
#include "recordlayout.h"
#include "recordreader.h"
#include "recordwriter.h"

#include <gtest/gtest.h>

#include <random>

#include <functional>
#include <stdexcept>

using namespace bank_slips::cnab;

namespace {

enum Id { Num, Txt, TxtR, Cep, Zt, Val, D6, D8, Hora, Cut, Loose };

const RecordLayout &sample()
{
    static const RecordLayout layout("amostra", 80, RecordLayout::Coverage::Full, {
        {NoField, "Tipo", 1, 2, FieldKind::Constant, "01"},
        {Num, "Numero", 3, 5, FieldKind::Numeric},
        {Txt, "Nome", 8, 10, FieldKind::Text},
        {TxtR, "Estado", 18, 3, FieldKind::TextRight},
        {Cep, "CEP", 21, 8, FieldKind::TextZeros},
        {Zt, "SeuNumero", 29, 6, FieldKind::ZerosText},
        {Val, "Valor", 35, 7, FieldKind::Money},
        {D6, "Vencimento", 42, 6, FieldKind::Date6},
        {D8, "Emissao", 48, 8, FieldKind::Date8},
        {Hora, "Hora", 56, 6, FieldKind::Time6},
        {Cut, "NomeBanco", 62, 5, FieldKind::Text},
        {NoField, "Zeros", 67, 3, FieldKind::Zeros},
        {Loose, "Outros", 70, 6, FieldKind::Money, {}, LooseBlanks},
        {NoField, "Brancos", 76, 5, FieldKind::Blanks},
    });
    return layout;
}

RecordWriter filled()
{
    RecordWriter w(sample());
    w.setText(Num, QStringLiteral("00042"));
    w.setText(Txt, QStringLiteral("  ação é já "));
    w.setText(TxtR, QStringLiteral("ms"));
    w.setText(Cep, QStringLiteral("7910"));
    w.setText(Zt, QStringLiteral("a-1"));
    w.setMoney(Val, 1050);
    w.setDate(D6, QDate(2026, 1, 5));
    w.setDate(D8, QDate());
    w.setTime(Hora, QTime(9, 5, 7));
    w.setText(Cut, QStringLiteral("Banco Longo"));
    w.setMoney(Loose, 3);
    return w;
}

TEST(RecordLayout, tables_with_a_gap_an_overlap_or_a_wrong_end_are_refused_at_once)
{
    using Make = std::function<void()>;
    const Make cases[] = {
        [] { RecordLayout("x", 10, RecordLayout::Coverage::Full,
                          {{NoField, "a", 1, 4, FieldKind::Blanks}, {NoField, "b", 6, 5, FieldKind::Blanks}}); },
        [] { RecordLayout("x", 10, RecordLayout::Coverage::Full,
                          {{NoField, "a", 1, 6, FieldKind::Blanks}, {NoField, "b", 6, 5, FieldKind::Blanks}}); },
        [] { RecordLayout("x", 10, RecordLayout::Coverage::Full, {{NoField, "a", 1, 9, FieldKind::Blanks}}); },
        [] { RecordLayout("x", 10, RecordLayout::Coverage::Full, {{NoField, "a", 1, 11, FieldKind::Blanks}}); },
        [] { RecordLayout("x", 3, RecordLayout::Coverage::Full, {{NoField, "a", 1, 3, FieldKind::Constant, "01"}}); },
        [] { RecordLayout("x", 3, RecordLayout::Coverage::Full, {{0, "a", 1, 1, FieldKind::Numeric},
                                                                 {0, "b", 2, 2, FieldKind::Numeric}}); },
    };
    for (const Make &make : cases)
        EXPECT_THROW(make(), std::logic_error);
    EXPECT_NO_THROW(RecordLayout("x", 10, RecordLayout::Coverage::Partial,
                                 {{0, "a", 3, 2, FieldKind::Numeric}}));
}

TEST(RecordWriter, formats_every_kind_of_field_in_place)
{
    const QByteArray record = filled().record();
    ASSERT_EQ(record.size(), 80);
    EXPECT_EQ(record,
              QByteArray("01" "00042" "ACAO E JA " " MS" "79100000" "000A-1" "0001050" "050126"
                         "00000000" "090507" "BANCO" "000" "000003" "     "));
}

TEST(RecordWriter, refuses_a_value_wider_than_its_field_and_names_the_field)
{
    struct Case {
        const char *what;
        std::function<void(RecordWriter &)> set;
        const char *field;
    };
    const Case cases[] = {
        {"six digits in five", [](RecordWriter &w) { w.setText(Num, QStringLiteral("123456")); }, "Numero"},
        {"number too large", [](RecordWriter &w) { w.setNumber(Num, 100000); }, "Numero"},
        {"letter in a numeric field", [](RecordWriter &w) { w.setText(Num, QStringLiteral("12a")); }, "Numero"},
        {"six hundred digits in five", [](RecordWriter &w) { w.setText(Num, QString(600, u'1')); }, "Numero"},
        {"seven significant characters in a zero-filled six",
         [](RecordWriter &w) { w.setText(Zt, QStringLiteral("A-12345")); }, "SeuNumero"},
        {"amount beyond seven digits", [](RecordWriter &w) { w.setMoney(Val, 10000000); }, "Valor"},
        {"negative amount", [](RecordWriter &w) { w.setMoney(Val, -1); }, "Valor"},
        {"year outside ddmmyy", [](RecordWriter &w) { w.setDate(D6, QDate(2070, 1, 1)); }, "Vencimento"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecordWriter w(sample());
        w.setContext(QStringLiteral("Título 7"));
        try {
            c.set(w);
            ADD_FAILURE() << "accepted";
        } catch (const CnabError &e) {
            EXPECT_EQ(e.field(), QString::fromLatin1(c.field));
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Título 7: campo ") + c.field)) << e.what();
        }
    }
}

TEST(RecordWriter, keeps_leading_zeros_out_of_the_width_and_cuts_text_as_the_layouts_write_it)
{
    RecordWriter w = filled();
    w.setText(Num, QStringLiteral("0000012345"));
    w.setText(Cut, QStringLiteral("Banco Indusval S. A."));
    w.setText(Txt, QString(600, u'x'));
    w.setText(TxtR, QStringLiteral("abcd"));
    w.setText(Cep, QStringLiteral("123456789"));
    w.setText(Zt, QStringLiteral("000A-123"));
    const QByteArray record = w.record();
    EXPECT_EQ(record.mid(2, 5), "12345");
    EXPECT_EQ(record.mid(61, 5), "BANCO");
    // Ln keeps the leftmost characters, Rn the rightmost.
    EXPECT_EQ(record.mid(7, 10), "XXXXXXXXXX");
    EXPECT_EQ(record.mid(17, 3), "BCD");
    EXPECT_EQ(record.mid(20, 8), "12345678");
    EXPECT_EQ(record.mid(28, 6), "0A-123");

    // A value longer than any record is still read whole: its leading zeros
    // go, and what is left fits.
    w.setText(Num, QString(600, u'0') + QStringLiteral("678"));
    EXPECT_EQ(w.record().mid(2, 5), "00678");
}

TEST(RecordWriter, a_field_left_unset_is_a_programming_error)
{
    RecordWriter w(sample());
    w.setText(Num, QStringLiteral("1"));
    EXPECT_THROW(w.record(), std::logic_error);
}

TEST(RecordReader, reads_back_what_the_writer_wrote)
{
    const QByteArray line = filled().record();
    const RecordReader r(sample(), QLatin1StringView(line), 3);
    EXPECT_EQ(r.number(Num), 42);
    EXPECT_EQ(r.trimmedText(Txt), QStringLiteral("ACAO E JA"));
    EXPECT_EQ(r.money(Val), 1050);
    EXPECT_EQ(r.date(D6), QDate(2026, 1, 5));
    EXPECT_FALSE(r.date(D8).isValid());
    EXPECT_EQ(r.money(Loose), 3);
}

TEST(RecordReader, reports_line_and_column_of_what_failed)
{
    QByteArray good = filled().record();
    struct Case {
        const char *what;
        QByteArray line;
        std::function<void(const RecordReader &)> read;
        int column;
    };
    QByteArray letter = good;
    letter[38] = 'X'; // inside Valor (35-41)
    QByteArray badDate = good;
    badDate.replace(41, 6, "310226");
    QByteArray blankInside = good;
    blankInside[71] = ' '; // blanks only count around the digits
    blankInside[69] = '1';
    QByteArray century = good;
    century.replace(41, 6, "010170");
    const Case cases[] = {
        {"short line", good.left(79), [](const RecordReader &) {}, 80},
        {"long line", good + ' ', [](const RecordReader &) {}, 81},
        {"letter in an amount", letter, [](const RecordReader &r) { r.money(Val); }, 39},
        {"impossible date", badDate, [](const RecordReader &r) { r.date(D6); }, 42},
        {"blank between digits", blankInside, [](const RecordReader &r) { r.money(Loose); }, 72},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            const RecordReader r(sample(), QLatin1StringView(c.line), 12);
            c.read(r);
            ADD_FAILURE() << "accepted";
        } catch (const CnabError &e) {
            EXPECT_EQ(e.line(), 12);
            EXPECT_EQ(e.column(), c.column);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Linha 12, coluna %1").arg(c.column))) << e.what();
        }
    }
    // A byte beyond ASCII is named as the character it stands for.
    QByteArray accented = good;
    accented[38] = '\xc9';
    try {
        RecordReader(sample(), QLatin1StringView(accented), 12).money(Val);
        ADD_FAILURE() << "accepted";
    } catch (const CnabError &e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("\"É\" não é um dígito"))) << e.what();
    }
    // Two-digit years: 70 and above are the 1900s.
    const RecordReader r(sample(), QLatin1StringView(century), 1);
    EXPECT_EQ(r.date(D6), QDate(1970, 1, 1));
}

// The white space around a field is what QString::trimmed() takes away from
// the same text: every byte stands for the character of its code.
TEST(RecordReader, trims_every_byte_as_the_character_it_stands_for)
{
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const QByteArray around = QByteArray(2, char(b)) + "x y" + QByteArray(1, char(b));
        EXPECT_EQ(QString(aparado(QLatin1StringView(around))), QString::fromLatin1(around).trimmed());
        const QByteArray alone(3, char(b));
        EXPECT_EQ(QString(aparado(QLatin1StringView(alone))), QString::fromLatin1(alone).trimmed());
    }
}

// Long numbers read eight digits at a time are the numbers written, and a
// non-digit anywhere in them is reported at its own column.
TEST(RecordReader, reads_long_numbers_whole_and_refuses_a_non_digit_at_its_column)
{
    static const RecordLayout layout("longos", 40, RecordLayout::Coverage::Full, {
        {0, "Valor", 1, 13, FieldKind::Money},
        {1, "Grande", 14, 18, FieldKind::Numeric},
        {2, "Solto", 32, 9, FieldKind::Numeric, {}, LooseBlanks},
    });
    std::mt19937_64 rng(400);
    for (int round = 0; round < 2000; ++round) {
        const qint64 valor = qint64(rng() % 10000000000000ull);
        const qint64 grande = qint64(rng() % 1000000000000000000ull);
        const qint64 solto = qint64(rng() % 10000000ull);
        const QByteArray line = QByteArray::number(valor).rightJustified(13, '0')
            + QByteArray::number(grande).rightJustified(18, '0') + " "
            + QByteArray::number(solto).rightJustified(7, '0') + " ";
        const RecordReader r(layout, QLatin1StringView(line), 1);
        ASSERT_EQ(r.money(0), valor) << line.constData();
        ASSERT_EQ(r.number(1), grande) << line.constData();
        ASSERT_EQ(r.number(2), solto) << line.constData();
    }
    const QByteArray good = QByteArray(31, '7') + "  1234567";
    for (int at = 0; at < 31; ++at) {
        for (char c : {'/', ':', ' ', 'A', '\xb9'}) {
            QByteArray line = good;
            line[at] = c;
            try {
                const RecordReader r(layout, QLatin1StringView(line), 5);
                r.number(at < 13 ? 0 : 1);
                ADD_FAILURE() << "accepted at " << at;
            } catch (const CnabError &e) {
                EXPECT_EQ(e.column(), at + 1);
            }
        }
    }
}

} // namespace
