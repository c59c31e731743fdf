/*
 * Runs a modal look-up over a query the caller has already prepared. Open binds an empty word,
 * opens the statement and runs the dialog; the choosing callback copies the row's fields into
 * m_results, which is what GetResults reads. The search button binds the word again and re-opens
 * the same statement, while a title click changes the statement text itself. The word parameter is
 * read from the edit box and radio buttons at the moment it is bound, so it has to be set before
 * each open.
 */
#include "framework/search/tf_pesquisaglobal.h"

#include "framework/search/wordsearch.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/slotguard.h"

#include <QCoreApplication>
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace framework {

using platform::ui::connectGuarded;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent)
    : PesquisaFrame(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    QHBoxLayout *panel = panelLayout();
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

    Pesquisar2 = finishFrame(B_Pesquisa, "Pesquisar2");

    connectGuarded(B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(); });
    connectGuarded(DBGrid1, &platform::ui::QueryGrid::titleClicked, this,
                   [this](const QString &field) { DBGrid1TitleClick(field); });
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

// Does nothing when word search is off or the statement has no such parameter, so callers need not
// check first. With neither RadioButton2 nor RadioButton3 checked the mode falls back to Conteudo.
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
    // Has to come before setWordParam, or a reused form would bind the word left over from its
    // previous use.
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    setWordParam();
    Query->close();
    Query->open();

    return runChoosing([this] {
        // Without this a second choice would be appended after the first, and GetResults(1) would
        // go on returning the earlier row's value.
        m_results.clear();
        for (int i = 0; i < Query->fieldCount(); ++i)
            m_results << Query->field(i).value();
        return GetResults(ResultField);
    });
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    // With three fields kept, 1 to 3 read entries 0 to 2, while 0 and 4 give a null value. Before
    // the first choice the list is empty, so every index gives null.
    if (index < 1 || index > m_results.size())
        return {};
    return m_results.at(index - 1);
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    // The word is checked before anything is bound or closed, so a rejected one leaves the current
    // rows on screen.
    try {
        rejectNulCharacter(Word_Search->text());
    } catch (const SearchInputError &e) {
        platform::ui::Messages::warning(e.message(), this);
        Word_Search->setFocus();
        return;
    }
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
        // The failed statement is replaced by the saved text before opening again. An error from
        // this second open is not caught here and passes on to the caller.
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

void TF_PesquisaGlobal::wordEntered()
{
    Pesquisar2->trigger();
}

} // namespace framework
