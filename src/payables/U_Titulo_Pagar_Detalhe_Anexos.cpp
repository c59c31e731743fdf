/*
 * Edits one attachment row, where picking a file fills the name field at once but the file's
 * content is written only when the row is saved. Between those two moments the full path waits in
 * arquivoAnexado, set by B_AnexoClick and consumed by the OnCommit callback. liga ties the two
 * edits to the query's fields, and FormShow drops a path left from an earlier edit before the base
 * form is shown.
 */
#include "U_Titulo_Pagar_Detalhe_Anexos.h"

#include "anexos.h"

#include "framework/database.h"

#include "platform/db/query.h"
#include "platform/ui/datalink.h"
#include "platform/ui/slotguard.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <stdexcept>

namespace payables {

using platform::db::Query;

TF_Titulo_Pagar_Detalhe_Anexos::TF_Titulo_Pagar_Detalhe_Anexos(QWidget *parent) : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_Titulo_Pagar_Detalhe_Anexos"));
    setCaption("TF_Titulo_Pagar_Detalhe_Anexos", "Título Pagar Detalhe Anexos");
    escolheArquivo = [](QWidget *pai) {
        return QFileDialog::getOpenFileName(pai, QStringLiteral("Anexar arquivo"), QString(), QStringLiteral("*.*"));
    };
    auto *g = new QGridLayout(clientArea());
    g->addWidget(new QLabel(QStringLiteral("Arquivo"), clientArea()), 0, 0);
    DBEdit1 = new QLineEdit(clientArea());
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setReadOnly(true);
    g->addWidget(DBEdit1, 0, 1);
    B_Anexo = new QToolButton(clientArea());
    B_Anexo->setObjectName(QStringLiteral("B_Anexo"));
    B_Anexo->setText(QStringLiteral("..."));
    B_Anexo->setToolTip(QStringLiteral("Escolher o arquivo (F3)"));
    B_Anexo->setFocusPolicy(Qt::NoFocus);
    g->addWidget(B_Anexo, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Descrição"), clientArea()), 1, 0);
    DBEdit2 = new QLineEdit(clientArea());
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setMaxLength(250);
    g->addWidget(DBEdit2, 1, 1, 1, 2);
    g->setRowStretch(2, 1);
    platform::ui::connectGuarded(B_Anexo, &QToolButton::clicked, this, [this] { B_AnexoClick(); });
    resize(560, 160);

    // The chosen file is stored with the row, inside the save's transaction.
    OnCommit = [this](int operacao) {
        // With no newly picked file, as when just the description changes, the stored content is
        // left as it is.
        if (operacao != 0 || arquivoAnexado.isEmpty())
            return;
        // The file is read at save time, so one moved or deleted after being picked fails here,
        // and the exception carries its path and the system's error text.
        QFile arquivo(arquivoAnexado);
        if (!arquivo.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                         .arg(arquivoAnexado, arquivo.errorString())
                                         .toStdString());
        gravaConteudoAnexo(framework::DataBase(), MainTable->fieldByName(QStringLiteral("ID_TITULO_PAGAR_ANEXOS")).value(),
                           arquivo.readAll());
        // Cleared after the write, so a failed save keeps the path for another try and a later
        // save does not write the same file again.
        arquivoAnexado.clear();
    };
}

void TF_Titulo_Pagar_Detalhe_Anexos::liga(Query &anexos)
{
    platform::ui::DataLink::bind(DBEdit1, &anexos, QStringLiteral("NOME_ARQUIVO"));
    platform::ui::DataLink::bind(DBEdit2, &anexos, QStringLiteral("DESCRICAO"));
}

void TF_Titulo_Pagar_Detalhe_Anexos::FormShow()
{
    // Without this, a file picked in an abandoned edit would be stored with the next row saved.
    arquivoAnexado.clear();
    FirstTabField = DBEdit1;
    TF_DetailGrid5::FormShow();
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_NovoClick()
{
    DBEdit1->setFocus(Qt::OtherFocusReason);
    TF_DetailGrid5::B_NovoClick();
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_AnexoClick()
{
    const QString caminho = escolheArquivo(this);
    if (caminho.isEmpty())
        return;
    Query &q = *MainTable;
    // A row being browsed must enter edit before its field can be set; one already in insert or
    // edit keeps its state.
    if (q.state() == Query::State::Browse)
        q.edit();
    arquivoAnexado = caminho;
    // The row gets a name without folders: for /tmp/nota.pdf, fileName() passes nota.pdf to
    // nomeBaseArquivo.
    q.fieldByName(QStringLiteral("NOME_ARQUIVO")).setValue(nomeBaseArquivo(QFileInfo(caminho).fileName()));
    DBEdit2->setFocus(Qt::OtherFocusReason);
}

} // namespace payables
