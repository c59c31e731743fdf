#pragma once

#include "framework/search/pesquisaframe.h"
#include "framework/search/wordsearch.h"

#include <QVariant>
#include <QVariantMap>

class QComboBox;
class QRadioButton;

namespace framework {

// Whether a look-up offers the word-search panel.
enum pgStyle { pgSingle, pgWordSearch };

// What the look-up dialogs with a column and operator choice add to the
// look-up frame: the word-search panel (column, operator, word, case mode)
// and the title-click sort. A search puts one condition, built by
// wordCondition from the chosen column and operator, between the markers of
// the statement and re-opens it.
class PesquisaDialog : public PesquisaFrame {
    Q_OBJECT
public:
    PesquisaDialog(OperatorOrder order, const char *searchButtonName, const char *searchCaption,
                   const char *searchHint, QWidget *parent = nullptr);
    ~PesquisaDialog() override;

    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    QAction *Localizar1 = nullptr;

    // The button that runs the word search (B_Pesquisa or B_Localiza).
    QToolButton *searchButton() const { return m_searchButton; }

    // The condition for the chosen column and operator and a word.
    SqlCondition Predicado(const QString &operador, const QString &valor) const;

protected:
    // Opens statement (the caller's SELECT wrapped) with params, ordered by
    // orderField when given, fills the
    // panel, shows the dialog and returns the chosen row's field number
    // resultField (from 1), or null when cancelled. The query is closed
    // afterwards. An error of the statement propagates before anything is shown.
    QVariant openLookup(const QStringList &statement, const QVariantMap &params, int resultField,
                        int defaultField, int defaultOperator, pgStyle style,
                        const QString &orderField = {});
    // Runs the word search from the panel's current choices; false when
    // the input was refused (the user has been told why).
    bool runWordSearch();
    // The statement's lines before any search condition.
    virtual QStringList baseStatement() const;
    // Extra condition parts for the search (the active filter); a refusal
    // throws SearchInputError.
    virtual QList<SqlCondition> extraConditions() const { return {}; }
    // After a search opened the query.
    virtual void afterSearch() {}
    // After the query opened (hides ROWID).
    virtual void queryAfterOpen();
    // Fills the panel's choices after the first open; fields not offered
    // as search columns are skipped.
    // Which list DefaultField counts in: the query's fields (the older
    // dialogs choose before they take ROWID out) or what is left once the
    // skipped columns are gone (the multi-select dialog).
    enum class DefaultFieldOf { AllFields, OfferedFields };
    void fillChoices(int defaultField, int defaultOperator, const QStringList &skipped,
                     DefaultFieldOf countedIn = DefaultFieldOf::AllFields);
    void setWordSearchPanel(bool visible);
    void openQuery();
    void titleClick(const QString &field);
    CaseMode caseMode() const;

    void showEvent(QShowEvent *event) override;
    void wordEntered() override;

    QList<SearchColumn> m_columns;

private:
    QToolButton *m_searchButton = nullptr;
};

} // namespace framework
