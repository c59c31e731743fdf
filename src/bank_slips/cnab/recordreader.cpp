/*
 * Checks a fixed-length line against its record layout, turns its fields into integers and dates,
 * and copies text into existing strings. The constructor compares the lengths, so number() and
 * date() can then cut their fields by position alone. Both report a bad character or value by an
 * exception from refuse(), which adds the line, column, field and record. The two atribuir()
 * overloads stand apart from the reader and share no state with it.
 */
#include "recordreader.h"

#include "cnaberror.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bank_slips::cnab {

namespace {

QString latin1(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QString notADigit(char c)
{
    return QStringLiteral("\"%1\" não é um dígito").arg(QChar(uchar(c)));
}

} // namespace

// Keeps a reference to the layout and a view of the line, so both must outlive the reader.
RecordReader::RecordReader(const RecordLayout &layout, QLatin1StringView line, int lineNumber)
    : m_layout(layout)
    , m_line(line)
    , m_lineNumber(lineNumber)
{
    if (line.size() != layout.length()) {
        // The first column missing or the first too many: with a layout of 400, a line of 398
        // gives 399 and a line of 402 gives 401.
        const int column = int(std::min<qsizetype>(line.size(), layout.length())) + 1;
        throw CnabError(QStringLiteral("Linha %1, coluna %2: o registro %3 deve ter %4 caracteres, "
                                       "mas a linha tem %5")
                            .arg(lineNumber)
                            .arg(column)
                            .arg(latin1(layout.name()))
                            .arg(layout.length())
                            .arg(line.size()),
                        lineNumber, column);
    }
}

void RecordReader::refuse(const FieldDef &f, int column, const QString &why) const
{
    // The three texts go in with one arg() call, so a percent sign inside one is not taken for the
    // marker of another.
    throw CnabError(QStringLiteral("Linha %1, coluna %2 (campo %3 do registro %4): %5")
                        .arg(m_lineNumber)
                        .arg(column)
                        .arg(latin1(f.name), latin1(m_layout.name()), why),
                    m_lineNumber, column, latin1(f.name));
}

void atribuir(QString &target, QLatin1StringView text)
{
    // A shared or too small target takes the plain assignment below, which leaves other holders of
    // the old buffer unchanged.
    if (target.isDetached() && target.capacity() >= text.size()) {
        if (target.size() != text.size())
            target.resize(text.size());
        const uchar *in = reinterpret_cast<const uchar *>(text.data());
        char16_t *out = reinterpret_cast<char16_t *>(target.data());
        qsizetype i = 0;
#if defined(__SSE2__)
        // Sixteen bytes a step, each widened to its character.
        for (; i + 16 <= text.size(); i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
            // Interleaving with zero bytes gives little-endian UTF-16, and Latin-1 codes equal the
            // Unicode ones: 0xE7 becomes U+00E7.
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
        }
#endif
        for (; i < text.size(); ++i)
            out[i] = in[i];
    } else {
        target = QString(text);
    }
}

void atribuir(QString &target, QStringView text)
{
    if (target.isDetached() && target.capacity() >= text.size()) {
        if (target.size() != text.size())
            target.resize(text.size());
        std::copy(text.begin(), text.end(), target.data());
    } else {
        target = text.toString();
    }
}

qint64 RecordReader::number(int id) const
{
    const FieldDef &f = m_layout.field(id);
    const QLatin1StringView s = slice(f);
    const char *chars = s.data();
    int begin = 0;
    int end = int(s.size());
    // Only the ends move inwards, so a blank between digits is still refused. A field of blanks
    // ends with begin equal to end and gives 0.
    if (f.flags & LooseBlanks) {
        while (begin < end && chars[begin] == ' ')
            ++begin;
        while (end > begin && chars[end - 1] == ' ')
            --end;
    }
    qint64 value = 0;
    int i = begin;
    // Eight digits a step while they are all digits (the bytes read as one
    // little-endian word).
    for (; std::endian::native == std::endian::little && i + 8 <= end; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, chars + i, 8);
        constexpr std::uint64_t high = 0xf0f0f0f0f0f0f0f0u, three = 0x3030303030303030u;
        // Bytes 0x30 to 0x39 keep the high half 3 even after adding 6, while 0x3A becomes 0x40.
        // The break leaves i where it was, so the slower loops find the exact character.
        if ((v & high) != three || ((v + 0x0606060606060606u) & high) != three)
            break;
        // The first character is the lowest byte: pairs, then fours, then
        // the eight digits' value.
        v -= three;
        // For "12345678" this leaves 12, 34, 56 and 78 in the even bytes. The upper half of the
        // sum below is then 12*1000000 + 56*100 + 34*10000 + 78.
        v = v * 10 + (v >> 8);
        v = (((v & 0x000000ff000000ffu) * (100 + (1000000ull << 32)))
             + (((v >> 16) & 0x000000ff000000ffu) * (1 + (10000ull << 32))))
            >> 32;
        value = value * 100000000 + qint64(v & 0xffffffffu);
    }
    // Then two digits a step; a non-digit is reported at its own column.
    for (; i + 1 < end; i += 2) {
        const unsigned high = unsigned(uchar(chars[i])) - '0';
        const unsigned low = unsigned(uchar(chars[i + 1])) - '0';
        if (high > 9 || low > 9)
            break;
        value = value * 100 + high * 10 + low;
    }
    for (; i < end; ++i) {
        const unsigned d = unsigned(uchar(chars[i])) - '0';
        if (d > 9)
            refuse(f, f.start + i, notADigit(chars[i]));
        value = value * 10 + d;
    }
    return value;
}

QDate RecordReader::date(int id) const
{
    const FieldDef &f = m_layout.field(id);
    const QLatin1StringView s = slice(f);
    const char *chars = s.data();
    bool allZeros = true;
    bool allBlanks = true;
    for (qsizetype i = 0; i < s.size(); ++i) {
        allZeros = allZeros && chars[i] == '0';
        allBlanks = allBlanks && chars[i] == ' ';
    }
    if (allZeros || allBlanks)
        return {};
    int digits[8] = {};
    for (int i = 0; i < int(s.size()); ++i) {
        const unsigned d = unsigned(uchar(chars[i])) - '0';
        if (d > 9)
            refuse(f, f.start + i, notADigit(chars[i]));
        digits[i] = int(d);
    }
    const int day = digits[0] * 10 + digits[1];
    const int month = digits[2] * 10 + digits[3];
    int year = digits[4] * 10 + digits[5];
    // The two-digit split matches the years 1970 to 2069 that RecordWriter::setDate() accepts for
    // Date6; changing one side alone would read dates back in another century.
    if (f.kind == FieldKind::Date8)
        year = year * 100 + digits[6] * 10 + digits[7];
    else
        year += year > 69 ? 1900 : 2000;
    const QDate date(year, month, day);
    // Digits alone do not make a date: 310224 gets this far as 31 February 2024. The column is the
    // field's first, as no single character is to blame.
    if (!date.isValid())
        refuse(f, f.start, QStringLiteral("\"%1\" não é uma data válida").arg(QString(s)));
    return date;
}

} // namespace bank_slips::cnab
