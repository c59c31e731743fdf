#pragma once

// Shorthands of the bank rules' implementation files.

#include "bankslipserror.h"
#include "bsCobranca.h"
#include "fieldbuffer.h"
#include "routines.h"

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
