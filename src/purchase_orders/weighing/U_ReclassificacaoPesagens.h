#pragma once

#include "framework/tf_single_form5.h"

#include <QVariant>

#include <memory>

class QLabel;
class QToolButton;

namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}

namespace purchase_orders::weighing {

class ListaDelegate;

// "Reclassificação Pesagens": the carcass weighings of a lot, whose species,
// typification and quality of each band the user corrects; confirming
// writes them, re-classifies each weighing by its total and closes the lot's
// weighing. "Encerrar Lote" closes it without corrections, after the
// dead-animal confirmation when the company keeps dead animals apart.
class TF_ReclassificacaoPesagens : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ReclassificacaoPesagens(const QVariant &idLote, QWidget *parent = nullptr);
    ~TF_ReclassificacaoPesagens() override;

    platform::db::Query &Q_Pesagens() const { return *m_pesagens; }
    ListaDelegate &listas() const { return *m_listas; }
    bool bandaBVisivel() const { return m_bandaB; }

    void B_ConfirmaClick();
    void btnEncerrarLoteClick();

    platform::ui::QueryGrid *CXG_PesagensDBTV = nullptr;
    QToolButton *B_Confirma = nullptr;
    QToolButton *btnEncerrarLote = nullptr;
    QLabel *pnlmensagem = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void abrePesagens();
    void Q_PesagensAfterOpen();

    QVariant m_idLote;
    bool m_bandaB = false;
    std::unique_ptr<platform::db::Query> m_pesagens, m_especie, m_tipificacao, m_qualidade, m_classificacao;
    ListaDelegate *m_listas = nullptr;
};

// Opens the reclassification of a lot (modal) and releases it.
void abreReclassificacao(const QVariant &idLote, QWidget *parent);

} // namespace purchase_orders::weighing
