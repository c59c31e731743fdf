#pragma once

#include "framework/formbase.h"

#include <QVariant>
#include <QVariantList>

#include <memory>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}

namespace framework {

// The look-up over a ready query: the caller sets Query's SQL (with the
// parameter :WordSearch when word search is wanted), ResultField and
// WordSearch, then calls Open. The word goes into :WordSearch in upper
// case with the wildcards of the chosen mode, its own % and _ taken
// literally (the caller's SQL compares with LIKE, whose escape is "\").
class TF_PesquisaGlobal : public FormBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal() override;

    std::unique_ptr<platform::db::Query> Query;
    platform::ui::QueryGrid *DBGrid1 = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QToolButton *B_Tabela = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QWidget *Panel1 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QLabel *LabelModo = nullptr;
    QToolButton *B_Pesquisa = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Pesquisar2 = nullptr;

    int ResultField = 1;
    bool WordSearch = false;
    QWidget *TableForm = nullptr;

    // Shows the dialog; the chosen row's field ResultField (from 1), or null.
    QVariant Open();
    // Field index (from 1) of the row chosen in the last successful Open.
    QVariant GetResults(int index) const;

    void B_PesquisaClick();
    // The title click: toggles the order by field; when the new statement
    // fails, "Erro no filtro!" and the previous one is opened again.
    void DBGrid1TitleClick(const QString &field);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setWordParam();
    QVariantList m_results;
};

} // namespace framework
