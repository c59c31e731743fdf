// The record-layout engine: tables, the writer's formatting and refusals,
// and the reader's line-and-column errors.

#include "cnaberror.h"
#include "cnabtext.h"
#include "recordlayout.h"
#include "recordreader.h"
#include "recordwriter.h"

#include <gtest/gtest.h>

#include <random>

#include <algorithm>
#include <functional>
#include <vector>
#include <stdexcept>

using namespace bank_slips::cnab;

namespace {

// These ids tie a row of the sample table to the setters and getters below. Columns the engine
// fills by itself (the constant, the zeros, the blanks) carry NoField instead, so no test sets
// them. The tests with small tables of their own use bare 0, 1 and 2 as ids.
enum Id { Num, Txt, TxtR, Cep, Zt, Val, D6, D8, Hora, Cut, Loose };

// Built once, on the first call, and alive until the process ends, so writers and readers can be
// made from the reference at any time. Columns count from 1 here, while the tests index bytes from
// 0: Valor starts at column 35, which is byte 34 of the record.
const RecordLayout &sample()
{
    // With full coverage each start plus width must give the next start: Valor is 35 + 7 = 42,
    // where Vencimento begins, and the last row ends at 76 + 5 - 1 = 80. Widening one field means
    // moving every row after it, and the byte offsets in the tests with them.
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

// Gives every field that has an id a value, the empty date included, because record() throws while
// one is unset. Several tests patch or compare this record by byte position, so changing a value
// here changes what they expect.
RecordWriter filled()
{
    RecordWriter w(sample());
    w.setText(Num, QStringLiteral("00042"));
    // The outer spaces go, the accents are dropped and the letters raised: nine characters remain,
    // "ACAO E JA", and one blank fills the ten columns.
    w.setText(Txt, QStringLiteral("  ação é já "));
    w.setText(TxtR, QStringLiteral("ms"));
    // This kind pads on the right, so "7910" becomes 79100000; the next one pads on the left, so
    // "a-1" becomes 000A-1.
    w.setText(Cep, QStringLiteral("7910"));
    w.setText(Zt, QStringLiteral("a-1"));
    // Amounts are whole cents: 1050 is written as 0001050.
    w.setMoney(Val, 1050);
    w.setDate(D6, QDate(2026, 1, 5));
    // A null date is a value, not an omission: it is written as eight zeros and counts as set.
    w.setDate(D8, QDate());
    w.setTime(Hora, QTime(9, 5, 7));
    w.setText(Cut, QStringLiteral("Banco Longo"));
    // LooseBlanks changes what the reader accepts, not what is written: 3 still comes out as
    // 000003.
    w.setMoney(Loose, 3);
    return w;
}

// Layouts are checked in their constructor, and a bad table is a std::logic_error, a different
// type from the CnabError raised for bad data.
TEST(RecordLayout, tables_with_a_gap_an_overlap_or_a_wrong_end_are_refused_at_once)
{
    using Make = std::function<void()>;
    // The constructions sit in lambdas so that they throw inside EXPECT_THROW and not while the
    // array is built. In order: column 5 belongs to no field, column 6 belongs to two, the table
    // stops at 9 of 10, it runs to 11 of 10, a two-character constant stands in three columns, and
    // id 0 is used twice.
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
    // Partial coverage lets a table name only the columns it needs: here 3 and 4 out of 10.
    EXPECT_NO_THROW(RecordLayout("x", 10, RecordLayout::Coverage::Partial,
                                 {{0, "a", 3, 2, FieldKind::Numeric}}));
}

TEST(RecordWriter, formats_every_kind_of_field_in_place)
{
    const QByteArray record = filled().record();
    ASSERT_EQ(record.size(), 80);
    // One literal for each field in table order, joined by the compiler; keep the split when
    // changing a field, as it shows which one differs.
    EXPECT_EQ(record,
              QByteArray("01" "00042" "ACAO E JA " " MS" "79100000" "000A-1" "0001050" "050126"
                         "00000000" "090507" "BANCO" "000" "000003" "     "));
}

// The refusal comes from the setter itself, before record() is called, so the error can name the
// field that was being set.
TEST(RecordWriter, refuses_a_value_wider_than_its_field_and_names_the_field)
{
    struct Case {
        const char *what;
        std::function<void(RecordWriter &)> set;
        const char *field;
    };
    // Each value sits just past a limit or breaks the kind's rule: Valor holds up to 9999999 in
    // its seven digits, so 10000000 is one too many, and a two-digit year stands for 1970 to 2069,
    // so 2070 cannot be told from 1970. The six hundred digits check that a very long value is
    // refused in the same way.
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
        // The context is put in front of the message, which is how an error tells the user which
        // title it belongs to.
        w.setContext(QStringLiteral("Título 7"));
        try {
            c.set(w);
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const CnabError &e) {
            EXPECT_EQ(e.field(), QString::fromLatin1(c.field));
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Título 7: campo ") + c.field)) << e.what();
        }
    }
}

// Numbers and zero-filled texts lose their leading zeros before the width is checked and are
// refused if still too wide; plain texts are cut instead.
TEST(RecordWriter, keeps_leading_zeros_out_of_the_width_and_cuts_text_as_the_layouts_write_it)
{
    // Starts from a complete record, so record() can be called after setting only some fields
    // again; the later value replaces the earlier one.
    RecordWriter w = filled();
    w.setText(Num, QStringLiteral("0000012345"));
    w.setText(Cut, QStringLiteral("Banco Indusval S. A."));
    w.setText(Txt, QString(600, u'x'));
    w.setText(TxtR, QStringLiteral("abcd"));
    w.setText(Cep, QStringLiteral("123456789"));
    // Eight characters, but the three leading zeros do not count: "A-123" is left, and one zero
    // pads it back to six.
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
    // 603 digits go in and three significant ones remain, padded to 00678.
    EXPECT_EQ(w.record().mid(2, 5), "00678");
}

// A field never set throws std::logic_error and not CnabError: no input can cause it, only a
// writer that forgot a field.
TEST(RecordWriter, a_field_left_unset_is_a_programming_error)
{
    RecordWriter w(sample());
    w.setText(Num, QStringLiteral("1"));
    EXPECT_THROW(w.record(), std::logic_error);
}

TEST(RecordReader, reads_back_what_the_writer_wrote)
{
    // The view given to the reader does not own its bytes, so the record is kept in a named
    // variable that outlives the reader.
    const QByteArray line = filled().record();
    const RecordReader r(sample(), QLatin1StringView(line), 3);
    EXPECT_EQ(r.number(Num), 42);
    // The round trip gives back the text as written, upper case and without accents, not the text
    // first handed to the writer.
    EXPECT_EQ(r.trimmedText(Txt), QStringLiteral("ACAO E JA"));
    EXPECT_EQ(r.money(Val), 1050);
    EXPECT_EQ(r.date(D6), QDate(2026, 1, 5));
    // Eight zeros read back as an invalid QDate without an error, the counterpart of writing a
    // null date.
    EXPECT_FALSE(r.date(D8).isValid());
    EXPECT_EQ(r.money(Loose), 3);
}

// Columns in errors count from 1. A bad character is reported where it stands, an impossible date
// at the start of its field.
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
    // Byte 38 is column 39, the fifth of Valor's seven.
    letter[38] = 'X'; // inside Valor (35-41)
    QByteArray badDate = good;
    badDate.replace(41, 6, "310226");
    QByteArray blankInside = good;
    // Outros takes bytes 69 to 74, so these two changes make it "10 003"; the blank at byte 71 is
    // column 72.
    blankInside[71] = ' '; // blanks only count around the digits
    blankInside[69] = '1';
    QByteArray century = good;
    century.replace(41, 6, "010170");
    // A line of the wrong length is refused by the constructor, so the first two cases read
    // nothing. A short line reports its first missing column, 79 + 1 = 80, and a long one its
    // first extra column, 81.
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
            // Must stay inside the try, because the length errors are thrown here and not by the
            // read.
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
    // 0xC9 is É in Latin-1, a single byte; the message has to show that character and not the raw
    // byte.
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
    // Two copies before and one after, so that both ends are trimmed on their own; the run of
    // three checks text that may be white space throughout and then trims to nothing.
    // QString::trimmed() also takes 0x85 and 0xA0 away, which a check for ASCII spaces would miss.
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
    // 13 and 18 are not multiples of eight, so both whole blocks of digits and a remainder are
    // read. The third field has room for a blank on either side of seven digits.
    static const RecordLayout layout("longos", 40, RecordLayout::Coverage::Full, {
        {0, "Valor", 1, 13, FieldKind::Money},
        {1, "Grande", 14, 18, FieldKind::Numeric},
        {2, "Solto", 32, 9, FieldKind::Numeric, {}, LooseBlanks},
    });
    // A fixed seed gives the same numbers on every run, so a failing round can be repeated.
    std::mt19937_64 rng(400);
    for (int round = 0; round < 2000; ++round) {
        // The moduli are 10^13, 10^18 and 10^7, which keep each value within 13, 18 and 7 digits;
        // the largest still fits a qint64.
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
    // Bytes 0 to 30 are the two strict fields, all sevens, and the nine after them are a valid
    // loose field, so the byte replaced below is the only fault in the line.
    const QByteArray good = QByteArray(31, '7') + "  1234567";
    for (int at = 0; at < 31; ++at) {
        // '/' and ':' are the neighbours of '0' and '9' in ASCII, and 0xB9 is '9' with its top bit
        // set, so a range or mask check that is slightly off would let one through. A blank is
        // refused even at a field's edge, as these two fields lack LooseBlanks.
        for (char c : {'/', ':', ' ', 'A', '\xb9'}) {
            QByteArray line = good;
            line[at] = c;
            try {
                const RecordReader r(layout, QLatin1StringView(line), 5);
                // The field read must be the one holding the changed byte: byte 12 is the last of
                // field 0, byte 13 the first of field 1.
                r.number(at < 13 ? 0 : 1);
                ADD_FAILURE() << "accepted at " << at;
            } catch (const CnabError &e) {
                EXPECT_EQ(e.column(), at + 1);
            }
        }
    }
}

// Dates are written from their day number: every day of three centuries
// as the calendar names it, the ends of what each field takes, and the
// refusal of what lies beyond them.
TEST(RecordWriter, writes_every_date_as_the_calendar_names_it)
{
    const RecordLayout dates("datas", 14, RecordLayout::Coverage::Full,
                             {{0, "Longa", 1, 8, FieldKind::Date8}, {1, "Curta", 9, 6, FieldKind::Date6}});
    for (QDate d(1900, 1, 1); d <= QDate(2200, 12, 31); d = d.addDays(1)) {
        RecordWriter w(dates);
        w.setDate(0, d);
        // The years a two-digit year can stand for; outside them the short field must refuse the
        // date.
        const bool shortYear = d.year() >= 1970 && d.year() <= 2069;
        if (shortYear) {
            w.setDate(1, d);
        } else {
            EXPECT_THROW(w.setDate(1, d), CnabError) << d.toString(Qt::ISODate).toStdString();
        }
        // Also called when the short field has just refused its date: the test counts on record()
        // not treating that field as unset, and then compares only the first eight bytes.
        const QByteArray record = w.record();
        // Stops at the first wrong day; the loop covers nearly 110,000 of them.
        ASSERT_EQ(record.left(8), d.toString(QStringLiteral("ddMMyyyy")).toLatin1()) << d.toString(Qt::ISODate).toStdString();
        if (shortYear) {
            ASSERT_EQ(record.mid(8), d.toString(QStringLiteral("ddMMyy")).toLatin1());
        }
    }
    struct Edge {
        QDate date;
        const char *written; // null: refused
    };
    // Years 1 and 9999 are the ends of what four digits take, and there is no year 0, so -1 comes
    // just before 1. The years 400 and 1600 are leap years because 400 divides them. QDate's
    // calendar is Gregorian throughout, so October 1582 is an ordinary month.
    const Edge edges[] = {
        {QDate(1, 1, 1), "01010001"},         {QDate(-1, 12, 31), nullptr},
        {QDate(-4713, 1, 1), nullptr},         {QDate(9999, 12, 31), "31129999"},
        {QDate(10000, 1, 1), nullptr},         {QDate(1600, 2, 29), "29021600"},
        {QDate(400, 2, 29), "29020400"},       {QDate(1582, 10, 4), "04101582"},
        {QDate(123456, 7, 8), nullptr},
    };
    for (const Edge &e : edges) {
        SCOPED_TRACE(e.date.toString(Qt::ISODate).toStdString());
        // An invalid date would be written as zeros instead of being refused, so a mistyped row
        // must stop here.
        ASSERT_TRUE(e.date.isValid());
        RecordWriter w(dates);
        if (!e.written) {
            EXPECT_THROW(w.setDate(0, e.date), CnabError);
            continue;
        }
        w.setDate(0, e.date);
        // The short field is filled with a null date only to complete the record, which gives the
        // six zeros at the end.
        w.setDate(1, QDate());
        EXPECT_EQ(w.record(), QByteArray(e.written) + "000000");
    }
}

// Every width a field may pad, every length a value may have: the padding
// and the characters land on their own bytes, whatever the step the bytes
// are written in.
TEST(RecordWriter, pads_and_places_values_of_every_length_in_fields_of_every_width)
{
    // Both strings must reach the widest field, 40, since first() may not ask for more than there
    // is. The digits start with 1, so no leading zero is dropped and the value keeps its length.
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
    const QString digits = QStringLiteral("1234567890123456789012345678901234567890");
    for (int width = 1; width <= 40; ++width) {
        const RecordLayout text("texto", width, RecordLayout::Coverage::Full, {{0, "Campo", 1, width, FieldKind::Text}});
        const RecordLayout zeros("zeros", width, RecordLayout::Coverage::Full,
                                 {{0, "Campo", 1, width, FieldKind::ZerosText}});
        const RecordLayout number("numero", width, RecordLayout::Coverage::Full,
                                  {{0, "Campo", 1, width, FieldKind::Numeric}});
        // Length 0 gives a text field of blanks and a zero-filled one of zeros. The numeric field
        // gets at least one digit, hence the max.
        for (int length = 0; length <= width; ++length) {
            SCOPED_TRACE(QStringLiteral("width %1, length %2").arg(width).arg(length).toStdString());
            RecordWriter t(text);
            t.setText(0, letters.first(length));
            EXPECT_EQ(t.record(), letters.first(length).toUpper().toLatin1() + QByteArray(width - length, ' '));
            RecordWriter z(zeros);
            z.setText(0, letters.first(length));
            EXPECT_EQ(z.record(), QByteArray(width - length, '0') + letters.first(length).toUpper().toLatin1());
            RecordWriter n(number);
            n.setText(0, digits.first(std::max(length, 1)));
            EXPECT_EQ(n.record(), QByteArray(width - std::max(length, 1), '0') + digits.first(std::max(length, 1)).toLatin1());
        }
    }

    // The largest number of each width fits it, and one more does not.
    qint64 largest = 0;
    // Stops at 18 because nineteen nines no longer fit a qint64, while 10^18, the last value
    // refused, still does.
    for (int width = 1; width <= 18; ++width) {
        SCOPED_TRACE(width);
        largest = largest * 10 + 9;
        const RecordLayout number("numero", width, RecordLayout::Coverage::Full,
                                  {{0, "Campo", 1, width, FieldKind::Numeric}});
        const RecordLayout money("valor", width, RecordLayout::Coverage::Full, {{0, "Campo", 1, width, FieldKind::Money}});
        RecordWriter n(number), m(money);
        n.setNumber(0, largest);
        m.setMoney(0, largest);
        EXPECT_EQ(n.record(), QByteArray(width, '9'));
        EXPECT_EQ(m.record(), QByteArray(width, '9'));
        EXPECT_THROW(n.setNumber(0, largest + 1), CnabError);
        EXPECT_THROW(m.setMoney(0, largest + 1), CnabError);
        // The smallest number with as many digits as the width: for width 3, 999 / 10 + 1 = 100.
        // It also shows that the writer still takes values after a refusal.
        n.setNumber(0, largest / 10 + 1);
        EXPECT_EQ(n.record(), QByteArray::number(largest / 10 + 1).rightJustified(width, '0'));
    }
}

// Texts are turned into bytes several characters a step: each character
// still gives the byte it gives on its own, at every place of a text of
// every length, and a character that is no digit is found wherever it is.
TEST(CnabText, each_character_gives_its_own_byte_wherever_it_stands)
{
    const QString printable = QStringLiteral("aB3 -z{~.|");
    // The yardstick is the same function given one character, so this test proves that position
    // and neighbours do not matter, not that the byte chosen is the right one.
    auto alone = [](char16_t c) {
        char byte = 0;
        cnabBytesInto(QStringView(&c, 1), &byte);
        return byte;
    };
    std::vector<char16_t> odd;
    for (char16_t c = 0; c < 0x180; ++c)
        odd.push_back(c);
    // The low byte of U+8030 and of U+FF10 is 0x30 or 0x10 and their top bit is set: code that
    // drops the high byte or compares with sign would treat them as something else.
    for (char16_t c : {u'\u0660', u'\u2013', u'\u20ac', u'\u8030', u'\uff10', u'\uffff'})
        odd.push_back(c);
    for (int length = 1; length <= 20; ++length) {
        QString base;
        for (int i = 0; i < length; ++i)
            base += printable.at(i % printable.size());
        for (int at = 0; at < length; ++at) {
            for (char16_t c : odd) {
                QString text = base;
                text[at] = QChar(c);
                QByteArray bytes(length, '\0');
                cnabBytesInto(text, bytes.data());
                // Every byte is compared, not only the changed one, so an odd character that
                // disturbs its neighbours in the same step is caught.
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ(bytes[i], alone(text.at(i).unicode())) << "length " << length << ", character "
                                                                     << int(c) << " at " << at << ", byte " << i;
            }
        }
    }

    const QString digits = QStringLiteral("01234567890123456789");
    for (int length = 1; length <= 20; ++length) {
        QByteArray bytes(length, '\0');
        ASSERT_TRUE(cnabDigitsInto(digits.first(length), bytes.data()));
        EXPECT_EQ(bytes, digits.first(length).toLatin1());
        for (int at = 0; at < length; ++at) {
            // U+0130 and U+8030 end in 0x30, the code of '0', and would pass for a digit if only
            // the low byte were looked at; U+0660 and U+FF10 are digits in Unicode but not in
            // these files.
            for (char16_t c : {u'/', u':', u' ', u'\u0130', u'\u0660', u'\u8030', u'\uff10'}) {
                QString text = digits.first(length);
                text[at] = QChar(c);
                EXPECT_FALSE(cnabDigitsInto(text, bytes.data())) << "length " << length << ", " << int(c) << " at " << at;
            }
        }
    }
}

} // namespace
