#pragma once

#include <QObject>
#include <QVariant>

class QLineEdit;
class QToolButton;
class QWidget;

namespace platform::db {
class Query;
}

namespace purchase_orders {

// The order editor's page "Propriedade Recebimento": the owner and the
// rural property the cattle are received from when they are not those of
// the purchase, with the owner's checks (active producer, owner
// relationship) and the property's (belongs to the owner, not blocked), and
// the receiving property's monitoring number and request button.
class PropriedadeRecebimento : public QObject {
    Q_OBJECT
public:
    struct Editor {
        platform::db::Query *ordem = nullptr;         // the order row
        platform::db::Query *tipoEntidade = nullptr;  // Q_Tipo_Entidade ("Proprietario")
        QWidget *janela = nullptr;
    };

    explicit PropriedadeRecebimento(Editor editor, QObject *parent = nullptr);

    QWidget *montaPagina(QWidget *pai);

    void btnPecuaristaRecebClick();
    void edtPecuaristaRecebExit();
    void btnPropriedadeRecebClick();
    void edtPropriedadeRecebExit();

    QLineEdit *edtPecuaristaReceb = nullptr;
    QToolButton *btnPecuaristaReceb = nullptr;
    QLineEdit *txtPecuaristaReceb = nullptr;
    QLineEdit *edtPropriedadeReceb = nullptr;
    QToolButton *btnPropriedadeReceb = nullptr;
    QLineEdit *txtPropriedadeSec = nullptr;
    QLineEdit *edtMonitTacReceb = nullptr;
    QToolButton *btnSolicitacaoReceb = nullptr;

private:
    QVariant valor(const char *campo) const;
    void define(const char *campo, const QVariant &valor);
    QToolButton *botaoPesquisa(const char *nome, const char *dica, QLineEdit *codigo, void (PropriedadeRecebimento::*acao)(),
                               QWidget *pai);

    Editor m_editor;
};

} // namespace purchase_orders
