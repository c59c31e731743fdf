/*
 * Turns values into fixed-width upper-case fields and computes due-date factors, check digits and
 * masked texts. formatField does the work for the fields: the QString wrappers give it a buffer
 * and convert the result, and formatFieldTail formats wide and keeps the end. The Modulo functions
 * first check that the text holds only digits, then pass a view of them to the arithmetic. No
 * state is kept between calls. A number too wide for its field, a due date out of range or a
 * non-digit in check-digit input raises an exception.
 */
#include "routines.h"

#include "bankslipserror.h"
#include "fieldbuffer.h"
#include "fieldformat_p.h"

#include <QVarLengthArray>

#include <algorithm>

namespace bank_slips {

namespace {

// The question mark is not in the list, so it ends up as a blank in the field.
bool isAllowedPunctuation(char32_t c)
{
    switch (c) {
    case '`': case '~': case '\'': case '"': case '!': case '@': case '#': case '$':
    case '%': case '^': case '&': case '*': case '(': case ')': case '_': case '-':
    case '+': case '=': case '|': case '/': case '\\': case '{': case '}': case '[':
    case ']': case ':': case ';': case ',': case '.': case '<': case '>':
        return true;
    default:
        return false;
    }
}

// One upper-cased character as the field may hold it.
char mapUpper(char32_t u)
{
    if (u == ' ' || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')
        || isAllowedPunctuation(u))
        return char(u);
    // These are the Latin-1 codes of accented capitals. Lower-case ones arrive already raised: "ã"
    // (227) comes in as 195 and gives 'A'. Codes between the ranges, such as 197 or 216, fall
    // through to the blank.
    if (u >= 192 && u <= 196)
        return 'A';
    if (u == 199)
        return 'C';
    if (u >= 200 && u <= 203)
        return 'E';
    if (u >= 204 && u <= 207)
        return 'I';
    if (u == 209)
        return 'N';
    if (u >= 210 && u <= 214)
        return 'O';
    if (u >= 217 && u <= 220)
        return 'U';
    return ' ';
}

char32_t upperOne(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - 32 : c;
    // Simple (one-to-one) case mapping: a character never becomes two.
    return QChar::toUpper(c);
}

} // namespace

// Writes exactly width characters to out, without a terminator, and returns width; the caller
// provides the room. A width of zero or less writes nothing. When a right-aligned value is
// refused, the exception leaves before out has been touched.
int formatField(QStringView text, int width, bool alignLeft, char16_t fill, char *out)
{
    if (width <= 0)
        return 0;
    char fillChar = ' ';
    // The fill is written directly, without the character mapping, so a lower-case letter has to
    // be raised here.
    if ((fill >= u'0' && fill <= u'9') || (fill >= u'A' && fill <= u'Z'))
        fillChar = char(fill);
    else if (fill >= u'a' && fill <= u'z')
        fillChar = char(fill - 32);

    // Trim every character up to U+0020 at both ends (upper-casing never
    // changes these, so trimming first is the same as trimming after).
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;

    // Most fields are plain digits, which map to themselves: they are
    // copied in place while checked, and the general path below redoes a
    // field that turns out to hold anything else.
    const char16_t *chars = text.utf16();
    if (!alignLeft) {
        qsizetype first = begin, n = end - begin;
        // Zeros go only while the text is too wide: "00123" in 4 positions becomes "0123", not
        // "123".
        while (n > width && chars[first] == u'0') {
            ++first;
            --n;
        }
        // A text still too wide is left to the general path, which counts mapped characters and
        // refuses the value if they do not fit.
        if (n <= width) {
            char *to = out + (width - n);
            unsigned notDigit = 0;
            for (qsizetype i = 0; i < n; ++i) {
                // A character below '0' wraps round to a huge unsigned value, so the single
                // comparison with 9 catches both sides. The loop does not stop at a non-digit; the
                // general path then overwrites what was written.
                const unsigned d = unsigned(chars[first + i]) - u'0';
                notDigit |= d > 9u ? 1u : 0u;
                to[i] = char('0' + d);
            }
            if (!notDigit) {
                std::fill(out, to, fillChar);
                return width;
            }
        }
    } else {
        const qsizetype take = qMin<qsizetype>(end - begin, width);
        unsigned notDigit = 0;
        // The whole text is checked, even beyond the cut, before anything is written. A non-digit
        // in the part cut off costs only the slower path, not a different result.
        for (qsizetype i = begin; i < end; ++i)
            notDigit |= unsigned(chars[i]) - u'0' > 9u ? 1u : 0u;
        if (!notDigit) {
            for (qsizetype i = 0; i < take; ++i)
                out[i] = char(chars[begin + i]);
            std::fill(out + take, out + width, fillChar);
            return width;
        }
    }

    QVarLengthArray<char, 128> mapped;
    for (qsizetype i = begin; i < end; ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair is one character and must take one position, so it is joined first and
        // yields one blank instead of two. A lone surrogate also becomes a blank.
        if (QChar::isHighSurrogate(c) && i + 1 < end && QChar::isLowSurrogate(text[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
            ++i;
        }
        mapped.append(mapUpper(upperOne(c)));
    }

    qsizetype n = mapped.size();
    if (alignLeft) {
        const qsizetype take = qMin<qsizetype>(n, width);
        std::copy(mapped.cbegin(), mapped.cbegin() + take, out);
        std::fill(out + take, out + width, fillChar);
        return width;
    }
    // A right-aligned field is numeric: zeros in front of the value may go,
    // a significant character may not.
    const char *first = mapped.cbegin();
    // The first pointer stays inside the buffer, since width is at least 1 and the loop runs only
    // while more characters than that remain.
    while (n > width && *first == '0') {
        ++first;
        --n;
    }
    if (n > width)
        throw BankSlipError(QStringLiteral("O valor \"%1\" não cabe em um campo numérico de %2 posições")
                                .arg(text.mid(begin, end - begin))
                                .arg(width));
    std::fill(out, out + (width - n), fillChar);
    std::copy(first, first + n, out + (width - n));
    return width;
}

// Formats the value at its widest place and copies the end. With width 3 and widest 4, "1234"
// gives "234" and "7" gives "007", while "12345" is refused by formatField instead of being cut
// silently.
int formatFieldTail(QStringView text, int width, int widest, char *out)
{
    if (width <= 0)
        return 0;
    // Guards the offset below: with widest smaller than width, the copy would start before the
    // buffer.
    widest = qMax(widest, width);
    QVarLengthArray<char, 64> whole(widest);
    formatField(text, widest, false, u'0', whole.data());
    std::copy(whole.cbegin() + (widest - width), whole.cend(), out);
    return width;
}

QString FormatarCampoParcial(QStringView Texto, int Tamanho, int Largura)
{
    if (Tamanho <= 0)
        return QString();
    QVarLengthArray<char, 64> buffer(Tamanho);
    formatFieldTail(Texto, Tamanho, Largura, buffer.data());
    return QString::fromLatin1(buffer.constData(), Tamanho);
}

QString FormatarCampo(QStringView Texto, int Tamanho, bool AlinharEsquerda, QChar Preenchimento)
{
    if (Tamanho <= 0)
        return QString();
    // Up to 256 characters stay on the stack; a longer field moves to the heap. The mapped
    // characters are all ASCII, so the Latin-1 conversion keeps them one to one.
    QVarLengthArray<char, 256> buffer(Tamanho);
    formatField(Texto, Tamanho, AlinharEsquerda, Preenchimento.unicode(), buffer.data());
    return QString::fromLatin1(buffer.constData(), Tamanho);
}

namespace {

[[noreturn, gnu::noinline]] void recusarVencimento(const QDate &Data)
{
    // The invalid date is tested first because it has no day that the second message could print.
    if (!Data.isValid())
        throw BankSlipError(QStringLiteral("A data de vencimento do título não foi informada"));
    throw BankSlipError(QStringLiteral("A data de vencimento %1 é anterior a 07/10/1997, "
                                       "início do fator de vencimento")
                            .arg(Data.toString(QStringLiteral("dd/MM/yyyy"))));
}

} // namespace

int fatorVencimentoNumero(const QDate &Data)
{
    // 07/10/1997 as a Julian day: both dates are valid, so the difference
    // of their days is what QDate::daysTo gives.
    constexpr qint64 base = 2450729;
    if (!Data.isValid())
        recusarVencimento(Data);
    const qint64 days = Data.toJulianDay() - base;
    if (days < 0)
        recusarVencimento(Data);
    // From 22/02/2025 the factor starts again at 1000, every 9000 days.
    // Both are worked out and one taken by a mask, with no branch to
    // mispredict when due dates on both sides of that day come mixed.
    const qint64 again = 1000 + (days + 8000) % 9000;
    // The mask is all ones after day 9999 and zero up to it, so the sum below yields either again
    // or days unchanged.
    const qint64 later = -qint64(days > 9999);
    return int(days + (later & (again - days)));
}

QString FatorVencimento(const QDate &Data)
{
    return QString::number(fatorVencimentoNumero(Data));
}

namespace {

// The text as ASCII digits, or ConversionError naming the whole text.
QVarLengthArray<char, 64> digitsOf(QStringView text)
{
    // An empty text passes and gives an empty list; only a character outside 0 to 9 is refused.
    QVarLengthArray<char, 64> out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            throwNotAnInteger(text);
        out.append(char(c.unicode()));
    }
    return out;
}

// The view does not own the digits, so the array must outlive it.
std::string_view view(const QVarLengthArray<char, 64> &d)
{
    return std::string_view(d.constData(), size_t(d.size()));
}

} // namespace

QString Modulo10(QStringView Numero)
{
    // The temporary array lives until the end of this full expression, which is long enough for
    // the view.
    return QString::number(modulo10(view(digitsOf(Numero))));
}

QString Modulo11(QStringView Numero, int Base, bool Resto)
{
    const auto d = digitsOf(Numero);
    return QString::number(Resto ? modulo11Remainder(view(d), Base) : modulo11Digit(view(d), Base));
}

QString Modulo11Base9(QStringView Numero)
{
    return Modulo11(Numero, 9, false);
}

QString Modulo11Alternativo(QStringView Numero, int Base, bool Resto)
{
    // Only the digit differs from Modulo11; the remainder comes from the same routine.
    const auto d = digitsOf(Numero);
    return QString::number(Resto ? modulo11Remainder(view(d), Base)
                                 : modulo11AlternativoDigit(view(d), Base));
}

QString Modulo10Pesos1973(QStringView Numero)
{
    return QString::number(modulo10Pesos1973(view(digitsOf(Numero))));
}

QString AplicarMascara(QStringView Mascara, QStringView Texto)
{
    // Split "format;save-literals;blank".
    QStringView format = Mascara;
    QChar blank = u' ';
    {
        // The last two parts, when present, follow unquoted semicolons.
        QList<qsizetype> semis;
        for (qsizetype i = 0; i < Mascara.size(); ++i) {
            // A backslash protects the next character, so a quoted semicolon does not split the
            // mask.
            if (Mascara[i] == u'\\') {
                ++i;
                continue;
            }
            if (Mascara[i] == u';')
                semis.append(i);
        }
        if (!semis.isEmpty()) {
            format = Mascara.left(semis.first());
            // The blank is the single character after the second semicolon; without one it stays a
            // space.
            if (semis.size() >= 2 && semis[1] + 1 < Mascara.size())
                blank = Mascara[semis[1] + 1];
        }
    }
    bool rightAligned = false;
    if (format.startsWith(u'!')) {
        rightAligned = true;
        format = format.mid(1);
    }
    struct Slot { bool literal; QChar ch; };
    QList<Slot> maskSlots;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // The quoted character becomes a literal even if it would otherwise be a slot, so "\0"
        // prints a zero.
        if (c == u'\\' && i + 1 < format.size()) {
            maskSlots.append({true, format[++i]});
            continue;
        }
        switch (c.unicode()) {
        case u'0': case u'#': case u'9': case u'L': case u'l': case u'A': case u'a': case u'C': case u'c':
            maskSlots.append({false, c});
            break;
        case u'<': case u'>': case u'_':
            break; // case and blank-handling markers carry no character
        default:
            maskSlots.append({true, c});
        }
    }
    qsizetype dataSlots = 0;
    for (const Slot &s : maskSlots)
        dataSlots += s.literal ? 0 : 1;
    QString input = Texto.toString();
    qsizetype skip = 0; // unfilled leading maskSlots when right-aligned
    if (rightAligned) {
        // The rightmost characters are the ones kept when the input is longer than the slots.
        // Filling from the left instead ignores the excess at the end.
        if (input.size() > dataSlots)
            input = input.right(dataSlots);
        // Eleven digits in a mask of 14 slots give skip = 3: the first group of three and the dot
        // after it disappear.
        skip = dataSlots - input.size();
    }
    QString result;
    qsizetype dataIndex = 0, inputIndex = 0;
    bool started = !rightAligned;
    for (const Slot &s : maskSlots) {
        if (s.literal) {
            // Literals wait until a slot has been filled, which drops the separators of the
            // skipped groups. Without right alignment, started is true from the beginning and
            // every literal prints.
            if (started)
                result += s.ch;
            continue;
        }
        const qsizetype slot = dataIndex++;
        if (rightAligned && slot < skip)
            continue;
        started = true;
        // Slots left over after the input ends take the blank character, so the masked text keeps
        // its full length.
        result += inputIndex < input.size() ? input[inputIndex++] : blank;
    }
    return result;
}

QString RemoverZerosEsquerda(QStringView Texto)
{
    // Whatever stands before that character goes, not only zeros: "000-5" gives "-5". A text of
    // zeros alone gives a null string, not "0".
    for (qsizetype i = 0; i < Texto.size(); ++i) {
        const QChar c = Texto[i];
        if (c == u'-' || (c >= u'1' && c <= u'9'))
            return Texto.mid(i).toString();
    }
    return QString();
}

} // namespace bank_slips
