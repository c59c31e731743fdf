#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

#include "U_OrdemCompra.h"

struct pg_conn;

namespace entry {

class TDataModule_Library;
class TF_Erro;

// The library as the host sees it, behind the three exports. It owns the
// library object under which its global forms live; the host owns the
// QApplication, its event loop and the database connection.
class Library {
public:
    // The library, created (with its global forms) on first use.
    static Library &instance();
    // True between the first use and LibExit.
    static bool exists();

    // Adopts the host's connection, reads and removes the hand-over rows,
    // installs the error window and applies the host's language.
    void DBSync(pg_conn *handle);
    // Creates the planner and shows it, modal (after the clock check) or not.
    void Ex_F_OrdemCompra(bool modal);
    // Releases everything the library created; the library object goes too.
    static void LibExit();

    TDataModule_Library &DataModule_Library() const { return *m_dataModule; }
    TF_Erro &F_Erro() const { return *m_erro; }
    purchase_orders::TF_OrdemCompra *F_OrdemCompra() const { return m_ordemCompra; }
    QObject &application() const { return *m_application; }

    // The workstation's clock (replaceable for tests).
    std::function<QDateTime()> relogioLocal = [] { return QDateTime::currentDateTime(); };

    // True when the two clocks differ by more than three hours (0.125 day).
    static bool relogiosDivergem(const QDateTime &servidor, const QDateTime &local);

private:
    Library();
    ~Library();
    void MostraOrdemCompra(purchase_orders::TF_OrdemCompra *planner, bool modal);
    void criaPesquisasGlobais();

    QObject *m_application;
    TF_Erro *m_erro;
    TDataModule_Library *m_dataModule;
    QPointer<purchase_orders::TF_OrdemCompra> m_ordemCompra;
    std::vector<QPointer<QWidget>> m_globalForms;   // released with the library object
};

} // namespace entry
