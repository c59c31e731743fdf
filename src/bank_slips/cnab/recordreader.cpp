#include "recordreader.h"

#include "cnaberror.h"

namespace bank_slips::cnab {

namespace {

QString latin1(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

} // namespace

RecordReader::RecordReader(const RecordLayout &layout, QStringView line, int lineNumber)
    : m_layout(layout)
    , m_line(line)
    , m_lineNumber(lineNumber)
{
    if (line.size() != layout.length()) {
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
    throw CnabError(QStringLiteral("Linha %1, coluna %2 (campo %3 do registro %4): %5")
                        .arg(m_lineNumber)
                        .arg(column)
                        .arg(latin1(f.name), latin1(m_layout.name()), why),
                    m_lineNumber, column, latin1(f.name));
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

QString RecordReader::text(int id) const
{
    return slice(m_layout.field(id)).toString();
}

QString RecordReader::trimmedText(int id) const
{
    return slice(m_layout.field(id)).trimmed().toString();
}

qint64 RecordReader::number(int id) const
{
    const FieldDef &f = m_layout.field(id);
    const QStringView s = slice(f);
    int begin = 0;
    int end = int(s.size());
    if (f.flags & LooseBlanks) {
        while (begin < end && s.at(begin) == u' ')
            ++begin;
        while (end > begin && s.at(end - 1) == u' ')
            --end;
    }
    const char16_t *chars = s.utf16();
    qint64 value = 0;
    int i = begin;
    // Two digits a step; a non-digit is reported at its own column.
    for (; i + 1 < end; i += 2) {
        const unsigned high = unsigned(chars[i]) - u'0';
        const unsigned low = unsigned(chars[i + 1]) - u'0';
        if (high > 9 || low > 9)
            break;
        value = value * 100 + high * 10 + low;
    }
    for (; i < end; ++i) {
        const unsigned d = unsigned(chars[i]) - u'0';
        if (d > 9)
            refuse(f, f.start + i, QStringLiteral("\"%1\" não é um dígito").arg(s.at(i)));
        value = value * 10 + d;
    }
    return value;
}

QDate RecordReader::date(int id) const
{
    const FieldDef &f = m_layout.field(id);
    const QStringView s = slice(f);
    bool allZeros = true;
    bool allBlanks = true;
    for (QChar c : s) {
        allZeros = allZeros && c == u'0';
        allBlanks = allBlanks && c == u' ';
    }
    if (allZeros || allBlanks)
        return {};
    int digits[8] = {};
    for (int i = 0; i < int(s.size()); ++i) {
        const QChar c = s.at(i);
        if (c < u'0' || c > u'9')
            refuse(f, f.start + i, QStringLiteral("\"%1\" não é um dígito").arg(c));
        digits[i] = c.unicode() - u'0';
    }
    const int day = digits[0] * 10 + digits[1];
    const int month = digits[2] * 10 + digits[3];
    int year = digits[4] * 10 + digits[5];
    if (f.kind == FieldKind::Date8)
        year = year * 100 + digits[6] * 10 + digits[7];
    else
        year += year > 69 ? 1900 : 2000;
    const QDate date(year, month, day);
    if (!date.isValid())
        refuse(f, f.start, QStringLiteral("\"%1\" não é uma data válida").arg(s.toString()));
    return date;
}

} // namespace bank_slips::cnab
