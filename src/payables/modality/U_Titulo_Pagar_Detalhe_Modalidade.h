#pragma once

#include "folhas.h"
#include "itensforma.h"
#include "perfisbanco.h"

#include "framework/C_DetailGrid2.h"

#include <map>

class QComboBox;
class QFrame;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace platform::serial {
class LeitorSerial;
}

namespace payables {
class DBText;
class TF_Titulo_Pagar;
}

namespace modalidade {

// The editor of one payment modality of a payable title ("Modalidade de
// Pagamento"). It edits the current row of the title editor's modality
// query and saves it in a transaction of its own. One tab per paying bank,
// built from the bank profiles; only the tab of the row's paying bank is
// shown, and in it the sheet of the row's payment kind.
class TF_Titulo_Pagar_Detalhe_Modalidade : public framework::TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Modalidade(payables::TF_Titulo_Pagar &lista, QWidget *parent = nullptr);
    ~TF_Titulo_Pagar_Detalhe_Modalidade() override;

    QToolButton *B_AtualizaCadForn = nullptr;
    QToolButton *B_Leitor = nullptr;
    QFrame *Panel1 = nullptr;
    QLineEdit *DBEdit2 = nullptr;       // paying bank
    QToolButton *SpeedButton6 = nullptr; // search the paying bank
    QToolButton *SpeedButton7 = nullptr; // bank registry
    payables::DBText *DBText2 = nullptr; // its name
    QTabWidget *PageControl1 = nullptr;

    // Layout of the paying bank's payment file ("CNAB 240" selects the newer Bradesco tab).
    QString leiaute_pagfor;
    int NovoCodBanco = 0;
    QString V_ModalidadePagamento;

    // Writes the active slip sheet's layout grid (every line, or the
    // current one) into the row; nothing without a slip sheet.
    void SetaValorCampoBoleto(bool todosCampos);

    // The tab of a profile, and its kind pages.
    QWidget *abaDoBanco(const PerfilBanco &perfil) const;
    QTabWidget *paginasDoBanco(const PerfilBanco &perfil) const;
    // The profile of the row's paying bank (nullptr: a bank without a tab).
    const PerfilBanco *perfilAtual() const;

    void MostraTabBanco();
    void MostraFormaLancamento();
    // Banco do Brasil: the kind combo's item mapped to the row.
    void SetaModalidadeBrasil();
    // The kind lists of the newer-layout banks, read again.
    void AbreListasBanco();
    // A fixed-list kind combo's item chosen (-1: none).
    void FormaLancamentoChange(const PerfilBanco &perfil, int indice);
    // The kind combo of the paying bank's tab.
    QComboBox *comboForma(const PerfilBanco &perfil) const;
    // The focus goes to the value edit, or the kind combo, of the paying
    // bank's tab when it can take it (after a refused row).
    void focaValor();
    void focaForma();

    // The serial bar-code reader: configured from the workstation's
    // parameter row and opened; a packet goes into the bar-code edit of the
    // row's bank and kind.
    void ConectaLeitor();
    void ComDataPacketLeitorPacket(const QString &pacote);
    void B_LeitorClick();
    platform::serial::LeitorSerial *ComPortLeitor = nullptr;
    void DBEdit2Exit();
    void SpeedButton6Click();
    void B_AtualizaCadFornClick();

    void Novo() override;
    void Grava() override;

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::db::Query &linha() const;
    platform::db::Query &titulo() const;
    void montaAba(const PerfilBanco &perfil);
    void abrePadroesDaAbertura();
    void travaFavorecido(bool trava);
    void confereChavesPix();
    void aplica(const PerfilBanco &perfil, const Decisao &d);
    void padroesFavorecido(const PerfilBanco &perfil);
    void atualizaCombos();
    void lampadas(bool ligado);
    AcoesForma acoesForma();

    payables::TF_Titulo_Pagar &m_lista;
    ContextoFolha m_contexto;
    struct Aba {
        QWidget *aba = nullptr;
        QTabWidget *paginas = nullptr;
        QComboBox *forma = nullptr;
        std::map<QString, QWidget *> folhas; // by object name
    };
    std::map<const PerfilBanco *, Aba> m_abas;
};

// Opens the modality editor of a title editor on its modality query: on a
// new row, or on the current row. The title editor's modality query is set
// up with the modality statements the first time.
void AbreModalidade(payables::TF_Titulo_Pagar &lista, bool novo);

// Deletes the title editor's current modality through this editor (asks
// first; its own transaction).
void ExcluiModalidade(payables::TF_Titulo_Pagar &lista);

// Makes the title editor's modality list work through this editor: the list
// reads the whole modality row and carries its rules, and the list's add,
// change and delete open this editor.
void InstalaEditorModalidade(payables::TF_Titulo_Pagar &lista);

} // namespace modalidade
