#pragma once

#include "gridlocalizer.h"
#include "sessionparameters.h"

#include <QObject>

#include <memory>
#include <string>

struct pg_conn;

namespace platform::db {
class Session;
}
namespace platform::ui {
class LanguageDispatcher;
}

namespace entry {

// The session data module: the library's one database connection
// ("Data_Base"), the host's session parameters, the language dispatcher
// every translated form follows, and the grid texts.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject *parent = nullptr);
    ~TDataModule_Library() override;

    // Adopts the host's open connection (never closes it); no connect steps
    // run, so the session keeps the host's role, settings and company.
    void adopt(pg_conn *handle);
    // Opens a connection of its own and runs the connect steps.
    void open(const std::string &conninfo);
    // Forgets the connection (closing it only when it is our own).
    void close();
    bool isConnected() const;
    platform::db::Session &Database1() const;

    const SessionParameters &Params() const { return m_params; }
    void setParams(const SessionParameters &params) { m_params = params; }

    platform::ui::LanguageDispatcher &siLangDispatcher_Main() const;
    GridLocalizer &cxLocalizer() { return m_localizer; }

    // Sets the session's current company.
    void SetEmpresa(double codigoEmpresa);

    // Loads the grid texts from the host program's folder, when the file is there.
    void DataModuleCreate(const QString &hostFolder);

private:
    // The steps of a connection of our own: the application role, the
    // language and number settings, the default company.
    void Database1AfterConnect();

    std::unique_ptr<platform::db::Session> m_database;
    SessionParameters m_params;
    GridLocalizer m_localizer;
};

} // namespace entry
