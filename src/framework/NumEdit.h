#pragma once

#include <QLineEdit>

namespace framework {

// Single-line edit for a number with a fixed count of decimals. While it has
// the focus the user types plain digits (rules in NumEditKeys); without the
// focus it paints the value itself, aligned by Alignment and with thousands
// separators when ShowSeparator. With a range set (MinValue and MaxValue not
// both 0) it takes the focus back once when left out of range and emits
// outOfRange (or beeps when nothing listens).
class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(int Decimals READ Decimals WRITE setDecimals)
    Q_PROPERTY(double MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE setShowSeparator)
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE setAlignment)
public:
    explicit TNumEdit(QWidget *parent = nullptr);

    double Value() const;
    void setValue(double value);
    int Decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    double MinValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    double MaxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }
    bool ShowSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);
    Qt::Alignment Alignment() const { return alignment(); }

    // True when no range is set or MinValue <= Value <= MaxValue.
    bool inRange() const;

    // For an edit that holds a code: true when the value fits the
    // database's integer codes (a row of nines does not).
    bool fitsCode() const;
    // The message for a code that does not fit.
    static QString codeTooLargeMessage();

    // The text painted while the edit does not have the focus.
    QString paintedText() const;

    // The separators of every numeric edit (Brazilian by default).
    static QChar decimalSeparator();
    static QChar thousandsSeparator();
    static void setSeparators(QChar decimal, QChar thousands);

signals:
    void outOfRange();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void takeFocusBack();

    int m_decimals = 2;
    double m_minValue = 0;
    double m_maxValue = 0;
    bool m_showSeparator = true;
    bool m_selectOnClick = false;
    bool m_reclaimPending = false;
};

} // namespace framework
