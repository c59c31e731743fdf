#include "datamodule_library.h"

#include "database.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/gridtexts.h"
#include "platform/ui/languagedispatcher.h"

#include <QDir>

#include <stdexcept>

using platform::db::Query;
using platform::db::Session;

namespace entry {

namespace {

// The session package's variables a re-established connection gets back
// (the current company).
QStringList sessionPackageSettings()
{
    return {QStringLiteral("xarvo.empresa")};
}

} // namespace

TDataModule_Library::TDataModule_Library(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule_Library"));
}

TDataModule_Library::~TDataModule_Library()
{
    close();
    platform::ui::setGridTexts({});
}

void TDataModule_Library::adopt(pg_conn *handle)
{
    // The same host connection again: everything built on it stays valid.
    if (m_database && m_database->handle() == handle) {
        framework::setDataBase(m_database.get());
        return;
    }
    close();
    m_database = Session::adopt(handle);
    framework::setDataBase(m_database.get());
    // The host's role and settings are what a re-established connection gets back.
    m_database->applyTimeouts(platform::db::Timeouts::fromEnvironment());
    m_database->rememberSessionState(sessionPackageSettings());
}

void TDataModule_Library::open(const std::string &conninfo)
{
    close();
    m_database = Session::open(conninfo);
    framework::setDataBase(m_database.get());
    m_database->applyTimeouts(platform::db::Timeouts::fromEnvironment());
    Database1AfterConnect();
    m_database->rememberSessionState(sessionPackageSettings());
}

void TDataModule_Library::close()
{
    if (framework::hasDataBase() && m_database && &framework::DataBase() == m_database.get())
        framework::setDataBase(nullptr);
    m_database.reset();
}

bool TDataModule_Library::isConnected() const
{
    return m_database && m_database->isConnected();
}

Session &TDataModule_Library::Database1() const
{
    if (!m_database)
        throw std::logic_error("Data_Base is not connected");
    return *m_database;
}

platform::ui::LanguageDispatcher &TDataModule_Library::siLangDispatcher_Main() const
{
    return platform::ui::LanguageDispatcher::instance();
}

void TDataModule_Library::SetEmpresa(double codigoEmpresa)
{
    Query q(Database1());
    q.setSqlText(QStringLiteral("SELECT XARVO.PKG_XARVO_SET_EMPRESA(:empresa)"));
    q.setParam(QStringLiteral("empresa"), codigoEmpresa);
    q.execSql();
    Database1().rememberSessionState(sessionPackageSettings());
}

void TDataModule_Library::Database1AfterConnect()
{
    // The application role is granted to the operators; PostgreSQL roles
    // carry no password of their own.
    Database1().exec(QStringLiteral("SET ROLE xarvo_user"));
    Database1().exec(QStringLiteral("SELECT XARVO.SET_NLS_PARAMETERS()"));
    SetEmpresa(m_params.defaultCompany());
}

void TDataModule_Library::DataModuleCreate(const QString &hostFolder)
{
    // The installation's grid texts, when it has them, replace the grids' own.
    if (m_localizer.load(QDir(hostFolder).filePath(QStringLiteral("traducaodevexpress.ini"))))
        platform::ui::setGridTexts(m_localizer.texts());
}

} // namespace entry
