#pragma once

#include "framework/formbase.h"
#include "framework/search/searchcolumns.h"

#include <optional>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;

namespace platform::db {
class Query;
}

namespace framework {

// One parameter of the statement a filter returns: value, name and type.
struct FilterParameter {
    QVariant value;
    QString name;
    platform::db::ParamType type = platform::db::ParamType::Auto;
};

// The condition filter of the older lists. The user builds a condition in
// the memo with the operator buttons (or types it in the same language,
// conditiongrammar.h) and picks the order; OK turns it into a SELECT over
// the list's first statement, with every value a parameter, has the server
// check it (prepared, not run) and hands it back with all its parameters.
class TF_FiltroGlobal : public FormBase {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal(QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QListWidget *ListFieldWhere = nullptr;
    QPlainTextEdit *MemoWhere = nullptr;
    QToolButton *SpeedButton1 = nullptr; // &Limpar
    QToolButton *SpeedButton2 = nullptr; // &Restaurar
    // The operator buttons, SpeedButton3 to SpeedButton16.
    QList<QToolButton *> operatorButtons;
    QListWidget *ListFieldOrder = nullptr;
    QListWidget *ListFieldOrderSelect = nullptr;
    QToolButton *B_adiciona = nullptr;
    QToolButton *B_Remove = nullptr;
    QCheckBox *ckDesc = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;

    QString ResultCommand;
    // The list's own parameters first, then the condition's.
    QList<FilterParameter> ParametersValues;
    int ParametersCount = 0;
    QString SQL_MAINTABLE;
    QString CONDICAO_EXTRA;

    // The statement to run (the list's current SQL when cancelled). With
    // Oculto nothing is shown; a refused statement then throws Abort after
    // the message.
    QString Filtro(platform::db::Query &MainTable, bool Oculto);

    // What the operator buttons append to the memo ("" when nothing).
    QString Expressao(const QString &titulo, const QString &operador);
    QString ExpressaoLike(int opcao);
    QString Periodo();

    void B_OKClick();
    void B_adicionaClick();
    void B_RemoveClick();

private:
    std::optional<SearchColumn> selectedColumn() const;
    std::optional<QString> askValue(const QString &title);
    void appendToMemo(const QString &text);
    void operatorClicked(int index);
    bool buildCommand(bool showErrors);

    platform::db::Query *m_table = nullptr;
    QList<SearchColumn> m_columns;
    QString StrWhere;
};

} // namespace framework
