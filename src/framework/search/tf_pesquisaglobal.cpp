#include "framework/search/tf_pesquisaglobal.h"

#include "framework/database.h"
#include "framework/search/wordsearch.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/slotguard.h"

#include <QCoreApplication>
#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace framework {

using platform::ui::connectGuarded;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent)
    : FormBase(parent)
    , Query(std::make_unique<platform::db::Query>(DataBase()))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setCaption("TF_PesquisaGlobal", "Pesquisa ");
    setResizable(true);
    B_OK = addToolButton("B_OK", "TF_PesquisaGlobal", "&OK", nullptr);
    B_Cancela = addToolButton("B_Cancela", "TF_PesquisaGlobal", "&Cancela", nullptr);
    B_Tabela = addToolButton("B_Tabela", "TF_PesquisaGlobal", "&Tabela", nullptr);
    ToolBar1->actions().last()->setVisible(false);

    PopupMenu1 = addPopupMenu("PopupMenu1");
    Pesquisar1 = addMenuAction(PopupMenu1, "Pesquisar1", "TF_PesquisaGlobal", "&Pesquisar",
                               QKeySequence(Qt::Key_F3));
    OK1 = PopupMenu1->addAction(QString());
    OK1->setObjectName(QStringLiteral("OK1"));
    OK1->setShortcut(QKeySequence(Qt::Key_Return));
    translateText(OK1, "TF_PesquisaGlobal", "&OK");
    Cancela1 = addMenuAction(PopupMenu1, "Cancela1", "TF_PesquisaGlobal", "&Cancela",
                             QKeySequence(Qt::Key_Escape));

    QWidget *client = clientArea();
    auto *layout = new QVBoxLayout(client);
    Panel1 = new QWidget(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    LabelModo = new QLabel(Panel1);
    LabelModo->setObjectName(QStringLiteral("Label1"));
    LabelModo->setText(QCoreApplication::translate("TF_PesquisaGlobal", "Modo de Pesquisa:"));
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    translateText(B_Pesquisa, "TF_PesquisaGlobal", "&Pesquisar");
    RadioButton1 = new QRadioButton(Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    translateText(RadioButton1, "TF_PesquisaGlobal", "Conteúdo",
                  "Considera o conteúdo do campo para executar a pesquisa");
    RadioButton2 = new QRadioButton(Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    translateText(RadioButton2, "TF_PesquisaGlobal", "Iniciado por",
                  "Considera o início do campo para executar a pesquisa");
    RadioButton3 = new QRadioButton(Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    translateText(RadioButton3, "TF_PesquisaGlobal", "Finalizado por",
                  "Considera o final do campo para executar a pesquisa");
    RadioButton1->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{Word_Search, B_Pesquisa, LabelModo, RadioButton1,
                                                       RadioButton2, RadioButton3})
        panel->addWidget(w);
    panel->setStretch(0, 1);

    PopupMenu2 = new QMenu(Word_Search);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Pesquisar2 = PopupMenu2->addAction(QString());
    Pesquisar2->setObjectName(QStringLiteral("Pesquisar2"));
    Pesquisar2->setShortcut(QKeySequence(Qt::Key_Return));
    translateText(Pesquisar2, "TF_PesquisaGlobal", "&Localizar");

    DBGrid1 = new platform::ui::QueryGrid(Query.get(), client);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
    resize(640, 420);
    Word_Search->installEventFilter(this);
    DBGrid1->installEventFilter(this);

    connectGuarded(B_OK, &QToolButton::clicked, this, [this] { done(platform::ui::mrOk); });
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { done(platform::ui::mrCancel); });
    connectGuarded(OK1, &QAction::triggered, this, [this] { B_OK->click(); });
    connectGuarded(Cancela1, &QAction::triggered, this, [this] { B_Cancela->click(); });
    connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { B_Pesquisa->click(); });
    connectGuarded(Pesquisar2, &QAction::triggered, this, [this] {
        B_Pesquisa->click();
        DBGrid1->setFocus();
    });
    connectGuarded(B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(); });
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { B_OK->click(); });
    connectGuarded(DBGrid1, &platform::ui::QueryGrid::titleClicked, this,
                   [this](const QString &field) { DBGrid1TitleClick(field); });
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

void TF_PesquisaGlobal::setWordParam()
{
    if (!WordSearch || Query->findParam(WordSearchParam) == nullptr)
        return;
    const PesquisaMode mode = RadioButton2->isChecked() ? PesquisaMode::IniciadoPor
        : RadioButton3->isChecked()                     ? PesquisaMode::FinalizadoPor
                                                        : PesquisaMode::Conteudo;
    Query->setParam(WordSearchParam, wordSearchValue(Word_Search->text(), mode));
}

QVariant TF_PesquisaGlobal::Open()
{
    // What showing the form does: the panel by WordSearch, an empty word,
    // then the statement opened. An error here propagates before the
    // dialog is shown.
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    setWordParam();
    Query->close();
    Query->open();

    struct CloseAfter {
        platform::db::Query &query;
        ~CloseAfter() { query.close(); }
    } closeAfter{*Query};
    if (platform::ui::ModalRunner::run(*this) != platform::ui::mrOk || Query->currentRow() < 0)
        return {};
    m_results.clear();
    for (int i = 0; i < Query->fieldCount(); ++i)
        m_results << Query->field(i).value();
    return GetResults(ResultField);
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    if (index < 1 || index > m_results.size())
        return {};
    return m_results.at(index - 1);
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    setWordParam();
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(const QString &field)
{
    const QString old = Query->sqlText();
    Query->close();
    Query->setSqlText(toggledTitleOrder(old, field));
    try {
        Query->open();
    } catch (const platform::db::DbError &) {
        platform::ui::Messages::error(QCoreApplication::translate("TF_PesquisaGlobal", "Erro no filtro!"),
                                      this);
        Query->close();
        Query->setSqlText(old);
        Query->open();
        platform::ui::abortSilently();
    }
}

void TF_PesquisaGlobal::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    if (WordSearch)
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
}

bool TF_PesquisaGlobal::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched == Word_Search) {
            Pesquisar2->trigger();
            return true;
        }
        if (enter && watched == DBGrid1) {
            B_OK->click();
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

} // namespace framework
