/*
 * Asks the user for the priority, the observation and, if needed, the rural property of a
 * monitoring request, and keeps the answers for the caller to read. The constructor builds the
 * controls and prepares the property query without opening it; showing the window runs FormShow,
 * which opens the query and resets the answers except the priority. The list of property ids
 * therefore has to be stored before the window is shown. The "&Solicitar" button sets
 * vConfirmaSolicitacao and ends the dialog, after which prioridade(), observacao() and
 * propriedade() give the choices.
 */
#include "U_OrdemCompraDetalhePrioridadeMonitoramento.h"

#include "controls.h"
#include "database.h"

#include "platform/db/query.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using platform::db::Query;

namespace purchase_orders {

TF_OrdemCompraDetalhePrioridadeMonitoramento::TF_OrdemCompraDetalhePrioridadeMonitoramento(QWidget *parent)
    : framework::TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_OrdemCompraDetalhePrioridadeMonitoramento"));
    setCaption("TF_OrdemCompraDetalhePrioridadeMonitoramento", "Prioridade Solicitação Monitoramento");
    B_Sair->setText(QStringLiteral("&Cancelar"));
    // "&Solicitar" comes first, then the base's close button.
    QAction *sair = nullptr;
    // The toolbar holds actions, not buttons, so the action that wraps B_Sair is looked up here to
    // serve as the insertion point of the new button.
    for (QAction *a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == B_Sair)
            sair = a;
    btnSolicitar = addToolButton("btnSolicitar", "TF_OrdemCompraDetalhePrioridadeMonitoramento", "&Solicitar",
                                 "Solicitar", sair);
    btnSolicitar->setProperty("tag", 1);
    B_Sair->setProperty("tag", 2);
    btnSolicitar->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));

    m_propriedade = std::make_unique<Query>(framework::DataBase());
    m_propriedade->setObjectName(QStringLiteral("Q_Propriedade"));
    // FormShow takes column 0 as the value of the list entry and finds the text by the alias
    // "Descrição", so the id must stay the first column and the alias must keep its spelling.
    m_propriedade->setSql({" SELECT A.id_propriedade_rural , ",
                           "        A.descricao AS \"Descrição\", A.cep AS \"Cep\",",
                           "        A.endereco || ' ' || A.numero AS \"Endereço\", A.telefone AS \"Telefone\"",
                           "   FROM XARVO_PEC.PROPRIEDADE_RURAL A",
                           "  WHERE A.ID_PROPRIEDADE_RURAL IN (select numero from xarvo.clausula_in where chave = 26)",
                           "  ORDER BY A.descricao"});

    auto *layout = new QVBoxLayout(clientArea());
    pnlPropriedade = new QFrame(clientArea());
    pnlPropriedade->setObjectName(QStringLiteral("pnlPropriedade"));
    auto *lp = new QHBoxLayout(pnlPropriedade);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(new QLabel(QStringLiteral("Propriedade Rural"), pnlPropriedade));
    cmbPropriedade = new QComboBox(pnlPropriedade);
    cmbPropriedade->setObjectName(QStringLiteral("cmbPropriedade"));
    lp->addWidget(cmbPropriedade, 1);
    layout->addWidget(pnlPropriedade);

    auto *prioridade = new QGroupBox(QStringLiteral("Prioridade da Consulta"), clientArea());
    prioridade->setObjectName(QStringLiteral("rgPrioridade"));
    auto *lr = new QHBoxLayout(prioridade);
    rgPrioridade = new QButtonGroup(this);
    const char *const itens[] = {"Normal", "Urgente"};
    for (int i = 0; i < 2; ++i) {
        auto *r = new QRadioButton(QString::fromUtf8(itens[i]), prioridade);
        r->setObjectName(QStringLiteral("rbPrioridade%1").arg(i));
        // The button id is the priority itself: 0 for Normal and 1 for Urgente, which prioridade()
        // returns unchanged.
        rgPrioridade->addButton(r, i);
        lr->addWidget(r);
    }
    lr->addStretch();
    rgPrioridade->button(0)->setChecked(true);
    layout->addWidget(prioridade);

    auto *grupo = new QGroupBox(QStringLiteral("Observação"), clientArea());
    auto *lo = new QVBoxLayout(grupo);
    mmObservacao = new QPlainTextEdit(grupo);
    mmObservacao->setObjectName(QStringLiteral("mmObservacao"));
    lo->addWidget(mmObservacao);
    layout->addWidget(grupo, 1);

    framework::ReorganizaBarraFerramentas(ToolBar1);
    platform::ui::connectGuarded(btnSolicitar, &QToolButton::clicked, this, [this] { btnSolicitarClick(); });
    resize(520, 320);
}

TF_OrdemCompraDetalhePrioridadeMonitoramento::~TF_OrdemCompraDetalhePrioridadeMonitoramento() = default;

void TF_OrdemCompraDetalhePrioridadeMonitoramento::showEvent(QShowEvent *event)
{
    framework::TF_Single_Form5::showEvent(event);
    platform::ui::guarded([this] { FormShow(); });
}

// The priority is left as it is, so a value set with definePrioridade() before showing survives,
// and a window shown again keeps its last one.
void TF_OrdemCompraDetalhePrioridadeMonitoramento::FormShow()
{
    vConfirmaSolicitacao = false;
    mmObservacao->clear();
    m_propriedade->close();
    m_propriedade->open();
    cmbPropriedade->clear();
    for (int row = 0; row < m_propriedade->recordCount(); ++row)
        cmbPropriedade->addItem(m_propriedade->valueAt(row, m_propriedade->fieldIndex(QStringLiteral("Descrição"))).toString(),
                                m_propriedade->valueAt(row, 0));
    m_propriedade->first();
    // Index -1 leaves nothing selected, which propriedade() turns into a null value.
    cmbPropriedade->setCurrentIndex(m_propriedade->isEmpty() ? -1 : 0);
    // With a single property the panel is hidden but that property stays selected, so
    // propriedade() still returns it.
    pnlPropriedade->setVisible(m_propriedade->recordCount() > 1);
}

int TF_OrdemCompraDetalhePrioridadeMonitoramento::prioridade() const
{
    // QButtonGroup gives -1 when no button is checked; that counts as Normal.
    return rgPrioridade->checkedId() < 0 ? 0 : rgPrioridade->checkedId();
}

void TF_OrdemCompraDetalhePrioridadeMonitoramento::definePrioridade(int valor)
{
    // A value other than 1 falls back to Normal, so 0, 2 or -1 check the first button.
    if (auto *b = rgPrioridade->button(valor == 1 ? 1 : 0))
        b->setChecked(true);
}

QString TF_OrdemCompraDetalhePrioridadeMonitoramento::observacao() const
{
    return mmObservacao->toPlainText();
}

QVariant TF_OrdemCompraDetalhePrioridadeMonitoramento::propriedade() const
{
    return cmbPropriedade->currentIndex() < 0 ? QVariant() : cmbPropriedade->currentData();
}

void TF_OrdemCompraDetalhePrioridadeMonitoramento::btnSolicitarClick()
{
    vConfirmaSolicitacao = true;
    done(platform::ui::mrOk);
}

} // namespace purchase_orders
