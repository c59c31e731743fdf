#pragma once

#include <QList>
#include <QRectF>
#include <QString>

namespace bank_slips {

// The bars of an interleaved 2 of 5 symbol as vector rectangles, in the
// units the caller chose for a narrow and a wide element, with x = 0 at the
// left edge of the start pattern (no quiet zone). A pure value: painting it
// is left to bank_slips_image, so it prints sharp at any resolution.
struct BarImage
{
    QList<QRectF> barras; // the black bars, left to right
    qreal largura = 0;    // total width of all elements
    qreal altura = 0;
    bool erro = false;    // the code had a non-digit: draw the text "Erro" instead
};

// The 44 digits of a slip's bar code and what is derived from them.
class TbsCobCodBar
{
public:
    TbsCobCodBar() = default;
    explicit TbsCobCodBar(QString codigo) : Codigo(std::move(codigo)) {}

    QString Codigo;

    // The 47-digit typed line: "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE".
    // A code that is not 44 digits raises BankSlipError.
    QString LinhaDigitavel() const;
    // The bars of Codigo; narrow and wide are the element widths.
    BarImage Imagem(qreal narrow = 1, qreal wide = 3, qreal height = 50) const;
    // The element pattern ("0" narrow, "1" wide) with start and stop, or "Erro".
    QString PadraoBarras() const;
};

// The 44-digit bar code that a typed line stands for, after checking the
// line's length and the check digit of each of its first three groups.
// Separators (blanks, full stops) are ignored. Raises BankSlipError.
QString codigoBarraDaLinhaDigitavel(QStringView linha);

} // namespace bank_slips
