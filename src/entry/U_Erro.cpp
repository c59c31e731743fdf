/*
 * Shows an error in a modal dialog and keeps its technical text for the clipboard. Translate takes
 * an exception and TranslateMessage a plain text; both send messages marked CTB_ONLINE to the
 * accounting inconsistencies, and the rest mostly to mostra, which asks the database for the
 * user's wording. Without a database, or when the look-up fails, the original message is shown.
 * The technical text must be set before the dialog runs, since the copy command reads it while the
 * dialog is open.
 */
#include "U_Erro.h"

#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "platform/db/dberror.h"

#include "database.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/slotguard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace entry {

TF_Erro::TF_Erro(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    m_image2 = new QLabel(this);
    m_image2->setObjectName(QStringLiteral("Image2"));

    m_memo1 = new QPlainTextEdit(this);
    m_memo1->setObjectName(QStringLiteral("Memo1"));
    m_memo1->setReadOnly(true);
    m_memo1->setFrameShape(QFrame::NoFrame);
    m_memo1->setMinimumSize(360, 90);

    m_speedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    m_speedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    m_speedButton1->setDefault(true);

    m_popupMenu1 = new QMenu(this);
    m_popupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *copiar = m_popupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    copiar->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    QAction *fechar = m_popupMenu1->addAction(QStringLiteral("Fechar"));
    fechar->setObjectName(QStringLiteral("Fechar1"));
    fechar->setShortcut(Qt::Key_Return);
    // The action is also added to the dialog itself, so that its Return shortcut works while the
    // popup menu is closed.
    addAction(fechar);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popupMenu1->popup(mapToGlobal(pos)); });

    platform::ui::connectGuarded(copiar, &QAction::triggered, this, &TF_Erro::Copiarinformaestcnicas1Click);
    platform::ui::connectGuarded(fechar, &QAction::triggered, this, &TF_Erro::SpeedButton1Click);
    platform::ui::connectGuarded(m_speedButton1, &QPushButton::clicked, this, &TF_Erro::SpeedButton1Click);

    auto *top = new QHBoxLayout;
    top->addWidget(m_image1, 0, Qt::AlignTop);
    top->addWidget(m_memo1, 1);
    top->addWidget(m_image2, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_speedButton1, 0, Qt::AlignRight);
}

// Asks the database for the user's version of a message. The message itself comes back when there
// is no database, no translation (a null result) or a failed query, so a failure here does not
// hide the error being reported.
QString TF_Erro::mensagemUsuario(const QString &message)
{
    if (!framework::hasDataBase())
        return message;
    try {
        // An error inside a transaction leaves it aborted, and every
        // statement on that connection fails until it ends: ask through a
        // connection of our own then.
        platform::db::Session &session = framework::DataBase().transactionAborted() ? framework::SideConnection()
                                                                                     : framework::DataBase();
        const QVariant text =
            session.scalar(QStringLiteral("select xarvo.pkg_erro_mensagem_erro($1) AS mensagem"), {message});
        return text.isNull() ? message : text.toString();
    } catch (const std::exception &) {
        return message;
    }
}

void TF_Erro::Translate(std::exception_ptr error)
{
    // An on-line accounting error carries the inconsistencies its failed
    // statement took back with it (the error's detail): they are recorded
    // from there.
    try {
        // Rethrowing is the way to learn the type behind an exception_ptr. A null pointer skips
        // this and goes on to the generic message below.
        if (error)
            std::rethrow_exception(error);
    } catch (const platform::db::DbError &e) {
        if (e.message().contains(QLatin1String("CTB_ONLINE"))) {
            // The detail is passed on only if it looks like a JSON array, because it is later cast
            // to jsonb; any other text would make that statement fail. An empty string stands for
            // no detail.
            ProcessaInconsistencias(e.message(), e.detail().trimmed().startsWith(QLatin1Char('['))
                                                     ? e.detail().trimmed() : QString());
            return;
        }
        // Already in the user's words (a lost connection, a time-out): no
        // look-up, which could not run on a lost connection anyway; the
        // server's own text stays for the technical details.
        if (!e.technicalText().isEmpty()) {
            m_mensagemTecnica = e.technicalText();
            m_memo1->setPlainText(QString::fromUtf8(e.what()));
            platform::ui::ModalRunner::run(*this);
            return;
        }
    } catch (...) {
    }
    // Reached by errors of other types, and by database errors with neither the accounting mark
    // nor a technical text of their own.
    TranslateMessage(platform::ui::exceptionMessage(error));
}

void TF_Erro::TranslateMessage(const QString &message)
{
    if (message.contains(QLatin1String("CTB_ONLINE"))) {
        // A plain message has no detail to record from, so only inconsistencies already in the
        // session can be listed.
        ProcessaInconsistencias(message, QString());
        return;
    }
    mostra(message);
}

void TF_Erro::mostra(const QString &message)
{
    // The untranslated message is stored first; the box below may show different words.
    m_mensagemTecnica = message;
    m_memo1->setPlainText(mensagemUsuario(message));
    platform::ui::ModalRunner::run(*this);
}

// Records the pending inconsistencies, lists them in their own dialog and then empties them. The
// message is shown instead when there is no database, when recording fails or when the list is
// empty, so the user sees one dialog or the other.
void TF_Erro::ProcessaInconsistencias(const QString &message, const QString &pendentes)
{
    if (!framework::hasDataBase()) {
        mostra(message);
        return;
    }
    // The clean-up lambda holds this connection by reference and is used only within this method.
    auto &db = framework::DataBase();
    // The session's inconsistencies are emptied in every case once the list was made.
    const auto zera = [&db] {
        db.exec(QStringLiteral("SELECT XARVO_FIS.PKG_INCONSISTENCIA_CONTABIL_ZERA_INCONSISTENCIA()"));
        db.command(QStringLiteral("DELETE FROM XARVO_FIS.INCONSISTENCIA_CONTABILIZACAO"));
    };
    try {
        // With no detail, a null is bound instead of an empty string, which would not be valid
        // jsonb.
        db.exec(QStringLiteral("SELECT XARVO_FIS.PKG_INCONSISTENCIA_CONTABIL_GRAVA_INCONSISTENCIA(CAST($1 AS jsonb))"),
                {pendentes.isEmpty() ? QVariant() : QVariant(pendentes)});
    } catch (const std::exception &) {
        // Nothing could be recorded (an aborted transaction, a lost
        // connection): the user still sees the accounting error.
        mostra(message);
        // Leaves without the clean-up, whose statements would run on the same connection that has
        // just failed.
        return;
    }
    bool mostrou = false;
    try {
        TF_ProcessarContabilizacaoInconsistencia dialogo;
        dialogo.Q_Inconsistencia().close();
        dialogo.Q_Inconsistencia().open();
        // The query is tested before the dialog is run, so an empty list never opens a window.
        if (!dialogo.Q_Inconsistencia().isEmpty()) {
            platform::ui::ModalRunner::run(dialogo);
            mostrou = true;
        }
    } catch (...) {
        // The rows are removed before the exception goes on; otherwise the next accounting error
        // could list them again.
        zera();
        throw;
    }
    // The list dialog has been destroyed by now, at the end of the try block, so nothing is still
    // reading the rows being removed.
    zera();
    // No inconsistency behind the error: the error itself is shown.
    if (!mostrou)
        mostra(message);
}

QString TF_Erro::mensagemExibida() const
{
    return m_memo1->toPlainText();
}

QString TF_Erro::informacoesTecnicas() const
{
    // The shown text is read back from the box, so the copy holds exactly what the user saw, then
    // a blank line and the technical message.
    return QStringList{QStringLiteral("****** Mensagem Exibida ******"), mensagemExibida(), QString(),
                       QStringLiteral("****** Mensagem Técnica ******"), m_mensagemTecnica}
        .join(QLatin1Char('\n'));
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    QApplication::clipboard()->setText(informacoesTecnicas());
}

void TF_Erro::SpeedButton1Click()
{
    // Both the button and the menu's close action end here, and the modal run finishes with mrOk.
    done(platform::ui::mrOk);
}

} // namespace entry
