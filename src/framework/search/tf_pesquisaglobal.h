#pragma once

#include "framework/search/pesquisaframe.h"

#include <QVariant>
#include <QVariantList>

class QLabel;
class QRadioButton;

namespace framework {

// The look-up over a ready query: the caller sets Query's SQL (with the
// parameter :WordSearch when word search is wanted), ResultField and
// WordSearch, then calls Open. The word goes into :WordSearch in upper
// case with the wildcards of the chosen mode, its own % and _ taken
// literally (the caller's SQL compares with LIKE, whose escape is "\").
class TF_PesquisaGlobal : public PesquisaFrame {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal() override;

    QLabel *LabelModo = nullptr;
    QToolButton *B_Pesquisa = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QAction *Pesquisar2 = nullptr;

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
    void wordEntered() override;

private:
    void setWordParam();
    QVariantList m_results;
};

} // namespace framework
