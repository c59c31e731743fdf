#pragma once

#include "framework/formbase.h"

#include <QVariant>

#include <functional>
#include <memory>

class QHBoxLayout;
class QLineEdit;

namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}

namespace framework {

// What every look-up dialog shares: the caption "Pesquisa ", OK, Cancel and
// a hidden Table button, the pop-up menu (Pesquisar on F3, OK on Enter,
// Cancela on Esc), the word panel Panel1 above the read-only grid DBGrid1
// over Query, and the word edit's menu whose one item searches and moves to
// the grid. Enter or a double click in the grid chooses the row.
//
// It is built in two steps so the controls keep their tab order: the
// constructor makes the tool bar and Panel1; the descendant fills Panel1
// (Word_Search included) and then calls finishFrame.
class PesquisaFrame : public FormBase {
    Q_OBJECT
public:
    ~PesquisaFrame() override;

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
    QMenu *PopupMenu2 = nullptr;

    int ResultField = 1;
    bool WordSearch = false;
    QWidget *TableForm = nullptr;

    void B_OKClick();
    void B_CancelaClick();

protected:
    explicit PesquisaFrame(QWidget *parent = nullptr);

    // Panel1's row, for the descendant's controls.
    QHBoxLayout *panelLayout() const { return m_panel; }
    // The second step: the word edit's menu with its one item (named
    // wordItemName), the grid below Panel1 and the wiring. `search` is the
    // button that runs the search (Pesquisar1 and the menu item click it).
    // Returns the menu item.
    QAction *finishFrame(QToolButton *search, const char *wordItemName);
    // Enter pressed in Word_Search.
    virtual void wordEntered() = 0;
    // Shows the dialog. When it ends with OK on a row, `chosen` reads what
    // the caller returns; otherwise null. Query is closed afterwards either way.
    QVariant runChoosing(const std::function<QVariant()> &chosen);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHBoxLayout *m_panel = nullptr;
};

} // namespace framework
