/*
 * Searches postcodes by address in a modal window and passes the chosen one to the single-postcode
 * lookup. The search button and the menu fill the grid through m_consulta. Menu items and a double
 * click press the inherited OK and Cancel buttons, so the dialog ends in one way only. Pesquisa
 * then reads the selected row, so the grid has to keep its selection after the window closes.
 */
#include "U_CEP.h"

#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/slotguard.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace integrations {

namespace {

// Column order of grdCEP. The header labels and the valores array in btnLocalizarClick follow the
// same order and must change with it.
enum Coluna { ColCep, ColEndereco, ColBairro, ColMunicipio, ColUf };

QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

TF_CEP::TF_CEP(platform::db::Session &dataBase, QWidget *parent, ServicoCepConfig config)
    : TFilter5(parent), m_consulta(dataBase, std::move(config))
{
    // The TFilter5 constructor has already named the window "Filter5"; this later call replaces
    // that name.
    setObjectName(QStringLiteral("F_CEP"));
    setWindowTitle(QStringLiteral("Pesquisa CEP"));
    auto *layout = new QVBoxLayout(clientArea());
    auto *form = new QFormLayout;
    edtEndereco = edit(clientArea(), "edtEndereco");
    edtBairro = edit(clientArea(), "edtBairro");
    edtMunicipio = edit(clientArea(), "edtMunicipio");
    edtUF = edit(clientArea(), "edtUF");
    edtUF->setMaxLength(2);
    edtLimite = new QSpinBox(clientArea());
    edtLimite->setObjectName(QStringLiteral("edtLimite"));
    // The minimum of 1 means a search is never sent with a limit of zero.
    edtLimite->setRange(1, 9999);
    edtLimite->setValue(30);
    form->addRow(QStringLiteral("Endereço"), edtEndereco);
    form->addRow(QStringLiteral("Bairro"), edtBairro);
    form->addRow(QStringLiteral("Município"), edtMunicipio);
    form->addRow(QStringLiteral("UF"), edtUF);
    form->addRow(QStringLiteral("Limitar ao máximo"), edtLimite);
    layout->addLayout(form);
    btnLocalizar = new QPushButton(QStringLiteral("&Localizar"), clientArea());
    btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    layout->addWidget(btnLocalizar);
    grdCEP = new QTableWidget(0, 5, clientArea());
    grdCEP->setObjectName(QStringLiteral("grdCEP"));
    grdCEP->setHorizontalHeaderLabels({QStringLiteral("CEP"), QStringLiteral("Endereco"), QStringLiteral("Bairro"),
                                       QStringLiteral("Municipio"), QStringLiteral("UF")});
    grdCEP->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCEP->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCEP->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCEP->horizontalHeader()->setStretchLastSection(true);
    // Without this policy the grid would not emit customContextMenuRequested and the pop-up menu
    // would not open.
    grdCEP->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(grdCEP, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *localizar = PopupMenu1->addAction(QStringLiteral("&Localizar"));
    QAction *ok = PopupMenu1->addAction(QStringLiteral("OK"));
    QAction *cancela = PopupMenu1->addAction(QStringLiteral("Cancela"));
    // For a scroll area such as this table the signal's position is relative to the viewport, so
    // it is mapped from there and not from the grid.
    connect(grdCEP, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(grdCEP->viewport()->mapToGlobal(at)); });
    platform::ui::connectGuarded(btnLocalizar, &QPushButton::clicked, this, [this] { btnLocalizarClick(); });
    platform::ui::connectGuarded(localizar, &QAction::triggered, this, [this] { btnLocalizarClick(); });
    // Pressing the button, instead of calling done() here, keeps the commit of the typed field in
    // SpeedButton2Click.
    platform::ui::connectGuarded(ok, &QAction::triggered, this, [this] { SpeedButton2->click(); });
    platform::ui::connectGuarded(cancela, &QAction::triggered, this, [this] { SpeedButton1->click(); });
    platform::ui::connectGuarded(grdCEP, &QTableWidget::cellDoubleClicked, this, [this] { SpeedButton2->click(); });
    resize(640, 420);
}

void TF_CEP::btnLocalizarClick()
{
    // Runs before the grid is cleared, so the earlier rows stay if the search throws.
    const auto lista = m_consulta.ConsultaEndereco(edtEndereco->text(), edtBairro->text(), edtMunicipio->text(),
                                                   edtUF->text(), edtLimite->value());
    grdCEP->setRowCount(0);
    for (const TDadosCEP &d : lista) {
        const int row = grdCEP->rowCount();
        grdCEP->insertRow(row);
        const QString valores[] = {d.CEP, d.Endereco, d.Bairro, d.Municipio, d.UF};
        // The enumerators run from 0 to 4, so c serves both as grid column and as index into
        // valores.
        for (int c = ColCep; c <= ColUf; ++c)
            grdCEP->setItem(row, c, new QTableWidgetItem(valores[c]));
    }
    // Selecting the first row lets OK be pressed straight away. With no rows the current row stays
    // at -1, which Pesquisa answers with -2.
    if (grdCEP->rowCount() > 0)
        grdCEP->setCurrentCell(0, ColCep);
    grdCEP->setFocus();
}

int TF_CEP::Pesquisa()
{
    // OK on an empty grid counts as no choice, just like Cancel.
    if (platform::ui::ModalRunner::run(*this) != platform::ui::mrOk || grdCEP->currentRow() < 0)
        return -2;
    return Consulta(grdCEP->item(grdCEP->currentRow(), ColCep)->text());
}

} // namespace integrations
