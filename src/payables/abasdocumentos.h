#pragma once

#include "anexos.h"

#include <QObject>
#include <QVariant>

#include <memory>
#include <vector>

class QLabel;
class QTabWidget;
class QToolButton;
class QWidget;

namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}

namespace payables {

// The read-only tabs of the title editor that show what the title is tied
// to: "Nota Entrada" (the advance total, the entry notes behind the title
// with their due dates and attachments, and the payments made with the
// advance), "Histórico Cancelamento PagFor", "Conversão", "Títulos de
// Adiantamento" and "Hist. Cancelamento Baixa". They are added to the
// editor's tabs in that order; abre() reads them for one title.
class AbasDocumentos : public QObject {
    Q_OBJECT
public:
    AbasDocumentos(QTabWidget *abas, QWidget *editor);
    ~AbasDocumentos() override;

    QWidget *TabSheet6 = nullptr, *TabSheet7 = nullptr, *tbs_Conversao = nullptr, *tabTitulosAdiantamento = nullptr,
            *tbHistoricoCancelamentoBaixa = nullptr;
    QToolButton *SpeedButton6 = nullptr;         // "&Vencimentos"
    QToolButton *B_AnexosNotaEntrada = nullptr;  // " &Anexos"
    QLabel *lblConversao = nullptr;              // the conversion's number, date and value

    platform::db::Query &Q_Total() const { return *m_consultas.at(Total); }
    platform::db::Query &Q_NotaEntrada() const { return *m_consultas.at(NotaEntrada); }
    platform::db::Query &Q_TipoBaixa() const { return *m_consultas.at(TipoBaixa); }
    platform::db::Query &Q_TitulosAdiantamento() const { return *m_consultas.at(TitulosAdiantamento); }
    platform::db::Query &Q_Conversao() const { return *m_consultas.at(Conversao); }
    platform::db::Query &Q_ConversaoOrigem() const { return *m_consultas.at(ConversaoOrigem); }
    platform::db::Query &Q_ConversaoDestino() const { return *m_consultas.at(ConversaoDestino); }
    platform::db::Query &Q_HistoricoCancelamento() const { return *m_consultas.at(HistoricoCancelamento); }
    platform::db::Query &Q_HistoricoCancelamentoPagFor() const { return *m_consultas.at(HistoricoCancelamentoPagFor); }
    // A query or a grid by its name (nullptr when none).
    platform::db::Query *consulta(const QString &nome) const;
    platform::ui::QueryGrid *grade(const QString &nome) const;

    // Reads every tab for the title.
    void abre(const QVariant &chave);
    // The due dates of the current entry note, in their viewer.
    void SpeedButton6Click();
    // The attachments of the current entry note, in their viewer (or the
    // warning when it has none).
    void B_AnexosNotaEntradaClick();
    // How the attachment viewer opens a file (the desktop by default).
    AbridorArquivo abridorAnexos = abridorDaAreaDeTrabalho();

private:
    enum Consulta {
        Total, NotaEntrada, TipoBaixa, TitulosAdiantamento, Conversao, ConversaoOrigem, ConversaoDestino,
        HistoricoCancelamento, HistoricoCancelamentoPagFor, NumConsultas
    };
    void abreConversao();

    QWidget *m_editor;
    QVariant m_chave;
    std::vector<std::unique_ptr<platform::db::Query>> m_consultas;
    std::vector<platform::ui::QueryGrid *> m_grades;
};

} // namespace payables
