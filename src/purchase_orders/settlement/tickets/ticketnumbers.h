#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QVarLengthArray>

#include <optional>

namespace purchase_orders::tickets {

/// The grouping and decimal characters of the workstation's regional
/// settings; the tickets take them as they are given (pt-BR by default).
struct NumberFormat {
    QChar group = QLatin1Char('.');
    QChar decimal = QLatin1Char(',');
};

/// Room for the text of one number: numbers of ordinary size are written
/// into the cells, larger ones into a string of their own.
class NumberText {
public:
    static constexpr int Cells = 64;

private:
    friend class NumberMask;
    char16_t m_cells[Cells];
    QString m_large;
};

/// A picture mask of the tickets, read once: "0" a digit always shown, "#" a
/// digit shown when significant, "," thousands grouping, "." the decimal
/// point ("0000", "000.00", "#,##0.00", "########0.00", "00000.0").
///
/// The value is rounded to the decimals the mask shows, half to even on its
/// shortest decimal text (20.125 in "00.00" is "20,12", 20.135 is "20,14"),
/// the rule every rounding of weights in the system follows. An integer part
/// wider than the mask is shown whole ("000.00" shows 1234.5 as "1234,50");
/// a value that rounds to zero has no minus sign.
class NumberMask {
public:
    explicit NumberMask(const char* mask);

    QString format(double value, const NumberFormat& numbers) const;
    /// The same text written into \a room, without allocating for numbers of
    /// ordinary size; valid until \a room is written again.
    QStringView format(double value, const NumberFormat& numbers, NumberText& room) const;

private:
    std::optional<long long> tieCount(double value) const;
    QStringView formatCount(long long units, const NumberFormat& numbers, NumberText& room) const;
    QStringView formatDecimalText(double value, const NumberFormat& numbers, NumberText& room) const;

    int m_minInteger = 0;
    int m_decimals = 0;
    bool m_grouping = false;
};

namespace masks {
extern const NumberMask Integer;        // "0"
extern const NumberMask Three;          // "000"
extern const NumberMask Four;           // "0000"
extern const NumberMask Five;           // "00000"
extern const NumberMask FourOne;        // "0000.0"
extern const NumberMask FiveOne;        // "00000.0"
extern const NumberMask ThreeOne;       // "000.0"
extern const NumberMask TwoTwo;         // "00.00"
extern const NumberMask ThreeTwo;       // "000.00"
extern const NumberMask FourTwo;        // "0000.00"
extern const NumberMask Grouped;        // "#,##0.00"
extern const NumberMask Plain;          // "########0.00"
}  // namespace masks

/// "DD/MM/YYYY"; an invalid date gives an empty text.
QString formatDate(const QDate& date);

/// A time of day given as text ("7:05", "07:05", "07:05:00") as "HH:MM".
/// Throws std::invalid_argument when the text is not a time.
QString formatTime(const QString& text);

}  // namespace purchase_orders::tickets
