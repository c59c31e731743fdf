#pragma once

// The reusable kind sheets of the bank tabs. Each is built from its bank's
// profile and bound to the modality row; the slip, bill and PIX sheets carry
// their own code and key rules, the account and slip sheets the lookups of
// the supplier's bank and of the bar-code type.

#include "perfisbanco.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QDateEdit;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;

namespace platform::db {
class Query;
}
namespace payables {
class DBRadioGroup;
}

namespace modalidade {

// What the sheets need of the editor.
struct ContextoFolha {
    platform::db::Query *linha = nullptr;   // the modality row being edited
    platform::db::Query *titulo = nullptr;  // the open title the row belongs to
    std::function<QDate()> emissaoTitulo;  // the title's issue date
    int *novoCodBanco = nullptr;           // the supplier bank whose default bar-code type was applied last
    std::function<void()> cadastroBancos;  // opens the bank registry
    std::function<void()> mostraFormaLancamento; // runs the kind chooser again
};

// Builds the sheet of one kind for a bank.
QWidget *criaFolha(const PerfilBanco &banco, const PerfilFolha &folha, const ContextoFolha &contexto,
                   QWidget *parent);

// The supplier-bank edit of a sheet with its search button and the bank's
// name: F3 searches, leaving it shows the name the profile's way.
class CampoBanco : public QObject {
    Q_OBJECT
public:
    CampoBanco(QLineEdit *edit, QToolButton *pesquisa, SaidaBanco saida, int bancoPagador,
               const ContextoFolha &contexto);
    void saida();
    void pesquisa();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    QToolButton *m_pesquisa;
    SaidaBanco m_saida;
    int m_bancoPagador;
    ContextoFolha m_contexto;
};

// A bank slip entered in an unbound edit and split into the row by the
// bank's layout; the layout's fields are shown in a grid whose values can
// be corrected and are written back into the row.
class FolhaBoleto : public QWidget {
    Q_OBJECT
public:
    FolhaBoleto(const PerfilBanco &banco, const ContextoFolha &contexto, QWidget *parent);

    QLineEdit *banco = nullptr;       // supplier bank
    QLabel *nomeBanco = nullptr;
    QLineEdit *tipo = nullptr;        // bar-code type
    QLabel *descricaoTipo = nullptr;
    QLineEdit *codigoBarra = nullptr;
    QLabel *rotuloCodigo = nullptr;
    payables::DBRadioGroup *leiaute = nullptr; // 0 bar code, 1 typed line
    QTableWidget *Grid = nullptr;

    // Leaving the code edit: the bank first where the profile says so, then
    // the code checked and split as Enter does.
    void codigoBarraExit();
    // Checks the code and splits it into the row; refusals show their
    // message and throw Abort, leaving the row as it was.
    void SetarCodBarraBoleto();
    // Rebuilds the field grid from the layout and the row's values.
    void MostraCamposBoleto();
    // Writes the grid's current line (or all) into the row.
    void SetaValorCampoBoleto(bool todosCampos);
    void fechaGrade();
    // The bank edit left: its name, then the bank's default bar-code type
    // when the bank changed.
    void bancoExit();
    // The type edit left: its description and the grid.
    void tipoExit();
    void tipoPesquisa();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int tipoCodBar() const;
    // Writes one line of the grid into the row (while the row is edited).
    void escreveCampoDaGrade(int linha);
    const PerfilBanco &m_perfil;
    ContextoFolha m_contexto;
    bool m_preenchendo = false;
    int m_tipoMostrado = -1; // the bar-code type whose fields the grid shows
};

// Bills and taxes with a collection bar code: the bar code or the four
// blocks of the typed line.
class FolhaContaCodigoBarras : public QWidget {
    Q_OBJECT
public:
    FolhaContaCodigoBarras(const PerfilBanco &banco, const ContextoFolha &contexto, QWidget *parent);

    QLineEdit *codigoBarra = nullptr;
    QLineEdit *bloco[4] = {};
    QDateEdit *vencimento = nullptr;
    QLineEdit *valor = nullptr;
    payables::DBRadioGroup *leiaute = nullptr;

    void codigoBarraExit();
    void blocoExit(int indice);
    // "B" bar code editable, anything else the blocks.
    void AjustaLayoutContasTributos(const QString &layout);

private:
    bool m_santander;
    ContextoFolha m_contexto;
};

// PIX key and QR code.
class FolhaPix : public QWidget {
    Q_OBJECT
public:
    FolhaPix(const PerfilBanco &banco, const ContextoFolha &contexto, QWidget *parent);

    payables::DBRadioGroup *tipoChave = nullptr;
    QPlainTextEdit *chave = nullptr;
    QPlainTextEdit *qrCode = nullptr;
    payables::DBRadioGroup *tipoConta = nullptr;

    // Checks the key as it is left; refusals show their message and throw Abort.
    void chaveExit();
    // The key's length by its type.
    void ajustaTamanho();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString tipoAtual() const;
    ContextoFolha m_contexto;
    int m_maximo = 40;
};

// The caption of the reader lamps' labels.
QString textoLeitor(bool ativo);

} // namespace modalidade
