/*
 * Fills five tabs of the title editor with the documents tied to one payable title: entry notes,
 * advances, conversions and cancelled payments. Tables of SQL, columns and labels drive the
 * constructor, which builds the queries, then the grids on them, then the tabs that take the
 * grids. abre stores the title's key and reopens the queries that depend on it, and abreConversao
 * feeds the two conversion grids from the current row of Q_Conversao. The afterOpen handlers are
 * layered, so code that adds one must call the handler it replaces.
 */
#include "abasdocumentos.h"

#include "botoesaba.h"
#include "U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"

#include "framework/database.h"

#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

namespace payables {

using platform::db::Query;
using platform::ui::connectGuarded;

namespace {

// The title's part of an advance: what it was, what entry notes, the
// advance occurrence and payments compensated, and what was refunded. All
// groups but the payments made with the advance count only for advance
// titles that were not rejected, carry a commitment's cost line (the
// occurrence group any cost line) and belong to no travel advance.
const char *const kTotal[] = {
    "WITH T AS (SELECT T.* FROM XARVO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = CAST(:CHAVE AS integer)),",
    "ADT AS (SELECT T.* FROM T WHERE T.ORIGEM = 'A' AND COALESCE(T.SITUACAO_APROVACAO, 'N') <> 'R'",
    "          AND NOT EXISTS (SELECT 1 FROM XARVO_VEN.ADIANTAMENTO_VIAGEM V",
    "                           WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)),",
    "EMP AS (SELECT ADT.* FROM ADT WHERE EXISTS (SELECT 1 FROM XARVO_FIN.CUSTO_TITULO_PAGAR C",
    "          JOIN XARVO_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO",
    "         WHERE C.SEQUENCIAL_TITULO_PAGAR = ADT.SEQUENCIAL_TITULO_PAGAR))",
    "SELECT /*PRG #4044*/ X.VALOR_ADIANTAMENTO, SUM(X.COMPENSADO) AS T_COMPENSADO, SUM(X.RESARCIDO) AS T_RESARCIDO,",
    "       X.VALOR_ADIANTAMENTO - SUM(X.COMPENSADO) - SUM(X.RESARCIDO) AS SALDO",
    "  FROM (",
    "SELECT AF.VALOR_ADIANTAMENTO, 0 AS COMPENSADO,",
    "       SUM(R.VALOR - XARVO_FIN.PKG_TITULO_RECEBER_VALOR_ABERTO(R.SEQUENCIAL_TITULO_RECEBER, xarvo.sysdate())) AS RESARCIDO",
    "  FROM EMP JOIN XARVO_FIN.ADIANTAMENTO_FORNECEDOR AF ON AF.ID_ADIANTAMENTO_FORNECEDOR = EMP.ID_ADIANTAMENTO_FORNECEDOR",
    "  JOIN XARVO_FIN.ADIANTAMENTO_RESARCIMENTO AR ON AR.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR",
    "  JOIN XARVO_FIN.TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = AR.SEQUENCIAL_TITULO_RECEBER",
    " GROUP BY AF.VALOR_ADIANTAMENTO",
    "UNION ALL",
    "SELECT EMP.VALOR, SUM(VN.VALOR_PAGO), 0",
    "  FROM EMP JOIN XARVO_MAT.VENCIMENTOS_NOTA VN ON VN.SEQUENCIAL_TITULO_PAGAR = EMP.SEQUENCIAL_TITULO_PAGAR",
    " GROUP BY EMP.VALOR",
    "UNION ALL",
    "SELECT ADT.VALOR, ADT.VALOR - COALESCE((SELECT SUM(VN.VALOR_PAGO) FROM XARVO_MAT.VENCIMENTOS_NOTA VN",
    "                                        WHERE VN.SEQUENCIAL_TITULO_PAGAR = ADT.SEQUENCIAL_TITULO_PAGAR), 0), 0",
    "  FROM ADT",
    " WHERE EXISTS (SELECT 1 FROM XARVO_FIN.CUSTO_TITULO_PAGAR C WHERE C.SEQUENCIAL_TITULO_PAGAR = ADT.SEQUENCIAL_TITULO_PAGAR)",
    "   AND EXISTS (SELECT 1 FROM XARVO_FIN.HISTORICO_OCORRENCIA H",
    "                 JOIN XARVO_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = ADT.CODIGO_EMPRESA",
    "                WHERE H.SEQUENCIAL_TITULO_PAGAR = ADT.SEQUENCIAL_TITULO_PAGAR",
    "                  AND H.ID_OCORRENCIA_PAGAR = P.OCORRENCIA_ADIANTAMENTO)",
    "UNION ALL",
    "SELECT EMP.VALOR, LEAST(N.VALOR_TOTAL, EMP.VALOR), 0",
    "  FROM EMP JOIN XARVO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = EMP.SEQUENCIAL_NOTA_ENTRADA",
    " WHERE NOT EXISTS (SELECT 1 FROM XARVO_MAT.VENCIMENTOS_NOTA VN WHERE VN.SEQUENCIAL_TITULO_PAGAR = EMP.SEQUENCIAL_TITULO_PAGAR)",
    "UNION ALL",
    "SELECT T.VALOR, SUM(P.VALOR_PAGO), 0",
    "  FROM T JOIN XARVO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P ON P.SEQUENCIAL_TITULO_ADIANTAMENTO = T.SEQUENCIAL_TITULO_PAGAR",
    " GROUP BY T.VALOR",
    "UNION ALL",
    "SELECT EMP.VALOR, 0, 0 FROM EMP",
    " WHERE EMP.SEQUENCIAL_NOTA_ENTRADA IS NULL",
    "   AND NOT EXISTS (SELECT 1 FROM XARVO_FIN.ADIANTAMENTO_RESARCIMENTO AR",
    "                    WHERE AR.ID_ADIANTAMENTO_FORNECEDOR = EMP.ID_ADIANTAMENTO_FORNECEDOR)",
    ") X GROUP BY X.VALOR_ADIANTAMENTO ORDER BY X.VALOR_ADIANTAMENTO",
    nullptr};

// The entry notes behind the title: its own note (without due-date rows and
// when the title pays no settlement), the notes whose due dates it pays, and
// the notes of the cattle settlement it pays.
const char *const kNotaEntrada[] = {
    "SELECT /*PRG #4044*/ N.SEQUENCIAL_NOTA_ENTRADA, N.NUMERO_NOTA, N.CODIGO_ESPECIE, N.SERIE, N.DATA_ENTRADA,",
    "       N.DATA_EMISSAO, CASE WHEN C.CODIGO_CATEGORIA IS NULL THEN NULL",
    "                            ELSE C.CODIGO_CATEGORIA || ' - ' || C.DESCRICAO END AS CATEGORIA,",
    "       N.VALOR_TOTAL, X.VALOR_PAGO, X.VALOR_ADIANTAMENTO, SUBSTR(X.ORDEM_COMPRA, 1, 250) AS ORDEM_COMPRA",
    "  FROM (",
    "SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.VALOR_TOTAL AS VALOR_PAGO,",
    "       CASE WHEN T.ORIGEM = 'A' THEN T.VALOR ELSE 0 END AS VALOR_ADIANTAMENTO,",
    "       CAST(N.ID_ORDEM_COMPRA_GADO AS text) AS ORDEM_COMPRA",
    "  FROM XARVO_FIN.TITULO_PAGAR T",
    "  JOIN XARVO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA",
    " WHERE T.SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL_TITULO_PAGAR AS integer)",
    "   AND NOT EXISTS (SELECT 1 FROM XARVO_MAT.VENCIMENTOS_NOTA VN WHERE VN.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)",
    "   AND NOT EXISTS (SELECT 1 FROM XARVO_PEC.ACERTO_FORMA_PAGAMENTO P",
    "                    WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)",
    "UNION ALL",
    "SELECT VN.SEQUENCIAL_NOTA_ENTRADA, VN.VALOR_PAGO,",
    "       COALESCE((SELECT SUM(V2.VALOR_PAGO) FROM XARVO_MAT.VENCIMENTOS_NOTA V2",
    "                   JOIN XARVO_FIN.TITULO_PAGAR A ON A.SEQUENCIAL_TITULO_PAGAR = V2.SEQUENCIAL_TITULO_PAGAR",
    "                  WHERE V2.SEQUENCIAL_NOTA_ENTRADA = VN.SEQUENCIAL_NOTA_ENTRADA AND A.ORIGEM = 'A'), 0),",
    "       CAST(N.ID_ORDEM_COMPRA_GADO AS text)",
    "  FROM XARVO_MAT.VENCIMENTOS_NOTA VN",
    "  JOIN XARVO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = VN.SEQUENCIAL_NOTA_ENTRADA",
    " WHERE VN.SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL_TITULO_PAGAR AS integer)",
    "UNION ALL",
    "SELECT NF.SEQUENCIAL_NOTA_ENTRADA, N.VALOR_TOTAL, AC.VALOR_ADIANTAMENTO,",
    "       AC.ID_ORDEM_COMPRA_GADO || ' - ' || TO_CHAR(AC.DATA_ACERTO, 'DD/MM/YYYY')",
    "  FROM XARVO_PEC.ACERTO_FORMA_PAGAMENTO P",
    "  JOIN XARVO_PEC.ACERTO AC ON AC.ID_ACERTO = P.ID_ACERTO",
    "  JOIN XARVO_PEC.ACERTO_NOTA_FISCAL NF ON NF.ID_ACERTO = AC.ID_ACERTO",
    "  JOIN XARVO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = NF.SEQUENCIAL_NOTA_ENTRADA",
    " WHERE P.SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL_TITULO_PAGAR AS integer)",
    ") X JOIN XARVO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = X.SEQUENCIAL_NOTA_ENTRADA",
    "  LEFT JOIN XARVO_MAT.CATEGORIA_ENTRADA C ON C.CODIGO_CATEGORIA = N.CODIGO_CATEGORIA",
    " ORDER BY N.DATA_ENTRADA, N.SEQUENCIAL_NOTA_ENTRADA",
    nullptr};

// Here the title is the advance and the rows are the titles paid with it; kTitulosAdiantamento
// looks the other way. If advance 50 paid 200 of title 80, opening 50 lists 80 here, and opening
// 80 lists 50 there. The CHAVE parameter is thus the advance, but the CHAVE column is the paid
// title.
const char *const kTipoBaixa[] = {
    "SELECT /*PRG #4044*/ P.SEQUENCIAL_TITULO_PAGAR AS CHAVE, T.NUMERO_TITULO, F.RAZAO_SOCIAL AS FORNECEDOR,",
    "       P.DATA_BAIXA, P.VALOR_PAGO",
    "  FROM XARVO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P",
    "  JOIN XARVO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR",
    "  LEFT JOIN XARVO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR",
    " WHERE P.SEQUENCIAL_TITULO_ADIANTAMENTO = CAST(:CHAVE AS integer)",
    " ORDER BY P.DATA_BAIXA, P.ID_PAGAMENTO_TIT_COM_ADIANTAMENTO",
    nullptr};

// Here the title is the one paid and the rows are the advances used on it. The window sum repeats
// the total on each row: payments of 100 and 50 both carry a TOTAL_PAGO of 150. The grid does not
// show that column and adds up VALOR_PAGO itself.
const char *const kTitulosAdiantamento[] = {
    "SELECT /*PRG #4044*/ A.SEQUENCIAL_TITULO_PAGAR AS CHAVE, A.NUMERO_TITULO, A.VALOR AS VALOR_TITULO, P.DATA_BAIXA,",
    "       F.RAZAO_SOCIAL AS FORNECEDOR, P.VALOR_PAGO, SUM(P.VALOR_PAGO) OVER () AS TOTAL_PAGO",
    "  FROM XARVO_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P",
    "  JOIN XARVO_FIN.TITULO_PAGAR A ON A.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_ADIANTAMENTO",
    "  LEFT JOIN XARVO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = A.CODIGO_FORNECEDOR",
    " WHERE P.SEQUENCIAL_TITULO_PAGAR = CAST(:sequencial_titulo_pagar AS integer)",
    " ORDER BY P.DATA_BAIXA, P.ID_PAGAMENTO_TIT_COM_ADIANTAMENTO",
    nullptr};

// The conversions the title took part in, as destination or as origin.
const char *const kConversao[] = {
    "SELECT /*PRG #4044*/ X.SEQUENCIAL_CONVERSAO, C.DATA_CONVERSAO,",
    "       (SELECT SUM(D.VALOR) FROM XARVO_FIN.TITULO_PAGAR D",
    "         WHERE D.SEQUENCIAL_TITULO_PAGAR IN (SELECT I.SEQUENCIAL_TITULO_DESTINO FROM XARVO_FIN.ITEM_CONVERSAO_PAGAR I",
    "                                              WHERE I.SEQUENCIAL_CONVERSAO = X.SEQUENCIAL_CONVERSAO)) AS VALOR",
    "  FROM (SELECT DISTINCT I.SEQUENCIAL_CONVERSAO FROM XARVO_FIN.ITEM_CONVERSAO_PAGAR I",
    "         WHERE I.SEQUENCIAL_TITULO_DESTINO = CAST(:sequencial_titulo_pagar AS integer)",
    "            OR I.SEQUENCIAL_TITULO_ORIGEM = CAST(:sequencial_titulo_pagar AS integer)) X",
    "  LEFT JOIN XARVO_FIN.CONVERSAO_PAGAR C ON C.SEQUENCIAL_CONVERSAO = X.SEQUENCIAL_CONVERSAO",
    " ORDER BY X.SEQUENCIAL_CONVERSAO",
    nullptr};

// One statement serves both sides of a conversion. It is a macro because adjacent string literals
// are joined at compile time, which lets a column name and a value expression be set inside the
// text. The inner SELECT groups the items by title, so a title with two items of 100 and 50 gives
// one row with a VALOR_ITEM of 150 instead of two rows.
#define TITULO_CONVERSAO(lado, valor)                                                                       \
    "SELECT /*PRG #4044*/ T.SEQUENCIAL_TITULO_PAGAR AS CHAVE, F.RAZAO_SOCIAL AS FORNECEDOR, T.DATA_EMISSAO,", \
        "       T.DATA_VENCIMENTO, " valor " AS VALOR, T.CODIGO_EMPRESA_LOCAL AS LOCAL,",                      \
        "       T.CODIGO_EMPRESA AS EMPRESA, T.NUMERO_TITULO, X.SEQUENCIAL_CONVERSAO AS CONVERSAO,",          \
        "       C.DATA_CONVERSAO AS DATA, E.CODIGO_ESPECIE AS ESP",                                            \
        "  FROM XARVO_FIN.TITULO_PAGAR T",                                                                    \
        "  JOIN (SELECT I.SEQUENCIAL_CONVERSAO, I." lado " AS SEQUENCIAL_TITULO_PAGAR, SUM(I.VALOR) AS VALOR_ITEM", \
        "          FROM XARVO_FIN.ITEM_CONVERSAO_PAGAR I",                                                     \
        "         WHERE I.SEQUENCIAL_CONVERSAO = CAST(:SEQUENCIAL_CONVERSAO AS integer)",                      \
        "         GROUP BY I.SEQUENCIAL_CONVERSAO, I." lado ") X ON X.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR", \
        "  LEFT JOIN XARVO_FIN.CONVERSAO_PAGAR C ON C.SEQUENCIAL_CONVERSAO = X.SEQUENCIAL_CONVERSAO",          \
        "  LEFT JOIN XARVO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR",                     \
        "  LEFT JOIN XARVO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO",  \
        " ORDER BY T.SEQUENCIAL_TITULO_PAGAR", nullptr

// An origin title shows the part that was converted: 200 for a title of 500 with one item of 200.
// The title's own value stands in when its items have no amount.
const char *const kConversaoOrigem[] = {TITULO_CONVERSAO("SEQUENCIAL_TITULO_ORIGEM", "COALESCE(X.VALOR_ITEM, T.VALOR)")};
// A destination title shows its whole value, the amount kConversao adds up for the VALOR shown in
// lblConversao.
const char *const kConversaoDestino[] = {TITULO_CONVERSAO("SEQUENCIAL_TITULO_DESTINO", "T.VALOR")};
#undef TITULO_CONVERSAO

// TIPO is needed beside the key because SEQUENCIAL_TITULO alone does not tell which type of title
// a row belongs to. The latest cancellation comes first, and the id settles equal times.
const char *const kHistoricoCancelamento[] = {
    "SELECT /*PRG #4044*/ H.DATA_CRIACAO, H.USUARIO, H.DATA, H.VALOR",
    "  FROM XARVO_FIN.HISTORICO_CANCELAMENTO_LIQUIDA H",
    " WHERE H.TIPO = 'P' AND H.SEQUENCIAL_TITULO = CAST(:sequencial_titulo AS integer)",
    " ORDER BY H.DATA_CRIACAO DESC, H.ID_HISTORICO_CANCELAMENTO DESC",
    nullptr};

// The CASE has no ELSE, so a return code outside its four letters comes out as null and the cell
// stays blank.
const char *const kHistoricoCancelamentoPagFor[] = {
    "SELECT /*PRG #4044*/ H.DATA_CANCELAMENTO, H.USUARIO, H.DATA_ENVIO,",
    "       CASE H.RETORNO WHEN 'E' THEN 'Enviado' WHEN 'O' THEN 'OK' WHEN 'R' THEN 'Rejeitado'",
    "                      WHEN 'F' THEN 'Finalizado' END AS RETORNO, H.VALOR, H.MOTIVO",
    "  FROM XARVO_FIN.HISTORICO_CANCELAMENTO_PAGFOR H",
    " WHERE H.SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL_TITULO_PAGAR AS integer)",
    " ORDER BY H.DATA_CANCELAMENTO DESC, H.ID_HISTORICO_CANCELAMENTO_PAGFOR DESC",
    nullptr};

// One query of the tabs. Its position in kConsultas becomes its position in m_consultas, and its
// name is what consulta() looks for. The parameter must be spelled as the placeholder in the
// statement.
struct DefinicaoConsulta {
    const char *nome;
    const char *parametro;  // the title's key; empty: bound otherwise
    // The lines of the statement, closed by nullptr. The constructor's loop has no other end and
    // would run past an array without it.
    const char *const *sql;
};
// In the order of AbasDocumentos::Consulta.
const DefinicaoConsulta kConsultas[] = {
    {"Q_Total", "CHAVE", kTotal},
    {"Q_NotaEntrada", "SEQUENCIAL_TITULO_PAGAR", kNotaEntrada},
    {"Q_TipoBaixa", "CHAVE", kTipoBaixa},
    {"Q_TitulosAdiantamento", "sequencial_titulo_pagar", kTitulosAdiantamento},
    {"Q_Conversao", "sequencial_titulo_pagar", kConversao},
    {"Q_ConversaoOrigem", "", kConversaoOrigem},
    {"Q_ConversaoDestino", "", kConversaoDestino},
    {"Q_HistoricoCancelamento", "sequencial_titulo", kHistoricoCancelamento},
    {"Q_HistoricoCancelamentoPagFor", "SEQUENCIAL_TITULO_PAGAR", kHistoricoCancelamentoPagFor},
};

// A field and its heading. The field must exist in the grid's query, because the label is set
// without checking for it first. Headings are UTF-8 text.
struct Coluna {
    const char *campo;
    const char *rotulo;
};

// A grid: its query, its columns and the display mask of its amounts.
struct DefinicaoGrade {
    const char *nome;
    // Position in m_consultas, given as a value of AbasDocumentos::Consulta.
    int consulta;
    std::vector<Coluna> colunas;
    // Applies to the fields of the query that are named in kValores, whether or not the grid shows
    // them.
    const char *mascaraValor;
};

// Names shared by several queries. The formatter looks up each one in the opened result, since no
// query returns them all.
const char *const kDatas[] = {"DATA_ENTRADA", "DATA_EMISSAO", "DATA_BAIXA", "DATA_VENCIMENTO", "DATA", "DATA_CONVERSAO"};
// An amount column added to a statement needs its name here to get its grid's mask.
const char *const kValores[] = {"VALOR_ADIANTAMENTO", "T_COMPENSADO", "T_RESARCIDO", "SALDO", "VALOR_TOTAL",
                                "VALOR_PAGO", "VALOR", "VALOR_TITULO", "TOTAL_PAGO"};

// Used by both the origin and the destination grid. CHAVE must stay first, because DestaqueTitulo
// reads the key from column 0.
const std::vector<Coluna> kColunasConversao = {
    {"CHAVE", "Chave"}, {"FORNECEDOR", "Fornecedor"}, {"DATA_EMISSAO", "Emissão"}, {"DATA_VENCIMENTO", "Vencimento"},
    {"VALOR", "Valor"}, {"LOCAL", "Local"}, {"EMPRESA", "Empresa"}, {"NUMERO_TITULO", "Número Título"},
    {"CONVERSAO", "Conversão"}, {"DATA", "Data"}, {"ESP", "Esp"}};

// Draws the edited title's row navy and bold.
class DestaqueTitulo : public QStyledItemDelegate {
public:
    DestaqueTitulo(const QVariant &chave, QObject *pai) : QStyledItemDelegate(pai), m_chave(chave) {}

protected:
    // Changing the style option leaves the drawing itself to the base class. It runs for each
    // cell, so the whole row is marked although the key sits in one column.
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &i) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, i);
        // A selected row keeps the selection's own colours, on which navy text could be hard to
        // read.
        if (opcao->state & QStyle::State_Selected)
            return;
        // EditRole asks for the value itself, not its display text.
        const QVariant chave = i.sibling(i.row(), 0).data(Qt::EditRole);
        // Comparing as text lets a key match whatever numeric type each side holds. The null check
        // comes first because a null key reads as an empty string and would match a row with an
        // empty key.
        if (!m_chave.isNull() && chave.toString() == m_chave.toString()) {
            opcao->palette.setColor(QPalette::Text, QColor(Qt::darkBlue));
            opcao->font.setBold(true);
        }
    }

private:
    // A reference, not a copy: the delegate is made before a title is loaded and must see the key
    // that abre stores later. The referenced variant has to outlive the delegate's use.
    const QVariant &m_chave;
};

} // namespace

// The order of the steps matters: the grids need the queries in m_consultas, and the tabs take
// finished grids from feitas. No query is opened here; that waits for abre.
AbasDocumentos::AbasDocumentos(QTabWidget *abas, QWidget *editor) : QObject(editor), m_editor(editor)
{
    for (const auto &d : kConsultas) {
        auto q = std::make_unique<Query>(framework::DataBase());
        q->setObjectName(QLatin1String(d.nome));
        QStringList linhas;
        for (const char *const *l = d.sql; *l; ++l)
            linhas << QString::fromUtf8(*l);
        q->setSql(linhas);
        // The first layer of afterOpen sets the date formats and is the same for all the queries.
        // It looks fields up by name without regard to case, so it does not depend on the case in
        // which the database returns them.
        q->events().afterOpen = [](Query &aberta) {
            for (const char *c : kDatas)
                if (aberta.fieldNames().contains(QLatin1String(c), Qt::CaseInsensitive))
                    aberta.fieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral("DD/MM/YYYY"));
            // The cancellation moments are shown with their time, unlike the plain dates above.
            if (aberta.fieldNames().contains(QStringLiteral("DATA_CRIACAO"), Qt::CaseInsensitive))
                aberta.fieldByName(QStringLiteral("DATA_CRIACAO")).setDisplayFormat(QStringLiteral("DD/MM/YYYY HH:MM"));
            if (aberta.fieldNames().contains(QStringLiteral("DATA_CANCELAMENTO"), Qt::CaseInsensitive))
                aberta.fieldByName(QStringLiteral("DATA_CANCELAMENTO")).setDisplayFormat(QStringLiteral("DD/MM/YYYY HH:MM"));
        };
        m_consultas.push_back(std::move(q));
    }

    // Takes the page pointer by reference, so the member passed in is set here. addTab makes the
    // page a child of the tab widget, and the returned layout belongs to the page.
    auto aba = [abas](QWidget *&w, const char *nome, const QString &legenda) {
        w = new QWidget;
        w->setObjectName(QLatin1String(nome));
        abas->addTab(w, legenda);
        return new QVBoxLayout(w);
    };
    // Eight grids for nine queries: Q_Conversao has no grid and is shown as text in lblConversao.
    const std::vector<DefinicaoGrade> grades = {
        {"dbgTotal", Total,
         {{"VALOR_ADIANTAMENTO", "Valor Título"}, {"T_COMPENSADO", "Compensado"}, {"T_RESARCIDO", "Ressarcido"},
          {"SALDO", "Saldo"}},
         "##,###,##0.00"},
        {"dbgNotaEntrada", NotaEntrada,
         {{"NUMERO_NOTA", "Nota Entrada"}, {"CODIGO_ESPECIE", "Espécie"}, {"SERIE", "Série"},
          {"DATA_ENTRADA", "Data Entrada"}, {"DATA_EMISSAO", "Data Emissão"}, {"CATEGORIA", "Categoria"},
          {"VALOR_TOTAL", "Valor Total"}, {"VALOR_PAGO", "Valor Pago"}, {"VALOR_ADIANTAMENTO", "Valor Adiantamento"},
          {"ORDEM_COMPRA", "Ordem Compra"}},
         ",0.00"},
        {"dbgTipoBaixa", TipoBaixa,
         {{"CHAVE", "Chave"}, {"NUMERO_TITULO", "Número"}, {"FORNECEDOR", "Fornecedor"}, {"DATA_BAIXA", "Data Baixa"},
          {"VALOR_PAGO", "Valor Pago"}},
         ",0.00"},
        {"dbgHistoricoCancelamentoPagFor", HistoricoCancelamentoPagFor,
         {{"DATA_CANCELAMENTO", "Cancelamento"}, {"USUARIO", "Usuário"}, {"DATA_ENVIO", "Envio"},
          {"RETORNO", "Retorno"}, {"VALOR", "Valor"}, {"MOTIVO", "Motivo"}},
         "##,###,##0.00"},
        {"dbg_Origem", ConversaoOrigem, kColunasConversao, ",0.00;-,0.00"},
        {"dbg_Destino", ConversaoDestino, kColunasConversao, ",0.00;-,0.00"},
        {"dbgTitulosAdiantamento", TitulosAdiantamento,
         {{"CHAVE", "Chave"}, {"NUMERO_TITULO", "Número Título"}, {"VALOR_TITULO", "Valor Título"},
          {"DATA_BAIXA", "Data Baixa"}, {"FORNECEDOR", "Fornecedor"}, {"VALOR_PAGO", "Valor Pago"}},
         ",0.00;-,0.00"},
        {"dbgHistoricoCancelamento", HistoricoCancelamento,
         {{"DATA_CRIACAO", "Cancelamento"}, {"USUARIO", "Usuário"}, {"DATA", "Baixa"}, {"VALOR", "Valor"}},
         "##,###,##0.00"},
    };
    // Grids by name for the layout code below. A misspelt name would not fail at the lookup:
    // operator[] would add an entry with a null pointer and return it.
    std::map<std::string, platform::ui::QueryGrid *> feitas;
    for (const auto &g : grades) {
        // Created without a parent. It gets one when a layout below takes it in, so a grid added
        // to the table must also be placed on a tab.
        auto *grade = new platform::ui::QueryGrid(m_consultas.at(g.consulta).get());
        grade->setObjectName(QLatin1String(g.nome));
        QStringList campos;
        for (const auto &c : g.colunas)
            campos << QLatin1String(c.campo);
        grade->queryModel()->setColumns(campos);
        grade->horizontalHeader()->setStretchLastSection(true);
        grade->horizontalHeader()->setDefaultSectionSize(115);
        colunasPelasLegendas(grade);
        // The event holds one handler, so assigning a new one would lose the date formats. The old
        // handler is copied and called first.
        Query::Handler formatos = grade->query()->events().afterOpen;
        // The columns are captured by copy because the table of grids ends with the constructor,
        // while the handler runs at later openings. The mask may stay a plain view, since it
        // points to a string literal.
        grade->query()->events().afterOpen = [formatos, colunas = g.colunas, mascara = QLatin1String(g.mascaraValor)](Query &q) {
            formatos(q);
            for (const auto &c : colunas)
                q.fieldByName(QLatin1String(c.campo)).setDisplayLabel(QString::fromUtf8(c.rotulo));
            for (const char *v : kValores)
                if (q.fieldNames().contains(QLatin1String(v), Qt::CaseInsensitive))
                    q.fieldByName(QLatin1String(v)).setDisplayFormat(mascara);
        };
        m_grades.push_back(grade);
        feitas[g.nome] = grade;
    }
    // The view does not take ownership of a delegate, so the grid is also passed as its parent and
    // deletes it.
    for (const char *nome : {"dbg_Origem", "dbg_Destino"})
        feitas[nome]->setItemDelegate(new DestaqueTitulo(m_chave, feitas[nome]));

    // "Nota Entrada": the advance total, the notes with their two buttons, the payments made with the advance.
    {
        auto *v = aba(TabSheet6, "TabSheet6", QStringLiteral("Nota Entrada"));
        // kTotal returns one row for each different advance amount, so a low grid is enough. SALDO
        // is the amount less what was compensated and refunded: 1000 with 600 compensated and 150
        // refunded leaves 250.
        feitas["dbgTotal"]->setMaximumHeight(90);
        v->addWidget(feitas["dbgTotal"]);
        const auto botoes = barraBotoes(v, TabSheet6,
                                        {{"SpeedButton6", QStringLiteral("&Vencimentos")},
                                         {"B_AnexosNotaEntrada", QStringLiteral(" &Anexos")}});
        // The buttons come back in the order of the list above, which these positions rely on.
        SpeedButton6 = botoes[0];
        B_AnexosNotaEntrada = botoes[1];
        B_AnexosNotaEntrada->setEnabled(false);
        auto *notas = feitas["dbgNotaEntrada"];
        v->addWidget(notas, 2);
        // Puts the button's function on the grid as Alt+V and as a context menu entry. It clicks
        // the button, so the guarded slot below serves all three ways in.
        auto *vencimentos = new QAction(QStringLiteral("&Vencimentos"), notas);
        vencimentos->setObjectName(QStringLiteral("Vencimentos1"));
        vencimentos->setShortcut(QKeySequence(Qt::ALT | Qt::Key_V));
        vencimentos->setShortcutContext(Qt::WidgetShortcut);
        notas->addAction(vencimentos);
        notas->setContextMenuPolicy(Qt::ActionsContextMenu);
        connect(vencimentos, &QAction::triggered, SpeedButton6, [this] {
            if (SpeedButton6->isEnabled())
                SpeedButton6->click();
        });
        v->addWidget(new QLabel(QStringLiteral("Pagamentos com o adiantamento"), TabSheet6));
        v->addWidget(feitas["dbgTipoBaixa"], 1);
        connectGuarded(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
        connectGuarded(B_AnexosNotaEntrada, &QToolButton::clicked, this, [this] { B_AnexosNotaEntradaClick(); });
        Query &q = Q_NotaEntrada();
        // A third layer for this query: date formats, then labels and masks, then the state of the
        // attachments button. afterScroll sets the same state as the current row changes, so the
        // button is enabled just while there is a note to act on.
        Query::Handler formatos = q.events().afterOpen;
        q.events().afterOpen = [this, formatos](Query &aberta) {
            formatos(aberta);
            B_AnexosNotaEntrada->setEnabled(!aberta.isEmpty());
        };
        q.events().afterScroll = [this](Query &aberta) { B_AnexosNotaEntrada->setEnabled(!aberta.isEmpty()); };
    }
    aba(TabSheet7, "TabSheet7", QStringLiteral("Histórico Cancelamento PagFor"))
        ->addWidget(feitas["dbgHistoricoCancelamentoPagFor"]);
    {
        auto *v = aba(tbs_Conversao, "tbs_Conversao", QStringLiteral("Conversão"));
        lblConversao = new QLabel(tbs_Conversao);
        lblConversao->setObjectName(QStringLiteral("lblConversao"));
        v->addWidget(lblConversao);
        auto *origem = new QGroupBox(QStringLiteral("Origem"), tbs_Conversao);
        (new QVBoxLayout(origem))->addWidget(feitas["dbg_Origem"]);
        auto *destino = new QGroupBox(QStringLiteral("Destino"), tbs_Conversao);
        (new QVBoxLayout(destino))->addWidget(feitas["dbg_Destino"]);
        v->addWidget(origem, 1);
        v->addWidget(destino, 1);
        // Moving to another conversion refills the two grids and the label. Q_Conversao needs no
        // further afterOpen work here, because abre calls abreConversao itself.
        Q_Conversao().events().afterScroll = [this](Query &) { abreConversao(); };
    }
    {
        auto *v = aba(tabTitulosAdiantamento, "tabTitulosAdiantamento", QStringLiteral("Títulos de Adiantamento"));
        auto *grade = feitas["dbgTitulosAdiantamento"];
        // The grid adds up the listed payments: rows of 100 and 50 give a total of 150.
        grade->setSummary(QStringLiteral("VALOR_PAGO"), {platform::ui::QueryGrid::SummaryKind::Sum,
                                                         QStringLiteral(",0.00;-,0.00"), QStringLiteral("Total Pago: ")});
        v->addWidget(grade);
    }
    aba(tbHistoricoCancelamentoBaixa, "tbHistoricoCancelamentoBaixa", QStringLiteral("Hist. Cancelamento Baixa"))
        ->addWidget(feitas["dbgHistoricoCancelamento"]);
}

AbasDocumentos::~AbasDocumentos() = default;

// Finds a query by its object name, an exact match with regard to case, and returns null when
// there is none. The query stays owned by m_consultas.
platform::db::Query *AbasDocumentos::consulta(const QString &nome) const
{
    for (const auto &q : m_consultas)
        if (q->objectName() == nome)
            return q.get();
    return nullptr;
}

// Works as consulta does, with the grid names given in the constructor, and also returns null for
// an unknown name.
platform::ui::QueryGrid *AbasDocumentos::grade(const QString &nome) const
{
    for (auto *g : m_grades)
        if (g->objectName() == nome)
            return g;
    return nullptr;
}

// Loads the tabs for one title and can be called again for another. The key is stored first, so
// the delegates compare with the new title when the conversion grids are filled. A null key
// matches no row in these statements, which empties the tabs.
void AbasDocumentos::abre(const QVariant &chave)
{
    m_chave = chave;
    for (int i = 0; i < NumConsultas; ++i) {
        const char *parametro = kConsultas[i].parametro;
        // The origin and destination queries take a conversion, not the title, and are opened by
        // abreConversao.
        if (!*parametro)
            continue;
        Query &q = *m_consultas.at(i);
        q.close();
        q.setParam(QLatin1String(parametro), chave);
        q.open();
    }
    // Called even when Q_Conversao came back empty, so that the grids and the label of the
    // previous title are cleared.
    abreConversao();
}

// Shows the current conversion of the title. If title 15 took part in conversion 3, both grids
// open with 3 and the label starts with "Conversão: 3". Without a conversion the parameter is
// null, so both grids come up empty and the label is blanked.
void AbasDocumentos::abreConversao()
{
    Query &c = Q_Conversao();
    const bool tem = c.isActive() && !c.isEmpty();
    const QVariant conversao = tem ? c.fieldByName(QStringLiteral("SEQUENCIAL_CONVERSAO")).value() : QVariant();
    for (Query *q : {&Q_ConversaoOrigem(), &Q_ConversaoDestino()}) {
        q->close();
        q->setParam(QStringLiteral("SEQUENCIAL_CONVERSAO"), conversao);
        q->open();
    }
    // Q_Conversao has no grid and so got no amount mask in the constructor. It must be set before
    // displayText is read below; the date already has its format from the shared handler.
    if (tem)
        c.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    lblConversao->setText(tem ? QStringLiteral("Conversão: %1    Data: %2    Valor: %3")
                                    .arg(c.fieldByName(QStringLiteral("SEQUENCIAL_CONVERSAO")).asString(),
                                         c.fieldByName(QStringLiteral("DATA_CONVERSAO")).displayText(),
                                         c.fieldByName(QStringLiteral("VALOR")).displayText())
                              : QString());
}

// The constructor does not disable this button for an empty list, so the click itself checks for a
// note. A key below 1 is refused as well.
void AbasDocumentos::SpeedButton6Click()
{
    Query &n = Q_NotaEntrada();
    if (!n.isActive() || n.isEmpty() || n.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asInteger() < 1)
        return;
    // Lives on the stack: the window is destroyed when this method ends, after the modal run. The
    // note is set before the run because the window reads its rows as it is shown.
    TF_Titulo_Pagar_Vencimentos_Notas_Entrada vencimentos(m_editor);
    vencimentos.pb_Sequencial_Nota_Entrada = n.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value();
    platform::ui::ModalRunner::run(vencimentos);
}

// The enabled state is tested again here, beside the state of the query, before the current note
// is read.
void AbasDocumentos::B_AnexosNotaEntradaClick()
{
    Query &n = Q_NotaEntrada();
    if (!B_AnexosNotaEntrada->isEnabled() || !n.isActive() || n.isEmpty())
        return;
    TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada anexos(m_editor);
    // Hands on the opener held by this object, so that the attachments window has it before it
    // runs.
    anexos.abridor = abridorAnexos;
    Query &q = anexos.Q_NotaEntradaAnexos();
    q.setParam(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), n.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value());
    // Opened before the window is run, so that a note without attachments gives just the warning
    // and no empty window.
    q.open();
    if (q.isEmpty()) {
        platform::ui::Messages::warning(QStringLiteral("ATENÇÃO! A Nota Fiscal selecionada não possue anexos."), m_editor);
        return;
    }
    platform::ui::ModalRunner::run(anexos);
}

} // namespace payables
