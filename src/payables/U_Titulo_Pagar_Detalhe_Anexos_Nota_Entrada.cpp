/*
 * Lists in one read-only view the files attached to an entry note and to the titles related to it,
 * and opens the one whose name is clicked. The constructor builds the query and the grid but does
 * not open the query; the rows appear once the caller has bound the note and opened it. Each row
 * carries TIPO and ID_ANEXO, which are not shown as columns, and the click handler reads them from
 * the query's current row to decide where the content is loaded from.
 */
#include "U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"

#include "framework/database.h"

#include "platform/db/query.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace payables {

using platform::db::Query;

namespace {

// The file name reads as a link.
class ComoLink : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call comes first because it fills the option from the model and would overwrite
    // changes made earlier. A selected cell keeps its own text colour, so the blue is not drawn
    // over the selection background.
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &i) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, i);
        opcao->font.setUnderline(true);
        if (!(opcao->state & QStyle::State_Selected))
            opcao->palette.setColor(QPalette::Text, QColor(0x06, 0x45, 0xad));
    }
};

} // namespace

TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(QWidget *parent)
    : TF_Single_Form(parent)
{
    setObjectName(QStringLiteral("F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada"));
    setCaption("TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada", "Titulo Pagar Detalhe Anexos Nota Entrada");
    // The four branches return the same five columns, and TIPO tells which table ID_ANEXO belongs
    // to: 'N' for the note's attachments, 'T' for a title's. UNION drops equal rows, so a title
    // reached both by a due-date row and by a settlement shows each file once. In the second
    // branch the first NOT EXISTS tests the note, not the title: a single due-date row for the
    // note leaves that branch empty. ORIGEM for title 123 reads "Título - 123".
    m_anexos = std::make_unique<Query>(framework::DataBase());
    m_anexos->setObjectName(QStringLiteral("Q_NotaEntradaAnexos"));
    // The note's own files; those of its titles (outside its due-date rows
    // and no settlement payment), of the titles of its due-date rows, and of
    // the titles paying a settlement that includes it.
    m_anexos->setSql(
        {QStringLiteral("SELECT X.TIPO, X.ORIGEM, X.DESCRICAO, X.NOME_ARQUIVO, X.ID_ANEXO FROM ("),
         QStringLiteral("SELECT 'N' AS TIPO, 'Nota Entrada' AS ORIGEM, A.DESCRICAO, A.NOME_ARQUIVO,"),
         QStringLiteral("       A.ID_NOTA_ENTRADA_ANEXOS AS ID_ANEXO"),
         QStringLiteral("  FROM XARVO_MAT.NOTA_ENTRADA_ANEXOS A"),
         QStringLiteral(" WHERE A.SEQUENCIAL_NOTA_ENTRADA = CAST(:SEQUENCIAL_NOTA_ENTRADA AS integer)"),
         QStringLiteral("UNION"),
         QStringLiteral("SELECT 'T', 'Título' || ' - ' || T.NUMERO_TITULO, A.DESCRICAO, A.NOME_ARQUIVO, A.ID_TITULO_PAGAR_ANEXOS"),
         QStringLiteral("  FROM XARVO_FIN.TITULO_PAGAR_ANEXOS A"),
         QStringLiteral("  JOIN XARVO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR"),
         QStringLiteral(" WHERE T.SEQUENCIAL_NOTA_ENTRADA = CAST(:SEQUENCIAL_NOTA_ENTRADA AS integer)"),
         QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM XARVO_MAT.VENCIMENTOS_NOTA V"),
         QStringLiteral("                    WHERE V.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA)"),
         QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM XARVO_PEC.ACERTO_FORMA_PAGAMENTO P"),
         QStringLiteral("                    WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)"),
         QStringLiteral("UNION"),
         QStringLiteral("SELECT 'T', 'Título' || ' - ' || T.NUMERO_TITULO, A.DESCRICAO, A.NOME_ARQUIVO, A.ID_TITULO_PAGAR_ANEXOS"),
         QStringLiteral("  FROM XARVO_MAT.VENCIMENTOS_NOTA V"),
         QStringLiteral("  JOIN XARVO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR"),
         QStringLiteral("  JOIN XARVO_FIN.TITULO_PAGAR_ANEXOS A ON A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"),
         QStringLiteral(" WHERE V.SEQUENCIAL_NOTA_ENTRADA = CAST(:SEQUENCIAL_NOTA_ENTRADA AS integer)"),
         QStringLiteral("UNION"),
         QStringLiteral("SELECT 'T', 'Título' || ' - ' || T.NUMERO_TITULO, A.DESCRICAO, A.NOME_ARQUIVO, A.ID_TITULO_PAGAR_ANEXOS"),
         QStringLiteral("  FROM XARVO_PEC.ACERTO_NOTA_FISCAL NF"),
         QStringLiteral("  JOIN XARVO_PEC.ACERTO AC ON AC.ID_ACERTO = NF.ID_ACERTO"),
         QStringLiteral("  JOIN XARVO_PEC.ACERTO_FORMA_PAGAMENTO P ON P.ID_ACERTO = AC.ID_ACERTO"),
         QStringLiteral("  JOIN XARVO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR"),
         QStringLiteral("  JOIN XARVO_FIN.TITULO_PAGAR_ANEXOS A ON A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"),
         QStringLiteral(" WHERE NF.SEQUENCIAL_NOTA_ENTRADA = CAST(:SEQUENCIAL_NOTA_ENTRADA AS integer)"),
         QStringLiteral(") X ORDER BY X.TIPO, X.ID_ANEXO")});
    // The labels are set when the caller opens the query, since this constructor leaves it closed.
    m_anexos->events().afterOpen = [](Query &q) {
        q.fieldByName(QStringLiteral("ORIGEM")).setDisplayLabel(QStringLiteral("Origem"));
        q.fieldByName(QStringLiteral("DESCRICAO")).setDisplayLabel(QStringLiteral("Descrição"));
        q.fieldByName(QStringLiteral("NOME_ARQUIVO")).setDisplayLabel(QStringLiteral("Arquivo"));
    };
    auto *v = new QVBoxLayout(clientArea());
    cxGridAnexos = new platform::ui::QueryGrid(m_anexos.get(), clientArea());
    cxGridAnexos->setObjectName(QStringLiteral("cxGridAnexos"));
    // The order here fixes the column indexes: NOME_ARQUIVO is column 2, and both the link
    // delegate and the click test below rely on that number. Moving a column means changing them
    // too.
    cxGridAnexos->queryModel()->setColumns(
        {QStringLiteral("ORIGEM"), QStringLiteral("DESCRICAO"), QStringLiteral("NOME_ARQUIVO")});
    cxGridAnexos->horizontalHeader()->setDefaultSectionSize(200);
    cxGridAnexos->horizontalHeader()->setStretchLastSection(true);
    // The view does not take ownership of a delegate, so the grid is also made its parent to have
    // it deleted.
    cxGridAnexos->setItemDelegateForColumn(2, new ComoLink(cxGridAnexos));
    v->addWidget(cxGridAnexos);
    // The clicked index serves just for the column test; the row opened is the query's current
    // one, so the grid must already have moved the query to the clicked row.
    platform::ui::connectGuarded(cxGridAnexos, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        if (i.column() == 2)
            cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick();
    });
    resize(700, 300);
}

// Defined here, where Query is a complete type; the header merely declares it, and unique_ptr
// needs the full type to delete it.
TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::~TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada() = default;

QString TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick()
{
    // A closed or empty query has no current row to read, so the result is an empty path and
    // nothing is opened.
    if (!m_anexos->isActive() || m_anexos->isEmpty())
        return {};
    const QVariant id = m_anexos->fieldByName(QStringLiteral("ID_ANEXO")).value();
    auto &db = framework::DataBase();
    // The two attachment tables number their rows separately, so the id alone is ambiguous: id 15
    // with TIPO 'N' is loaded by leAnexoNotaEntrada, and id 15 with 'T' by leAnexo.
    const bool daNota = m_anexos->fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("N");
    return abreAnexo(daNota ? leAnexoNotaEntrada(db, id) : leAnexo(db, id), abridor);
}

} // namespace payables
