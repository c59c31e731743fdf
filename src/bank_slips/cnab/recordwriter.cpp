#include "recordwriter.h"

#include "cnaberror.h"
#include "cnabtext.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace bank_slips::cnab {

namespace {

QString fieldName(const FieldDef &f)
{
    return QString::fromLatin1(f.name.data(), qsizetype(f.name.size()));
}

// The Gregorian day, month and year of a Julian day, from the days since
// 1 March of the year 0 in 400-year eras; a year before 1 comes out as 0 or
// less (QDate, which has no year 0, calls it one less), which no field takes.
void civilDate(qint64 julianDay, int &year, int &month, int &day)
{
    const qint64 z = julianDay - 2440588 + 719468; // 2440588: 1 January 1970
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153; // from March
    day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    const qint64 y = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    year = y < 1 ? 0 : y > 99999 ? 99999 : int(y);
}

// Fills count bytes with c; up to 16 by two overlapping stores of 8, 4, 2
// or 1 bytes, in place of a library call for the few bytes a field pads.
inline void fill(char *out, qsizetype count, char c)
{
    const std::uint64_t eight = 0x0101010101010101ull * std::uint8_t(c);
    if (count > 16) {
        std::memset(out, c, size_t(count));
    } else if (count >= 8) {
        std::memcpy(out, &eight, 8);
        std::memcpy(out + count - 8, &eight, 8);
    } else if (count >= 4) {
        std::memcpy(out, &eight, 4);
        std::memcpy(out + count - 4, &eight, 4);
    } else if (count >= 2) {
        std::memcpy(out, &eight, 2);
        std::memcpy(out + count - 2, &eight, 2);
    } else if (count == 1) {
        out[0] = c;
    }
}

} // namespace

void RecordWriter::setContext(const QString &context)
{
    m_context = [context] { return context; };
}

RecordWriter::RecordWriter(const RecordLayout &layout)
    : m_layout(layout)
    , m_record(layout.pattern())
    , m_out(m_record.data())
{
    if (layout.idCount() > kMaxIds)
        throw std::logic_error(std::string(layout.name()) + ": identificadores demais para o registro");
    for (int id = 0; id < layout.idCount(); ++id)
        if (layout.hasField(id))
            m_required[id >> 6] |= std::uint64_t(1) << (id & 63);
}

void RecordWriter::clearSet()
{
    std::fill(std::begin(m_set), std::end(m_set), 0);
}

void RecordWriter::start(FileRecords &records)
{
    const QByteArray &pattern = m_layout.pattern();
    m_out = records.appendRecord(pattern);
    m_linha = int(records.size());
    clearSet();
}

void RecordWriter::reset()
{
    // Into the record's own buffer: a record handed out and dropped since
    // leaves it unshared, so a file's records reuse one buffer.
    const QByteArray &pattern = m_layout.pattern();
    if (m_record.size() == pattern.size())
        std::copy(pattern.cbegin(), pattern.cend(), m_record.data());
    else
        m_record = pattern;
    m_out = m_record.data();
    clearSet();
}

void RecordWriter::wrongField(int id) const
{
    const FieldDef &f = m_layout.field(id); // throws for a field the layout lacks
    throw std::logic_error(std::string(m_layout.name()) + ", campo " + std::string(f.name)
                           + ": tipo de valor errado para o campo");
}

void RecordWriter::refuse(const FieldDef &f, const QString &why) const
{
    const QString context = m_context ? m_context() : QString();
    QString message = QStringLiteral("%1campo %2 (posições %3 a %4 do registro %5%7): %6")
                          .arg(context.isEmpty() ? QString() : context + QStringLiteral(": "),
                               fieldName(f))
                          .arg(f.start)
                          .arg(f.start + f.width - 1)
                          .arg(QString::fromLatin1(m_layout.name().data(),
                                                   qsizetype(m_layout.name().size())),
                               why,
                               m_linha > 0 ? QStringLiteral(", linha %1").arg(m_linha) : QString());
    message[0] = message.at(0).toUpper();
    throw CnabError(message, m_linha, f.start, fieldName(f));
}

bool RecordWriter::putDigits(const FieldDef &f, qint64 value)
{
    // Two digits at a time, from the right.
    static constexpr char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    char *out = m_out + f.start - 1;
    int i = f.width;
    // Unsigned, which divides by 100 in fewer steps.
    std::uint64_t rest = std::uint64_t(value);
    for (; i >= 2 && rest != 0; i -= 2) {
        const std::uint64_t pair = rest % 100;
        rest /= 100;
        out[i - 1] = pairs[2 * pair + 1];
        out[i - 2] = pairs[2 * pair];
    }
    // What is left of the value are zeros, one digit for the one place
    // left, or more than the field holds.
    if (rest == 0)
        fill(out, i, '0');
    else if (i == 1 && rest < 10)
        out[0] = char('0' + rest);
    else
        return false;
    return true;
}

void RecordWriter::setText(int id, QStringView value)
{
    const FieldDef &f = take<kind(FieldKind::Text) | kind(FieldKind::TextRight) | kind(FieldKind::TextZeros)
                             | kind(FieldKind::ZerosText) | kind(FieldKind::Numeric)>(id);
    // The text as cnabText() gives it, placed straight into the record: a
    // character turns into one byte, and a digit, a zero or a blank is one
    // only when it was one before, so the checks read the characters.
    QStringView text = cnabTrimmed(value);
    const char16_t *chars = text.utf16();
    char *out = m_out + f.start - 1;

    if (f.kind == FieldKind::Numeric) {
        qsizetype skip = 0;
        while (text.size() - skip > 1 && chars[skip] == u'0')
            ++skip;
        const qsizetype length = text.size() - skip;
        if (length <= f.width && cnabDigitsInto(text.sliced(skip), out + f.width - length)) {
            fill(out, f.width - length, '0');
            return;
        }
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (chars[i] < u'0' || chars[i] > u'9')
                refuse(f, QStringLiteral("aceita só dígitos, mas recebeu \"%1\"").arg(value));
        }
        refuse(f, QStringLiteral("aceita %1 dígitos, mas \"%2\" tem %3").arg(f.width).arg(value).arg(length));
    }

    if (f.kind == FieldKind::ZerosText) {
        // Zero-filled: read as a number, so zeros in front may go and a
        // significant character may not.
        qsizetype skip = 0;
        while (text.size() - skip > f.width && chars[skip] == u'0')
            ++skip;
        text = text.sliced(skip);
        if (text.size() > f.width)
            refuse(f, QStringLiteral("aceita %1 caracteres, mas \"%2\" tem %3")
                          .arg(f.width).arg(cnabText(value)).arg(text.size()));
    } else if (text.size() > f.width) {
        // Ln and the postcode keep their leftmost characters, Rn its
        // rightmost, as the layouts write them.
        text = f.kind == FieldKind::TextRight ? text.last(f.width) : text.first(f.width);
    }
    const qsizetype pad = f.width - text.size();
    const char padding = f.kind == FieldKind::TextZeros || f.kind == FieldKind::ZerosText ? '0' : ' ';
    const qsizetype offset = f.kind == FieldKind::TextRight || f.kind == FieldKind::ZerosText ? pad : 0;
    fill(out, offset, padding);
    cnabBytesInto(text, out + offset);
    fill(out + offset + text.size(), f.width - offset - text.size(), padding);
}

void RecordWriter::setNumber(int id, qint64 value)
{
    const FieldDef &f = take<kind(FieldKind::Numeric)>(id);
    if (value < 0)
        refuse(f, QStringLiteral("não aceita o número negativo %1").arg(value));
    if (!putDigits(f, value))
        refuse(f, QStringLiteral("aceita %1 dígitos, mas o número %2 é maior").arg(f.width).arg(value));
}

void RecordWriter::setMoney(int id, qint64 hundredths)
{
    const FieldDef &f = take<kind(FieldKind::Money)>(id);
    if (hundredths < 0)
        refuse(f, QStringLiteral("não aceita o valor negativo %1").arg(double(hundredths) / 100, 0, 'f', 2));
    if (!putDigits(f, hundredths))
        refuse(f, QStringLiteral("o valor %1 não cabe em %2 dígitos")
                      .arg(double(hundredths) / 100, 0, 'f', 2).arg(f.width));
}

void RecordWriter::setDate(int id, const QDate &date)
{
    const FieldDef &f = take<kind(FieldKind::Date6) | kind(FieldKind::Date8)>(id);
    char *out = m_out + f.start - 1;
    if (!date.isValid()) {
        fill(out, f.width, '0');
        return;
    }
    int year = 0, month = 0, day = 0;
    civilDate(date.toJulianDay(), year, month, day);
    // Six-digit dates are read back with 70..99 as 19xx and 00..69 as 20xx:
    // a year outside that century would come back as another date.
    if (f.kind == FieldKind::Date6 && (year < 1970 || year > 2069))
        refuse(f, QStringLiteral("a data %1 não cabe em ddmmaa (anos de 1970 a 2069)")
                      .arg(date.toString(QStringLiteral("dd/MM/yyyy"))));
    if (year < 1 || year > 9999)
        refuse(f, QStringLiteral("a data %1 não cabe em ddmmaaaa").arg(date.toString(Qt::ISODate)));
    const qint64 yearPart = f.kind == FieldKind::Date6 ? year % 100 : year;
    const qint64 packed = f.kind == FieldKind::Date6 ? (qint64(day) * 100 + month) * 100 + yearPart
                                                     : (qint64(day) * 100 + month) * 10000 + yearPart;
    putDigits(f, packed);
}

void RecordWriter::setTime(int id, const QTime &time)
{
    const FieldDef &f = take<kind(FieldKind::Time6)>(id);
    const QTime t = time.isValid() ? time : QTime(0, 0);
    putDigits(f, (qint64(t.hour()) * 100 + t.minute()) * 100 + t.second());
}

void RecordWriter::finish() const
{
    bool complete = true;
    for (int w = 0; w < kMaxIds / 64; ++w)
        complete = complete && (m_set[w] & m_required[w]) == m_required[w];
    if (complete)
        return;
    for (int id = 0; id < m_layout.idCount(); ++id) {
        if (m_layout.hasField(id) && !(m_set[id >> 6] & (std::uint64_t(1) << (id & 63))))
            throw std::logic_error(std::string(m_layout.name()) + ": campo "
                                   + std::string(m_layout.field(id).name) + " não preenchido");
    }
}

QByteArray RecordWriter::record() const
{
    finish();
    return QByteArray(m_out, m_layout.length());
}

} // namespace bank_slips::cnab
