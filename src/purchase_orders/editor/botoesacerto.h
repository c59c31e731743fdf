#pragma once

// The weighing and settlement buttons of the order detail's lots page:
// carcass-weighing generation, reclassification, the settlement list, the
// settlement statement with its lot choice, and the hidden "Visualizar Tudo"
// item that shows the generation button after an authorised login.

#include "platform/textprint/textreport.h"

#include <QKeySequence>
#include <QObject>

#include <functional>

class QAction;
class QBoxLayout;
class QCheckBox;
class QToolButton;
class QWidget;

namespace purchase_orders {

class TF_OrdemCompraDetalhe;

class BotoesAcerto : public QObject {
    Q_OBJECT
public:
    // Adds the buttons to coluna (the lots page's tool column) and the
    // hidden item to the detail's pop-up menu.
    BotoesAcerto(TF_OrdemCompraDetalhe &detalhe, QBoxLayout *coluna, QWidget *pai);

    QToolButton *SpeedButton2 = nullptr; // "Gera Pesagem das Carcaças", hidden at start
    QToolButton *SpeedButton3 = nullptr; // "Imprime Romaneio de Abate", the lots page's (ligaRomaneio)
    QToolButton *SpeedButton4 = nullptr; // "Alterar Classificação"
    QToolButton *btnAcerto = nullptr;    // "Acerto"
    QToolButton *SpeedButton5 = nullptr; // "Imprimir Acerto"
    QCheckBox *cbxReciboUnico = nullptr; // "Imprimir recibo único"
    QAction *Visualizar1 = nullptr;      // "Visualizar Tudo"

    // The text-report component the text tickets print on, and the
    // carcass range the last one covered.
    platform::textprint::TextReport RDprint1;
    double primeira_cabeca = 0;
    double ultima_cabeca = 0;

    // The reclassification of the current lot's weighings (by default its
    // window, modally).
    std::function<void(TF_OrdemCompraDetalhe &, int idLote)> abreReclassificacao;

    // When the detail is shown: the short-cut of "Visualizar Tudo" from the
    // company's PARAMETROS.FUNCAO (key names joined by "+"; none when empty
    // or unreadable).
    void aoMostrar();
    static QKeySequence atalhoVisualizarTudo(const QString &funcao);
    // The settlement button by the order's prices and settlements (the lot
    // buttons follow the lots page's rules).
    void ativa();
    // The lots page's ticket button prints through SpeedButton3Click: the
    // configured layout, H, M and N as reports, the others as text.
    void ligaRomaneio(QToolButton *botao);

    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void btnAcertoClick();
    void SpeedButton5Click();
    void Visualizar1Click();

    // The lots the statement covers before the settled-together ones join:
    // with a single receipt every lot (fewer than two rows selected) or the
    // selected ones in grid order; otherwise the current lot.
    QList<int> lotesEscolhidos() const;

private:
    // Posts and applies a pending edit of the lots, as every button does first.
    void gravaLotePendente();
    int loteAtual() const;
    // The lot page as the database holds the lot after a weighing window.
    void mostraLoteGravado();

    TF_OrdemCompraDetalhe &m_detalhe;
};

} // namespace purchase_orders
