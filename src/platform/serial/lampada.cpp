/*
 * Draws a small round lamp whose colour follows an on/off state, and reports only real changes of
 * that state.
 */
#include "lampada.h"

#include <QPainter>

namespace platform::serial {

Lampada::Lampada(QWidget *parent) : QWidget(parent)
{
    setFixedSize(14, 14);
}

void Lampada::setLigada(bool ligada)
{
    if (ligada == m_ligada)
        return;
    // Stored before the signal, so a slot that calls ligada() sees the new state.
    m_ligada = ligada;
    update();
    emit mudou(ligada);
}

void Lampada::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(m_ligada ? QColor(40, 200, 60) : QColor(90, 40, 40));
    p.drawEllipse(rect().adjusted(1, 1, -2, -2));
}

} // namespace platform::serial
