#pragma once

// A connection lamp: a small round light, green when on.

#include <QWidget>

namespace platform::serial {

class Lampada : public QWidget {
    Q_OBJECT
public:
    explicit Lampada(QWidget *parent = nullptr);
    bool ligada() const { return m_ligada; }
    void setLigada(bool ligada);
    QSize sizeHint() const override { return {14, 14}; }

signals:
    void mudou(bool ligada);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_ligada = false;
};

} // namespace platform::serial
