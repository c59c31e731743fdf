#pragma once

#include <QChar>
#include <QString>

namespace framework {

// Text, caret and selection of a numeric edit.
struct NumEditState {
    QString text;
    int selStart = 0;   // caret position when nothing is selected
    int selLength = 0;

    bool operator==(const NumEditState &) const = default;
};

struct NumEditKeyResult {
    NumEditState state;
    bool beep = false;        // the key was refused
    bool passToEdit = false;  // a clipboard key the edit itself carries out
};

// The typing rules of the numeric edit, without a widget: which characters
// go in, the sign toggle, the decimal separator and keeping the number of
// decimals. Keys are characters as typed; Ctrl+C, Backspace, Ctrl+V and
// Ctrl+X come as the control characters 3, 8, 22 and 24.
class NumEditKeys {
public:
    static constexpr char16_t CtrlC = 3;
    static constexpr char16_t Backspace = 8;
    static constexpr char16_t CtrlV = 22;
    static constexpr char16_t CtrlX = 24;

    static NumEditKeyResult press(const NumEditState &state, QChar key, int decimals,
                                  QChar decimalSeparator);

    // The value of an edit text: its digits and its first decimal separator
    // (everything else dropped), negative when the text begins with "-".
    static double parse(const QString &text, QChar decimalSeparator);

    // value with `decimals` decimals, no thousands separators.
    static QString plain(double value, int decimals, QChar decimalSeparator);

    // value with `decimals` decimals and thousands separators.
    static QString grouped(double value, int decimals, QChar decimalSeparator,
                           QChar thousandsSeparator);
};

} // namespace framework
