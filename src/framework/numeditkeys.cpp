/*
 * Works out what one key does to the text, caret and selection of a numeric edit, and converts
 * between such texts and numbers. press copies the state it is given, changes the copy through the
 * small helpers and returns it with a flag for a refused key or one left to the edit. parse tells
 * press the sign of the current text, and grouped builds on plain.
 */
#include "framework/numeditkeys.h"

#include <cmath>

namespace framework {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

void removeSelection(NumEditState &s)
{
    if (s.selLength > 0) {
        s.text.remove(s.selStart, s.selLength);
        s.selLength = 0;
    }
}

void type(NumEditState &s, QChar c)
{
    removeSelection(s);
    s.text.insert(s.selStart, c);
    ++s.selStart;
}

void backspace(NumEditState &s)
{
    if (s.selLength > 0) {
        removeSelection(s);
    } else if (s.selStart > 0) {
        s.text.remove(s.selStart - 1, 1);
        --s.selStart;
    }
}

} // namespace

NumEditKeyResult NumEditKeys::press(const NumEditState &state, QChar key, int decimals,
                                    QChar sep)
{
    NumEditKeyResult r{state};
    NumEditState &s = r.state;
    // Also true for an empty text, where both sides are 0, so a minus can start a new number.
    const bool allSelected = s.selLength == s.text.size();
    const double value = parse(s.text, sep);

    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = sep;

    const bool known = key == QChar(CtrlC) || key == QChar(Backspace) || key == QChar(CtrlV)
        || key == QChar(CtrlX) || key == sep || key == QLatin1Char('-') || isDigit(key);
    // Refuses input before the sign: with "-12" and the caret at 0, a 5 would give "5-12". Another
    // minus is let through because it removes the sign.
    const bool inFrontOfMinus = value < 0 && s.selStart == 0 && s.selLength == 0
        && key != QLatin1Char('-');
    if (!known || inFrontOfMinus || (key == sep && decimals == 0)) {
        r.beep = true;
        return r;
    }

    if (key == QLatin1Char('-')) {
        if (allSelected) {
            type(s, key);
        } else if (value > 0) {
            // The caret moves with the text, so it stays between the same two digits. A text worth
            // zero matches neither branch and is left as it is.
            s.text.prepend(QLatin1Char('-'));
            ++s.selStart;
        } else if (value < 0) {
            s.text.remove(0, 1);
            s.selStart = std::max(0, s.selStart - 1);
        }
        return r;
    }

    if (key == sep) {
        const int at = s.text.indexOf(sep);
        // A number keeps a single separator, so typing it again only moves the caret behind the
        // existing one.
        if (at >= 0 && !allSelected) {
            s.selStart = at + 1;
            s.selLength = 0;
            return r;
        }
        removeSelection(s);
        // What follows the caret becomes the decimals, so the excess is cut first: "123456" with
        // the caret at 2 and two decimals becomes "1234", then "12,34".
        if (s.text.size() - s.selStart > decimals)
            s.text.truncate(s.selStart + decimals);
        type(s, key);
        return r;
    }

    // Full decimals: typing overwrites them from the caret on, and nothing
    // more goes in at the end.
    const int at = s.text.indexOf(sep);
    // With two decimals, "12,34" and the caret right after the separator, a typed 9 first shortens
    // the text to "12,3" and then gives "12,93".
    if (s.selLength == 0 && at >= 0 && s.selStart > at && s.text.size() - at - 1 >= decimals) {
        if (s.selStart < s.text.size()) {
            // Only a typed digit makes room; Backspace and the clipboard keys
            // must not eat the last decimal.
            if (isDigit(key))
                s.text.chop(1);
        } else if (key != QChar(Backspace)) {
            r.beep = true;
            return r;
        }
    }

    if (key == QChar(Backspace))
        backspace(s);
    else if (isDigit(key))
        type(s, key);
    else
        r.passToEdit = true;
    return r;
}

double NumEditKeys::parse(const QString &text, QChar sep)
{
    // The leading zero makes ",5" read as 0.5 and an empty text or a lone "-" as 0.
    QString digits = QStringLiteral("0");
    bool separatorSeen = false;
    for (QChar c : text) {
        if (isDigit(c)) {
            digits += c;
        } else if (c == sep && !separatorSeen) {
            digits += QLatin1Char('.');
            separatorSeen = true;
        }
    }
    const double value = digits.toDouble();
    if (digits != QLatin1String("0") && text.startsWith(QLatin1Char('-')))
        return -value;
    return value;
}

QString NumEditKeys::plain(double value, int decimals, QChar sep)
{
    QString text = QString::number(value, 'f', std::max(0, decimals));
    // A small negative can round to zero: -0.001 with two decimals prints as "-0.00", and the sign
    // is dropped. This runs before the separator is replaced, hence the point passed to parse.
    if (text.startsWith(QLatin1Char('-')) && NumEditKeys::parse(text, QLatin1Char('.')) == 0.0)
        text.remove(0, 1); // no "-0,00"
    text.replace(QLatin1Char('.'), sep);
    return text;
}

QString NumEditKeys::grouped(double value, int decimals, QChar sep, QChar thousands)
{
    QString text = plain(value, decimals, sep);
    const bool negative = text.startsWith(QLatin1Char('-'));
    const int begin = negative ? 1 : 0;
    int end = text.indexOf(sep);
    if (end < 0)
        end = text.size();
    // Works leftwards from the separator, so an insertion never shifts a position still to come:
    // "1234567,89" gets its marks at 4 and then 1. Stopping at begin keeps "-123" from becoming
    // "-.123".
    for (int pos = end - 3; pos > begin; pos -= 3)
        text.insert(pos, thousands);
    return text;
}

} // namespace framework
