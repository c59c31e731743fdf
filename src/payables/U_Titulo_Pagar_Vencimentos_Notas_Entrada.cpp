/*
 * Lists the payable titles tied to one entry note, with their open and settled amounts. The
 * constructor prepares the query and the grid but reads nothing. The show event calls FormShow,
 * which binds pb_Sequencial_Nota_Entrada and opens the query, and the afterOpen handler then
 * labels and formats the fields. The note must therefore be set before the window is shown.
 */
#include "U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"

#include "framework/database.h"

#include "platform/db/query.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace payables {

using platform::db::Query;

TF_Titulo_Pagar_Vencimentos_Notas_Entrada::TF_Titulo_Pagar_Vencimentos_Notas_Entrada(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Titulo_Pagar_Vencimentos_Notas_Entrada"));
    setCaption("TF_Titulo_Pagar_Vencimentos_Notas_Entrada", "Vencimentos da Nota de Entrada");
    // Say note 10 has a due-date row for title 100, and title 101 merely points to the note. The
    // first condition of the statement brings 101 and the second brings 100. If 100 points to the
    // note as well, NOT EXISTS drops it from the first condition. An origin code outside the CASE
    // gives a null ORIGEM.
    m_vencimentos = std::make_unique<Query>(framework::DataBase());
    m_vencimentos->setObjectName(QStringLiteral("Q_VencimentosNotaEntrada"));
    // The note's own titles outside its due-date rows and the titles of those
    // rows: each title once.
    m_vencimentos->setSql(
        {QStringLiteral("SELECT /* PRG #7927 */"),
         QStringLiteral("       CASE T.ORIGEM WHEN 'M' THEN 'Notas de Entradas' WHEN 'T' THEN 'Contatos'"),
         QStringLiteral("            WHEN 'A' THEN 'Adiantamentos' WHEN 'D' THEN 'Outras Despesas' WHEN 'P' THEN 'Previsões'"),
         QStringLiteral("            WHEN 'C' THEN 'Acadêmico' WHEN 'O' THEN 'Conversão' WHEN 'L' THEN 'Folha de Pagamento'"),
         QStringLiteral("       END AS ORIGEM,"),
         QStringLiteral("       T.SEQUENCIAL_TITULO_PAGAR AS CHAVE,"),
         QStringLiteral("       E.CODIGO_ESPECIE || ' - ' || E.DESCRICAO AS ESPECIE,"),
         QStringLiteral("       T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO, T.VALOR,"),
         QStringLiteral("       XARVO_FIN.PKG_TITULO_PAGAR_VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR) AS VALOR_ABERTO,"),
         QStringLiteral("       XARVO_FIN.PKG_TITULO_PAGAR_VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, xarvo.sysdate(),"),
         QStringLiteral("                                                  T.CODIGO_INDICE) AS VALOR_LIQUIDADO"),
         QStringLiteral("  FROM XARVO_FIN.TITULO_PAGAR T"),
         QStringLiteral("  LEFT JOIN XARVO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO"),
         QStringLiteral(" WHERE (T.SEQUENCIAL_NOTA_ENTRADA = CAST(:SEQUENCIAL_NOTA_ENTRADA AS integer)"),
         QStringLiteral("        AND NOT EXISTS (SELECT 1 FROM XARVO_MAT.VENCIMENTOS_NOTA V"),
         QStringLiteral("                         WHERE V.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA"),
         QStringLiteral("                           AND V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR))"),
         QStringLiteral("    OR T.SEQUENCIAL_TITULO_PAGAR IN (SELECT V.SEQUENCIAL_TITULO_PAGAR FROM XARVO_MAT.VENCIMENTOS_NOTA V"),
         QStringLiteral("                                      WHERE V.SEQUENCIAL_NOTA_ENTRADA = CAST(:SEQUENCIAL_NOTA_ENTRADA AS integer))"),
         QStringLiteral(" ORDER BY T.DATA_EMISSAO, T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_PAGAR")});
    // Runs at each opening, when the fields of the result are there to be set. The names must
    // match the column aliases of the statement. Labels go through fromUtf8 because some carry
    // accents, which Latin-1 decoding of UTF-8 text would garble.
    m_vencimentos->events().afterOpen = [](Query &q) {
        const std::pair<const char *, const char *> rotulos[] = {
            {"ORIGEM", "Origem"}, {"CHAVE", "Chave"}, {"ESPECIE", "Espécie"}, {"NUMERO_TITULO", "Número Título"},
            {"DATA_EMISSAO", "Emissão"}, {"DATA_VENCIMENTO", "Vencimento"}, {"VALOR", "Valor"},
            {"VALOR_ABERTO", "Aberto"}, {"VALOR_LIQUIDADO", "Liquidado"}};
        for (const auto &[campo, rotulo] : rotulos)
            q.fieldByName(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(rotulo));
        for (const char *campo : {"VALOR", "VALOR_ABERTO", "VALOR_LIQUIDADO"})
            q.fieldByName(QLatin1String(campo)).setDisplayFormat(QStringLiteral(",0.00"));
        for (const char *campo : {"DATA_EMISSAO", "DATA_VENCIMENTO"})
            q.fieldByName(QLatin1String(campo)).setDisplayFormat(QStringLiteral("DD/MM/YYYY"));
    };
    auto *v = new QVBoxLayout(clientArea());
    DBGrid1 = new platform::ui::QueryGrid(m_vencimentos.get(), clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->queryModel()->setColumns({QStringLiteral("ORIGEM"), QStringLiteral("CHAVE"), QStringLiteral("ESPECIE"),
                                       QStringLiteral("NUMERO_TITULO"), QStringLiteral("DATA_EMISSAO"),
                                       QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("VALOR"),
                                       QStringLiteral("VALOR_ABERTO"), QStringLiteral("VALOR_LIQUIDADO")});
    DBGrid1->horizontalHeader()->setDefaultSectionSize(110);
    v->addWidget(DBGrid1);
    resize(1080, 320);
}

// Defined here because the header just forward-declares Query, and unique_ptr needs the complete
// type to delete it.
TF_Titulo_Pagar_Vencimentos_Notas_Entrada::~TF_Titulo_Pagar_Vencimentos_Notas_Entrada() = default;

// Closing first lets a window shown again take a new note. A null note matches neither condition
// of the statement, so the grid comes up empty.
void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::FormShow()
{
    m_vencimentos->close();
    m_vencimentos->setParam(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), pb_Sequencial_Nota_Entrada);
    m_vencimentos->open();
}

// The rows are read before the base class handles the event. Qt does not support exceptions
// leaving an event handler, hence the guarded call. Restoring a minimized window can send a show
// event too, which simply reads the rows again.
void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::showEvent(QShowEvent *event)
{
    platform::ui::guarded([this] { FormShow(); });
    TF_Single_Form5::showEvent(event);
}

} // namespace payables
