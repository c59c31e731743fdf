/*
 * Turns the kind of an occurrence into the mask, text and enabled state of its complement field,
 * and keeps the current row of MainTable in step. A kind comes in by typing or through the search,
 * and both ways end in DBEdit1Exit, which reads the kind and rebuilds the complement. The
 * complement has no DataLink: AdrockMaskEdit1Change copies typed text to COMPLEMENTO, while code
 * that sets the field itself blocks its signals and writes COMPLEMENTO directly. MainTable must be
 * set before the form is shown, because liga binds the controls but does not set it.
 */
#include "U_Titulo_Pagar_Detalhe_Ocorrencia.h"

#include "ocorrencias.h"

#include "framework/database.h"
#include "framework/globalforms.h"
#include "framework/globalroutines.h"
#include "framework/search/tf_pesquisaglobal.h"

#include "platform/db/query.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>

namespace payables {

using platform::db::Query;
using platform::ui::DataLink;

namespace {

// Gives a disabled field the window's background so that it reads as closed. setColor without a
// colour group changes the active, inactive and disabled groups together.
void pintaComplemento(QLineEdit *e, bool habilitado)
{
    e->setEnabled(habilitado);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, habilitado ? QColor(Qt::white) : p.color(QPalette::Window));
    e->setPalette(p);
}

} // namespace

TF_Titulo_Pagar_Detalhe_Ocorrencia::TF_Titulo_Pagar_Detalhe_Ocorrencia(QWidget *parent) : TF_DetailGrid2(parent)
{
    setObjectName(QStringLiteral("F_Titulo_Pagar_Detalhe_Ocorrencia"));
    setCaption("TF_Titulo_Pagar_Detalhe_Ocorrencia", "Detalhes Ocorrências");
    auto *g = new QGridLayout(clientArea());
    g->addWidget(new QLabel(QStringLiteral("Data"), clientArea()), 0, 0);
    DBDateEdit1 = new QDateEdit(clientArea());
    DBDateEdit1->setObjectName(QStringLiteral("DBDateEdit1"));
    DBDateEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    g->addWidget(DBDateEdit1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Ocorrência"), clientArea()), 1, 0);
    DBEdit1 = new QLineEdit(clientArea());
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    g->addWidget(DBEdit1, 1, 1);
    b_ocorrencia = new QToolButton(clientArea());
    b_ocorrencia->setObjectName(QStringLiteral("b_ocorrencia"));
    b_ocorrencia->setText(QStringLiteral("..."));
    b_ocorrencia->setToolTip(QStringLiteral("Pesquisar ocorrência (F3)"));
    b_ocorrencia->setFocusPolicy(Qt::NoFocus);
    g->addWidget(b_ocorrencia, 1, 2);
    DBText1 = new QLineEdit(clientArea());
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setReadOnly(true);
    DBText1->setFocusPolicy(Qt::NoFocus);
    g->addWidget(DBText1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Complemento"), clientArea()), 2, 0);
    AdrockMaskEdit1 = new QLineEdit(clientArea());
    AdrockMaskEdit1->setObjectName(QStringLiteral("AdrockMaskEdit1"));
    AdrockMaskEdit1->setMaxLength(250);
    g->addWidget(AdrockMaskEdit1, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Observação"), clientArea()), 3, 0, Qt::AlignTop);
    DBMemo1 = new QPlainTextEdit(clientArea());
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    g->addWidget(DBMemo1, 3, 1, 1, 3);
    g->setColumnStretch(3, 1);
    g->setRowStretch(3, 1);

    // WidgetShortcut limits F3 to the time DBEdit1 has the focus. The action clicks the button, so
    // key and mouse share one guarded slot.
    auto *f3 = new QAction(DBEdit1);
    f3->setShortcut(QKeySequence(Qt::Key_F3));
    f3->setShortcutContext(Qt::WidgetShortcut);
    DBEdit1->addAction(f3);
    connect(f3, &QAction::triggered, b_ocorrencia, [this] {
        if (b_ocorrencia->isEnabled())
            b_ocorrencia->click();
    });
    platform::ui::connectGuarded(b_ocorrencia, &QToolButton::clicked, this, [this] { b_ocorrenciaClick(); });
    platform::ui::connectGuarded(AdrockMaskEdit1, &QLineEdit::textChanged, this, [this] { AdrockMaskEdit1Change(); });
    platform::ui::ExitHandler::set(DBEdit1, [this] { DBEdit1Exit(); });
    resize(620, 300);
}

// Keeps a pointer to titulo without owning it, so that query must live as long as DBEdit1Exit can
// run.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::liga(Query &ocorrencias, Query &titulo)
{
    m_titulo = &titulo;
    DataLink::bind(DBDateEdit1, &ocorrencias, QStringLiteral("DATA"));
    DataLink::bind(DBEdit1, &ocorrencias, QStringLiteral("ID_OCORRENCIA_PAGAR"));
    DataLink::bind(DBMemo1, &ocorrencias, QStringLiteral("OBSERVACAO"));
    DataLink::bind(DBText1, &ocorrencias, QStringLiteral("DESCRICAO_OCORRENCIA"));
}

// A row being inserted or edited gets the server's current day at midnight, so editing an older
// occurrence moves its date too. A row in Browse keeps its own.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::FormShow()
{
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow();
    Query &q = *MainTable;
    if (q.state() == Query::State::Insert || q.state() == Query::State::Edit)
        q.fieldByName(QStringLiteral("DATA")).setValue(framework::DataHoraServidor().date().startOfDay());
    DBDateEdit1->setEnabled(false);
    // Unblocked, clearing a leftover text would reach AdrockMaskEdit1Change and set COMPLEMENTO to
    // null.
    const QSignalBlocker calado(AdrockMaskEdit1);
    AdrockMaskEdit1->setInputMask(QString());
    AdrockMaskEdit1->clear();
    pintaComplemento(AdrockMaskEdit1, true);
    // With no kind remembered, the first exit from DBEdit1 with a known kind shapes the complement
    // anew.
    m_tipoLido.clear();
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::B_NovoClick()
{
    if (DBEdit1->isEnabled() && DBEdit1->isVisible())
        DBEdit1->setFocus(Qt::OtherFocusReason);
    TF_DetailGrid2::B_NovoClick();
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::b_ocorrenciaClick()
{
    DBEdit1->setFocus(Qt::OtherFocusReason);
    auto *busca = framework::F_PesquisaGlobal;
    if (!busca)
        return;
    // The list holds only the kinds the permission function grants. A code can also be typed,
    // which is why DBEdit1Exit checks the permission again.
    busca->Query->setSqlText(
        QStringLiteral("SELECT /*PRG #4044*/ O.DESCRICAO \"Descrição\", O.ID_OCORRENCIA_PAGAR \"Código\""
                       "  FROM XARVO_FIN.OCORRENCIA_PAGAR O"
                       " WHERE UPPER(O.DESCRICAO) LIKE :WordSearch"
                       "   AND XARVO_FIN.PKG_OCORRENCIA_PAGAR_PERMISSAO_USUARIO(O.ID_OCORRENCIA_PAGAR) = 1"
                       " ORDER BY O.DESCRICAO"));
    // Counts from one: the second column is the code, which goes into ID_OCORRENCIA_PAGAR below.
    busca->ResultField = 2;
    busca->WordSearch = true;
    const QVariant escolha = busca->Open();
    if (escolha.isNull() || !escolha.isValid())
        return;
    Query &q = *MainTable;
    if (q.state() == Query::State::Browse)
        q.edit();
    q.fieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).setValue(escolha);
    // Setting the field does not leave the control, so the exit step is run by hand.
    DBEdit1Exit();
}

// Rebuilds the complement when the kind differs from m_tipoLido, then refreshes the description.
// After kind 5 was read, leaving with 5 again keeps the typed complement, while leaving with 7
// replaces it. An unknown code skips the rebuild and empties the description.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::DBEdit1Exit()
{
    Query &q = *MainTable;
    const QVariant id = q.fieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).value();
    const auto tipo = leTipoOcorrencia(q.session(), id);
    // Leaving the field again with the same kind keeps what was typed since.
    const bool outroTipo = id.toString() != m_tipoLido;
    if (tipo && (outroTipo || !tipo->permitido)) {
        const QSignalBlocker calado(AdrockMaskEdit1);
        AdrockMaskEdit1->setInputMask(QString());
        if (!tipo->permitido) {
            platform::ui::Messages::error(mensagemTipoNaoPermitido(framework::RetornaUsuario(), tipo->descricao), this);
            DBEdit1->setFocus(Qt::OtherFocusReason);
            // The lines below count on this call not returning; otherwise a refused kind would
            // shape the complement and be remembered.
            platform::ui::abortSilently();
        }
        const auto campo =
            campoComplemento(*tipo, m_titulo ? m_titulo->fieldByName(QStringLiteral("NUMERO_TITULO")).asString() : QString(),
                             m_titulo ? m_titulo->fieldByName(QStringLiteral("NUMERO_TITULO_BANCO")).asString() : QString());
        if (q.state() == Query::State::Browse)
            q.edit();
        // The mask goes in before the text, so that setText fits the text to it. COMPLEMENTO takes
        // campo.texto itself, without the mask's separators.
        AdrockMaskEdit1->setInputMask(campo.mascara);
        if (campo.texto) {
            AdrockMaskEdit1->setText(*campo.texto);
            q.fieldByName(QStringLiteral("COMPLEMENTO")).setValue(*campo.texto);
        } else {
            AdrockMaskEdit1->clear();
            q.fieldByName(QStringLiteral("COMPLEMENTO")).setValue(QVariant());
        }
        pintaComplemento(AdrockMaskEdit1, campo.habilitado);
        m_tipoLido = id.toString();
    }
    if (q.state() == Query::State::Browse)
        q.edit();
    q.fieldByName(QStringLiteral("DESCRICAO_OCORRENCIA")).setValue(tipo ? tipo->descricao : QString());
}

// Under a mask such as 99/99/9999, "12/03/2024" is stored as 12032024. An unfilled mask leaves
// just its separators, so no digit remains and null is stored.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::AdrockMaskEdit1Change()
{
    Query &q = *MainTable;
    if (q.state() == Query::State::Browse)
        q.edit();
    QString texto = AdrockMaskEdit1->text();
    // A date keeps its digits alone.
    if (!AdrockMaskEdit1->inputMask().isEmpty())
        texto.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    q.fieldByName(QStringLiteral("COMPLEMENTO")).setValue(texto.isEmpty() ? QVariant() : QVariant(texto));
}

} // namespace payables
