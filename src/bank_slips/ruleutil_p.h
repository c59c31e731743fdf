#pragma once

// Shorthands of the bank rules' implementation files.

#include "bankslipserror.h"
#include "bsCobranca.h"
#include "fieldbuffer.h"
#include "routines.h"

#include <QVarLengthArray>

namespace bank_slips {

inline const TbsContaBancaria &conta(const TbsTitulo &t) { return t.Cedente.ContaBancaria; }
inline char digitChar(int d) { return char('0' + d); }

// A field formatted on its own, for a routine that reads it whole.
inline FieldBuffer zField(QStringView text, int width)
{
    FieldBuffer b;
    b.z(text, width);
    return b;
}

// Two texts side by side, kept on the stack when short: for a field that a
// rule formats from a concatenation.
class JoinedText
{
public:
    JoinedText(QStringView a, QStringView b)
    {
        m_chars.append(a.utf16(), a.size());
        m_chars.append(b.utf16(), b.size());
    }
    QStringView view() const { return QStringView(m_chars.constData(), m_chars.size()); }

private:
    QVarLengthArray<char16_t, 48> m_chars;
};

// Texto from its first character that is a hyphen or a digit 1 to 9, as
// RemoverZerosEsquerda, without copying it.
inline QStringView semZerosEsquerda(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'-' || (text[i] >= u'1' && text[i] <= u'9'))
            return text.mid(i);
    return QStringView();
}

// The slip texts' field shorthands: Zn (right-aligned, zero-filled), Ln
// (left-aligned, blank-filled, cut to n) and Rn (right-aligned,
// blank-filled). A printed box never drops digits: a value longer than its
// box prints whole (the bar code, which has no room to spare, refuses it).
inline QString slipRightAligned(QStringView text, int width, QChar fill)
{
    const QString whole = FormatarCampo(text, qMax(width, int(text.size())), false, fill);
    qsizetype cut = 0;
    while (whole.size() - cut > width && whole[cut] == fill)
        ++cut;
    return whole.mid(cut);
}
inline QString Zs(QStringView text, int width) { return slipRightAligned(text, width, u'0'); }
inline QString Ls(QStringView text, int width) { return FormatarCampo(text, width, true, u' '); }
inline QString Rs(QStringView text, int width) { return slipRightAligned(text, width, u' '); }

// The width the slip gives the assignor code: 7, or the code's own length
// when it has 8 characters or more.
inline int larguraCedente(const TbsTitulo &t)
{
    return t.Cedente.CodigoCedente.size() < 8 ? 7 : int(t.Cedente.CodigoCedente.size());
}

} // namespace bank_slips
