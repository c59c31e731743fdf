#pragma once

// The reusable kind sheets of the bank tabs. Each is built from its bank's
// profile and bound to the modality row; the slip, bill and PIX sheets carry
// their own code and key rules.

#include "perfisbanco.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QLineEdit;
class QDateEdit;
class QPlainTextEdit;
class QTableWidget;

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
};

// Builds the sheet of one kind for a bank.
QWidget *criaFolha(const PerfilBanco &banco, const PerfilFolha &folha, const ContextoFolha &contexto,
                   QWidget *parent);

// A bank slip entered in an unbound edit and split into the row by the
// bank's layout; the layout's fields are shown in a grid whose values can
// be corrected and are written back into the row.
class FolhaBoleto : public QWidget {
    Q_OBJECT
public:
    FolhaBoleto(const PerfilBanco &banco, const ContextoFolha &contexto, QWidget *parent);

    QLineEdit *codigoBarra = nullptr;
    payables::DBRadioGroup *leiaute = nullptr; // 0 bar code, 1 typed line
    QTableWidget *Grid = nullptr;

    // Checks the code and splits it into the row; refusals show their
    // message and throw Abort, leaving the row as it was.
    void SetarCodBarraBoleto();
    // Rebuilds the field grid from the layout and the row's values.
    void MostraCamposBoleto();
    // Writes the grid's current line (or all) into the row.
    void SetaValorCampoBoleto(bool todosCampos);

private:
    int tipoCodBar() const;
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

    // Checks the key as it is left; refusals show their message and throw Abort.
    void chaveExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString tipoAtual() const;
    ContextoFolha m_contexto;
};

} // namespace modalidade
