/*
 * Lets the user set where each part of a cheque is printed for one bank, working directly on the
 * bank row passed in. A table gives each of the six parts its button, its dialog and its two
 * columns; the cheque form builds a button per entry, and a click opens the one dialog class with
 * that entry. The editors are bound to the row through DataLink, and the closing buttons pass
 * pending text to it through confirma. Nothing here posts the row, and the row must outlive both
 * forms.
 */
#include "bancocheque.h"

#include "framework/NumEdit.h"

#include "platform/db/query.h"
#include "platform/ui/datalink.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/slotguard.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>
#include <vector>

namespace modalidade {

using platform::ui::DataLink;
using platform::ui::connectGuarded;

const std::array<ParteCheque, 6> &partesCheque()
{
    // The entry order is shared: botoes uses the same indexes, and the form places the buttons by
    // fixed index, so moving an entry here also moves its button on the drawing. An & in a text
    // marks the letter of the keyboard shortcut.
    static const std::array<ParteCheque, 6> partes = {{
        {"B_Valor", "&R$ 1.234,78", "F_BancoDetalheChequeValores", "Informe os valores...", "LINHA_VALOR",
         "COLUNA_VALOR"},
        {"B_Extenso1", "(&Hum mil, Duzentos e trinta e quatro reais e Setenta e ", "F_BancoDetalheChequeExtenso1",
         "Informe os Valores...", "LINHA_EXTENSO1", "COLUNA_EXTENSO1"},
        {"B_Extenso2", "&Oito Centavos) ******************************************", "F_BancoDetalheChequeExtenso2",
         "Informe os Valores...", "LINHA_EXTENSO2", "COLUNA_EXTENSO2"},
        {"B_Nominal", "Nome da Empresa", "F_BancoDetalheChequeNominal", "Informe o Valor...", "LINHA_NOMINAL",
         "COLUNA_NOMINAL"},
        {"B_Data", "Cidade, Dia de Mês ", "F_BancoDetalheChequeData", "Informe os Valores...", "LINHA_DATA",
         "COLUNA_DATA"},
        {"B_Ano", "Ano", "F_BancoDetalheChequeAno", "Informe os Valores...", "LINHA_ANO", "COLUNA_ANO"},
    }};
    return partes;
}

namespace {

framework::TNumEdit *posicao(QWidget *pai, platform::db::Query &banco, const char *nome, const char *coluna)
{
    auto *e = new framework::TNumEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setDecimals(0);
    DataLink::bind(e, &banco, QLatin1String(coluna));
    return e;
}

QToolButton *botao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    return b;
}

QLabel *texto(QWidget *pai, const QString &t)
{
    auto *l = new QLabel(t, pai);
    // The colour is fixed because the cheque's background is fixed and light; a dark theme's text
    // colour would be hard to read on it.
    l->setStyleSheet(QStringLiteral("color: black;"));
    return l;
}

// Takes what the editors hold into the bank row. The values are read first:
// the row going into edit shows the row again in every bound editor.
void confirma(platform::db::Query &banco, std::initializer_list<QWidget *> editores)
{
    std::vector<std::pair<QString, QVariant>> valores;
    // Only editors with a pending change are collected. When there are none the function ends
    // before edit(), so closing an untouched dialog does not put the row into edit.
    for (QWidget *e : editores)
        if (const DataLink *l = DataLink::of(e); l && l->isModified())
            valores.emplace_back(l->fieldName(), l->editorValue());
    if (valores.empty())
        return;
    // A row already in Edit or Insert is left in that state; only a browsed row has to be opened
    // before its fields are set.
    if (banco.state() == platform::db::Query::State::Browse)
        banco.edit();
    for (const auto &[campo, valor] : valores)
        banco.fieldByName(campo).setValue(valor);
}

} // namespace

// ---------------------------------------------------------------- position dialog

TCF_BancoDetalheChequeValores::TCF_BancoDetalheChequeValores(platform::db::Query &banco, const ParteCheque &parte,
                                                             QWidget *parent)
    : QDialog(parent)
{
    // Name and caption come from the part, so the six dialogs can be told apart although they
    // share one class.
    setObjectName(QLatin1String(parte.dialogo));
    setWindowTitle(QString::fromUtf8(parte.titulo));
    auto *f = new QFormLayout(this);
    SpinEdit1 = posicao(this, banco, "SpinEdit1", parte.linha);
    SpinEdit2 = posicao(this, banco, "SpinEdit2", parte.coluna);
    f->addRow(QStringLiteral("Linha"), SpinEdit1);
    f->addRow(QStringLiteral("Coluna"), SpinEdit2);
    B_Ok = botao(this, "B_Ok", QStringLiteral("&Ok"));
    B_Cancela = botao(this, "B_Cancela", QStringLiteral("&Cancela"));
    auto *h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(B_Ok);
    h->addWidget(B_Cancela);
    f->addRow(h);
    // A value still being typed goes into the row whichever button closes.
    connectGuarded(B_Ok, &QToolButton::clicked, this, [this, &banco] {
        confirma(banco, {SpinEdit1, SpinEdit2});
        accept();
    });
    // Cancela differs from Ok only in the dialog's result code, which ParteClick does not read.
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this, &banco] {
        confirma(banco, {SpinEdit1, SpinEdit2});
        reject();
    });
}

void TCF_BancoDetalheChequeValores::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    SpinEdit1->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- cheque form

TF_BancoDetalheCheque::TF_BancoDetalheCheque(platform::db::Query &banco, QWidget *parent)
    : TF_Single_Form5(parent), m_banco(banco)
{
    setObjectName(QStringLiteral("F_BancoDetalheCheque"));
    setCaption("TF_BancoDetalheCheque", "Cheque");
    auto *v = new QVBoxLayout(clientArea());
    auto *f = new QFormLayout;
    DBEdit1 = new QLineEdit(clientArea());
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DataLink::bind(DBEdit1, &banco, QStringLiteral("QUANTIDADE_LINHAS"));
    DBEdit2 = new QLineEdit(clientArea());
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DataLink::bind(DBEdit2, &banco, QStringLiteral("LARGURA"));
    f->addRow(QStringLiteral("Quantidade Linhas"), DBEdit1);
    f->addRow(QStringLiteral("Largura"), DBEdit2);
    v->addLayout(f);

    // The drawing of a cheque.
    auto *cheque = new QFrame(clientArea());
    cheque->setObjectName(QStringLiteral("Panel_Cheque"));
    cheque->setFrameShape(QFrame::Box);
    cheque->setAutoFillBackground(true);
    // The selector names the frame, so its background and border do not spread to the buttons and
    // labels inside it.
    cheque->setStyleSheet(QStringLiteral("#Panel_Cheque { background: #f4f1e4; border: 1px solid #555; }"));
    auto *g = new QGridLayout(cheque);
    const auto &partes = partesCheque();
    for (std::size_t i = 0; i < partes.size(); ++i) {
        botoes[i] = botao(cheque, partes[i].botao, QString::fromUtf8(partes[i].texto));
        botoes[i]->setAutoRaise(true);
        connectGuarded(botoes[i], &QToolButton::clicked, this, [this, i] { ParteClick(i); });
    }
    auto *assinatura = new QFrame(cheque);
    assinatura->setFrameShape(QFrame::HLine);
    assinatura->setMinimumWidth(220);
    g->addWidget(botoes[0], 0, 3, Qt::AlignRight);
    g->addWidget(texto(cheque, QStringLiteral("Pague por este cheque")), 1, 0);
    g->addWidget(botoes[1], 1, 1, 1, 3, Qt::AlignLeft);
    g->addWidget(botoes[2], 2, 0, 1, 4, Qt::AlignLeft);
    g->addWidget(texto(cheque, QStringLiteral("Nominal a")), 3, 0);
    g->addWidget(botoes[3], 3, 1, 1, 3, Qt::AlignLeft);
    // Date and year share a layout of their own, so they stay side by side at the right edge
    // whatever width the grid columns take.
    auto *data = new QHBoxLayout;
    data->addStretch();
    data->addWidget(botoes[4]);
    data->addWidget(botoes[5]);
    g->addLayout(data, 4, 0, 1, 4);
    g->addWidget(assinatura, 5, 2, 1, 2, Qt::AlignRight | Qt::AlignBottom);
    g->addWidget(texto(cheque, QStringLiteral("Assinatura")), 6, 2, 1, 2, Qt::AlignRight);
    g->setRowMinimumHeight(5, 30);
    v->addWidget(cheque, 1);
    resize(640, 340);
}

void TF_BancoDetalheCheque::ParteClick(std::size_t indice)
{
    // The dialog lives on the stack for one modal run. Its result can be ignored because both of
    // its buttons have already written the values into the row.
    TCF_BancoDetalheChequeValores dialogo(m_banco, partesCheque().at(indice), this);
    platform::ui::ModalRunner::run(dialogo);
}

void TF_BancoDetalheCheque::B_SairClick()
{
    // What is still being typed goes into the bank row.
    confirma(m_banco, {DBEdit2, DBEdit1});
    // Comes last so that the row already has the typed values when the base class handles the
    // exit.
    TF_Single_Form5::B_SairClick();
}

} // namespace modalidade
